#include "astro/real48_lanes.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <random>

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wpsabi"
#endif

namespace {

using namespace real48_lanes;

uint64_t BitsOfReal(Real48 x) {
  return std::bit_cast<uint64_t>(x.ToDouble());
}

// Values of mixed sizes: many sums of two of them lie exactly half-way
// between two Real48 values (a few binades apart the double sum is exact).
Real48 RandomValue(std::mt19937_64& random) {
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  std::uniform_int_distribution<int> binade(-20, 20);
  return Real48(std::ldexp(unit(random), binade(random)));
}
Real48 RandomShortCoefficient(std::mt19937_64& random) {
  std::uniform_int_distribution<int> whole(-8191, 8191);
  const int c = whole(random);
  return Real48(c == 0 ? 1 : c);
}

enum class Operation { kAdd, kMultiply, kMultiplyShort, kMultiplyKept };

// One operation in four lanes; where the check passes, every lane must be
// the Real48 operator's result to the bit.
bool PassedAndMatched(Operation op, const Real48 a[4], const Real48 b[4]) {
  LaneCheck check;
  const Doubles x = Load(a), y = Load(b);
  Doubles r{};
  switch (op) {
    case Operation::kAdd:
      r = Add(check, x, y);
      break;
    case Operation::kMultiply:
      r = Multiply(check, x, y);
      break;
    case Operation::kMultiplyShort:
      r = Multiply(check, x, y, ~Bits{});
      break;
    case Operation::kMultiplyKept:
      r = MultiplyKeptOperands(check, x, y);
      break;
  }
  // Only then the operators: beyond the range they stop the program.
  if (!check.Passed()) return false;
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(BitsOfReal(Lane(r, i)), BitsOfReal(op == Operation::kAdd ? a[i] + b[i] : a[i] * b[i]))
        << "lane " << i << ": " << a[i].ToDouble() << ", " << b[i].ToDouble();
  return true;
}

// Over random operands each operation either fails its check or gives the
// operators' results, and passes for nearly all of them (where the sums'
// half-way cases are exact, as the sums of values a few binades apart
// are).
TEST(Real48Lanes, PassedLanesAreTheRealOperations) {
  std::mt19937_64 random(4848);
  for (Operation op : {Operation::kAdd, Operation::kMultiply, Operation::kMultiplyShort,
                       Operation::kMultiplyKept}) {
    int passed = 0;
    constexpr int kRounds = 50000;
    for (int round = 0; round < kRounds; ++round) {
      Real48 a[4], b[4];
      for (int i = 0; i < 4; ++i) {
        a[i] =
            op == Operation::kMultiplyShort ? RandomShortCoefficient(random) : RandomValue(random);
        b[i] = RandomValue(random);
      }
      passed += PassedAndMatched(op, a, b);
      if (HasFailure()) return;
    }
    EXPECT_GT(passed, kRounds * 99 / 100) << static_cast<int>(op);
  }
}

// What the operators decide by the exact error, or by their careful path,
// fails the check: each case in lane 2, the other lanes plain.
struct FailingCase {
  const char* what;
  Operation op;
  double a, b;
};
const FailingCase kFailingCases[] = {
    // 1 + 2^-39 + (2^-40 - 2^-60): the double sum is 1 + 2^-39 + 2^-40,
    // half-way, and the exact sum lies below it, where ties to even would
    // round up.
    {"inexact half-way sum", Operation::kAdd, 1 + 0x1p-39, 0x1p-40 - 0x1p-60},
    {"inexact half-way sum, above", Operation::kAdd, 1, 0x1p-40 + 0x1p-60},
    {"zero sum", Operation::kAdd, 0.75, -0.75},
    {"sum beyond the quick range", Operation::kAdd, 0x1p126, 0x1p126},
    {"sum below the quick range", Operation::kAdd, 0x1.0000000002p-127, -0x1p-127},
    {"product below the quick range", Operation::kMultiply, 0x1p-70, 0x1p-70},
    {"product beyond the quick range", Operation::kMultiply, 0x1p70, 0x1p70},
    {"zero product", Operation::kMultiplyShort, 0, 3},
    // (1 + 2^-39) × 1.5 = 1.5 + 2^-39 + 2^-40, exact and half-way; exact
    // because 1.5 is short, which Multiply without the lane marked may not
    // assume.
    {"half-way product not known exact", Operation::kMultiply, 1 + 0x1p-39, 1.5},
};

TEST(Real48Lanes, UndecidedCasesFailTheCheck) {
  for (const FailingCase& c : kFailingCases) {
    const Real48 a[4] = {1_r, 2_r, Real48::FromExact(c.a), 0.5_r};
    const Real48 b[4] = {3_r, 0.25_r, Real48::FromExact(c.b), 0.125_r};
    EXPECT_FALSE(PassedAndMatched(c.op, a, b)) << c.what;
  }
}

// A product exact and half-way passes where its lane is marked exact, and
// rounds to even as the operator does: (1 + 2^-39) × 1.5 lies half-way
// between 1.5 + 2^-39 and the even 1.5 + 2^-38.
TEST(Real48Lanes, ExactHalfwayProductsRoundToEven) {
  const Real48 x = Real48::FromExact(1 + 0x1p-39);
  const Real48 a[4] = {1.5_r, 1.5_r, 1.5_r, 1.5_r};
  const Real48 b[4] = {x, x, x, x};
  LaneCheck check;
  const Doubles r = Multiply(check, Load(a), Load(b), ~Bits{});
  ASSERT_TRUE(check.Passed());
  EXPECT_EQ(Lane(r, 0).ToDouble(), 1.5 + 0x1p-38);
  EXPECT_EQ(BitsOfReal(Lane(r, 0)), BitsOfReal(1.5_r * x));
}

}  // namespace
