#include "common/real48.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

#include "common/program_stop.h"
#include "support/case_name.h"

namespace {

// The exact nearest Real48 of an exact rational a/2^k is easy to state for
// values built from integers: tests use that to check the rounding.
double NearestBy40Bits(long double exact) {
  // Reference rounding done with integers: scale into [2^39, 2^40).
  int e = 0;
  long double m = std::fabs(exact);
  while (m >= 1099511627776.0L) m /= 2, ++e;
  while (m < 549755813888.0L) m *= 2, --e;
  unsigned long long whole = static_cast<unsigned long long>(m);
  long double rest = m - whole;
  if (rest > 0.5L || (rest == 0.5L && (whole & 1))) ++whole;
  double r = std::ldexp(static_cast<double>(whole), e);
  return exact < 0 ? -r : r;
}

struct ByteCase {
  double value;
  std::array<uint8_t, 6> bytes;
};

class Real48Bytes : public ::testing::TestWithParam<ByteCase> {};

TEST_P(Real48Bytes, EncodesAndDecodesTheStoredLayout) {
  const ByteCase& c = GetParam();
  Real48 x(c.value);
  EXPECT_EQ(EncodeReal48(x), c.bytes);
  EXPECT_EQ(DecodeReal48(c.bytes.data()).ToDouble(), c.value);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, Real48Bytes,
    ::testing::Values(ByteCase{90.0, {0x87, 0, 0, 0, 0, 0x34}},
                      ByteCase{-90.0, {0x87, 0, 0, 0, 0, 0xB4}},
                      ByteCase{0.5, {0x80, 0, 0, 0, 0, 0}}, ByteCase{0.0, {0, 0, 0, 0, 0, 0}},
                      ByteCase{1.0, {0x81, 0, 0, 0, 0, 0}},
                      ByteCase{0x1.fffffffffep126, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}},
                      ByteCase{0x1p-128, {0x01, 0, 0, 0, 0, 0}}),
    [](const auto& info) { return "Value" + NumberName(info.param.value); });

TEST(Real48, ExponentZeroReadsAsZeroWhateverTheOtherBytes) {
  const uint8_t junk[6] = {0, 0x12, 0x34, 0x56, 0x78, 0xFF};
  EXPECT_EQ(DecodeReal48(junk).ToDouble(), 0.0);
}

TEST(Real48, RoundTripsEveryRandomPattern) {
  std::mt19937_64 rng(7);
  for (int i = 0; i < 20000; ++i) {
    uint8_t b[6];
    uint64_t r = rng();
    std::memcpy(b, &r, 6);
    if (b[0] == 0) b[0] = 1;
    EXPECT_EQ(EncodeReal48(DecodeReal48(b)),
              (std::array<uint8_t, 6>{b[0], b[1], b[2], b[3], b[4], b[5]}));
  }
}

TEST(Real48, ConstantsAreTheNearestValue) {
  EXPECT_EQ((0.85_r).ToDouble(), NearestBy40Bits(0.85L));
  EXPECT_EQ((0.0174533_r).ToDouble(), NearestBy40Bits(0.0174533L));
  EXPECT_EQ(Real48(0.85).ToDouble(), (0.85_r).ToDouble());
  EXPECT_NE((0.85_r).ToDouble(), 0.85);  // 40 bits, not a double's 53
  EXPECT_NEAR((0.85_r).ToDouble(), 0.85, 0x1p-40);
}

TEST(Real48, PrecisionBoundary) {
  const double one = 1.0;
  const double ulp = 0x1p-39;
  EXPECT_EQ(Real48(one + ulp).ToDouble(), one + ulp);
  EXPECT_EQ(Real48(one + ulp / 2).ToDouble(), one);                // tie to even
  EXPECT_EQ(Real48(one + 3 * ulp / 2).ToDouble(), one + 2 * ulp);  // tie to even
  EXPECT_EQ(Real48(one + ulp / 2 + 0x1p-52).ToDouble(), one + ulp);
  EXPECT_EQ(Real48(0x1p-129).ToDouble(), 0.0);  // below the smallest normal
  EXPECT_EQ(Real48(0x1.8p-129).ToDouble(), 0.0);
  EXPECT_EQ(Real48(0x1p-128).ToDouble(), 0x1p-128);
}

// Against exact arithmetic in long double where the exact result fits.
TEST(Real48, ArithmeticIsCorrectlyRounded) {
  std::mt19937_64 rng(11);
  std::uniform_int_distribution<long long> mantissa(1LL << 39, (1LL << 40) - 1);
  std::uniform_int_distribution<int> shift(-20, 20);
  for (int i = 0; i < 50000; ++i) {
    long double a = std::ldexp(static_cast<long double>(mantissa(rng)), shift(rng) - 39);
    long double b = std::ldexp(static_cast<long double>(mantissa(rng)), shift(rng) - 39);
    Real48 ra(static_cast<double>(a)), rb(static_cast<double>(b));
    // Sum and difference are exact in 64 bits when exponents are close.
    if (std::fabs(std::ilogb(a) - std::ilogb(b)) < 20) {
      ASSERT_EQ((ra + rb).ToDouble(), NearestBy40Bits(a + b)) << i;
      ASSERT_EQ((ra - rb).ToDouble(), NearestBy40Bits(a - b)) << i;
    }
    // The product of two 40-bit significands needs 80 bits: split one.
    long double bHigh =
        std::ldexp(std::floor(std::ldexp(b, 20 - std::ilogb(b))), std::ilogb(b) - 20);
    long double bLow = b - bHigh;
    long double productHigh = a * bHigh;  // 61 bits: exact
    long double productLow = a * bLow;    // 60 bits: exact
    // Reference: round(productHigh + productLow) to 40 bits; the sum's
    // bits beyond 64 can only matter at a midpoint, detected by sign.
    long double sum = productHigh + productLow;
    long double sumError = (productHigh - sum) + productLow;
    double expected = NearestBy40Bits(sum);
    double got = (ra * rb).ToDouble();
    if (sumError == 0)
      ASSERT_EQ(got, expected) << i;
    else
      ASSERT_NEAR(got, expected, std::fabs(expected) * 0x1p-39) << i;
  }
}

TEST(Real48, MidpointDecidedByTheDiscardedBits) {
  // (1 + 2^-40 + 2^-60) is above the midpoint between 1 and 1 + 2^-39.
  Real48 a(1.0 + 0x1p-20);
  Real48 b(1.0 - 0x1p-20 + 0x1p-39);
  // a*b = 1 + 2^-39 - 2^-40 + 2^-59 - 2^-59... computed exactly below.
  long double exact = (1.0L + 0x1p-20L) * (1.0L - 0x1p-20L + 0x1p-39L);
  EXPECT_EQ((a * b).ToDouble(), NearestBy40Bits(exact));
  Real48 three(3.0);
  EXPECT_EQ((Real48(1.0) / three).ToDouble(), NearestBy40Bits(1.0L / 3.0L));
  EXPECT_EQ(Sqrt(Real48(2.0)).ToDouble(), NearestBy40Bits(sqrtl(2.0L)));
}

struct IntegerCase {
  double value;
  double intPart, fracPart;
  int trunc, round;
};

class Real48Integers : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(Real48Integers, IntFracTruncRound) {
  const IntegerCase& c = GetParam();
  Real48 x(c.value);
  EXPECT_EQ(Int(x).ToDouble(), Real48(c.intPart).ToDouble());
  EXPECT_EQ(Frac(x).ToDouble(), Real48(c.fracPart).ToDouble());
  EXPECT_EQ(Trunc(x), c.trunc);
  EXPECT_EQ(Round(x), c.round);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Real48Integers,
    ::testing::Values(IntegerCase{2.5, 2, 0.5, 2, 3}, IntegerCase{-2.5, -2, -0.5, -2, -3},
                      IntegerCase{3.5, 3, 0.5, 3, 4}, IntegerCase{-0.5, 0, -0.5, 0, -1},
                      IntegerCase{-1.75, -1, -0.75, -1, -2}, IntegerCase{0.49, 0, 0.49, 0, 0},
                      IntegerCase{1e20, 1e20, 0, 2147483647, 2147483647},
                      IntegerCase{-1e20, -1e20, 0, -2147483647 - 1, -2147483647 - 1}),
    [](const auto& info) { return "Value" + NumberName(info.param.value); });

TEST(Real48, OverflowAndInvalidOperationsStopWithTheirErrorNumbers) {
  auto code = [](auto f) {
    try {
      f();
    } catch (const ProgramStop& stop) {
      return stop.exitCode;
    }
    return -1;
  };
  Real48 big(1e38);
  EXPECT_EQ(code([&] { (void)(big * Real48(10)); }), 205);
  EXPECT_EQ(code([&] { (void)Real48(1e39); }), 205);
  EXPECT_EQ(code([&] { (void)(Real48(1) / Real48(0)); }), 200);
  EXPECT_EQ(code([&] { (void)Sqrt(Real48(-1)); }), 207);
  EXPECT_EQ(code([&] { (void)Ln(Real48(0)); }), 207);
  EXPECT_EQ(code([&] { (void)Exp(Real48(89)); }), 205);
  EXPECT_EQ(code([&] { (void)(Real48(1e-30) * Real48(1e-30)); }), -1);  // underflow is 0
  EXPECT_EQ((Real48(1e-30) * Real48(1e-30)).ToDouble(), 0.0);
}

TEST(Real48, TranscendentalsAreNearestToTheTrueValue) {
  for (double v : {0.1, 0.5, 1.0, 2.0, 3.14159, -1.3, 10.0, 100.0}) {
    Real48 x(v);
    double xv = x.ToDouble();
    EXPECT_EQ(Sin(x).ToDouble(), NearestBy40Bits(sinl(xv))) << v;
    EXPECT_EQ(Cos(x).ToDouble(), NearestBy40Bits(cosl(xv))) << v;
    EXPECT_EQ(ArcTan(x).ToDouble(), NearestBy40Bits(atanl(xv))) << v;
    EXPECT_EQ(Exp(Real48(v / 10)).ToDouble(), NearestBy40Bits(expl(Real48(v / 10).ToDouble())));
  }
  EXPECT_EQ(Ln(Real48(10.0)).ToDouble(), NearestBy40Bits(logl(10.0L)));
}

// Sine, cosine and arctangent take the double function's value where it
// lies clear of a half-way point between two Real48 values, and the long
// double's only near one: over many arguments (the angles of the sky, and
// large ones) both ways must give the value nearest to the long double's,
// and SinCos the same two values as Sin and Cos.
// Some of the double values must have landed near a half-way point, or
// the long double way was not tried.
TEST(Real48, TranscendentalsAgreeWithTheExtendedPrecisionOnes) {
  std::mt19937_64 rng(11);
  std::uniform_real_distribution<double> angle(-7.0, 7.0);
  std::uniform_real_distribution<double> exponent(-20.0, 14.0);
  int nearHalfway = 0;
  for (int i = 0; i < 200000; ++i) {
    const double v = i % 2 == 0 ? angle(rng) : std::copysign(std::exp2(exponent(rng)), angle(rng));
    const Real48 x(v);
    const double xv = x.ToDouble();
    ASSERT_EQ(Sin(x).ToDouble(), NearestBy40Bits(sinl(xv))) << xv;
    ASSERT_EQ(Cos(x).ToDouble(), NearestBy40Bits(cosl(xv))) << xv;
    ASSERT_EQ(ArcTan(x).ToDouble(), NearestBy40Bits(atanl(xv))) << xv;
    Real48 sine, cosine;
    SinCos(x, sine, cosine);
    ASSERT_EQ(sine, Sin(x)) << xv;
    ASSERT_EQ(cosine, Cos(x)) << xv;
    double quick;
    nearHalfway += !real48_detail::RoundClearOfHalfway(std::sin(xv), 8, quick);
  }
  EXPECT_GT(nearHalfway, 100);
}

}  // namespace

namespace {

// The inline operators must give exactly what the careful path gives, over
// the whole range of the format (the careful path is checked above).
TEST(Real48, QuickRoundingAgreesWithTheCarefulPath) {
  std::mt19937_64 rng(5);
  std::uniform_int_distribution<int> exponent(-126, 124);
  std::uniform_int_distribution<long long> mantissa(1LL << 39, (1LL << 40) - 1);
  auto random = [&] {
    double v = std::ldexp(static_cast<double>(mantissa(rng)), exponent(rng) / 2 - 39);
    return Real48::FromExact(rng() & 1 ? -v : v);
  };
  for (int i = 0; i < 200000; ++i) {
    const Real48 a = random(), b = random();
    ASSERT_EQ((a + b).ToDouble(), real48_detail::AddCarefully(a.ToDouble(), b.ToDouble())) << i;
    ASSERT_EQ((a - b).ToDouble(), real48_detail::AddCarefully(a.ToDouble(), -b.ToDouble())) << i;
    ASSERT_EQ((a * b).ToDouble(), real48_detail::MultiplyCarefully(a.ToDouble(), b.ToDouble()))
        << i;
    ASSERT_EQ((a / b).ToDouble(), real48_detail::DivideCarefully(a.ToDouble(), b.ToDouble())) << i;
  }
}

}  // namespace
