#include "astro/real48_pair.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "common/program_stop.h"

namespace {

void ExpectLanes(Real48Pair pair, Real48 first, Real48 second, const char* what) {
  EXPECT_EQ(First(pair), first) << what << " first lane";
  EXPECT_EQ(Second(pair), second) << what << " second lane";
}

// Values of mixed sizes: many sums of two of them lie exactly half-way
// between two Real48 values (a few binades apart the double sum is exact),
// and so do many products by a coefficient of few bits.
Real48 RandomValue(std::mt19937_64& random) {
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  std::uniform_int_distribution<int> binade(-12, 12);
  return Real48(std::ldexp(unit(random), binade(random)));
}
Real48 RandomShortCoefficient(std::mt19937_64& random) {
  std::uniform_int_distribution<int> whole(-8191, 8191);
  return Real48(whole(random));
}

// Each lane of a pair operation is the Real48 operation of that lane alone.
TEST(Real48Pair, EachLaneIsTheRealOperation) {
  std::mt19937_64 random(48);
  for (int i = 0; i < 200000; ++i) {
    const Real48 a = RandomValue(random), b = RandomValue(random);
    const Real48 c = RandomValue(random), d = RandomValue(random);
    const Real48Pair ac = MakePair(a, c), bd = MakePair(b, d);
    ExpectLanes(ac + bd, a + b, c + d, "sum");
    ExpectLanes(AddRarelyHalfway(ac, bd), a + b, c + d, "sum without its error");
    ExpectLanes(ac * bd, a * b, c * d, "product");
    const Real48 p = RandomShortCoefficient(random), q = RandomShortCoefficient(random);
    ExpectLanes(MultiplyShortFactors(MakePair(p, q), bd), p * b, q * d, "short product");
    if (HasFailure()) return;
  }
}

TEST(Real48Pair, LanesMoveAndChangeSignExactly) {
  const Real48Pair p = MakePair(0.25_r, -3_r);
  ExpectLanes(Swapped(p), -3_r, 0.25_r, "swapped");
  ExpectLanes(BothFirst(p), 0.25_r, 0.25_r, "both first");
  ExpectLanes(BothSecond(p), -3_r, -3_r, "both second");
  ExpectLanes(NegateFirst(p), -0.25_r, -3_r, "first negated");
  ExpectLanes(NegateSecond(p), 0.25_r, 3_r, "second negated");
  const Real48 pair[2] = {1.5_r, 2.5_r};
  ExpectLanes(LoadPair(pair), 1.5_r, 2.5_r, "loaded");
}

// At the edges of the range a lane behaves as the Real48 operation: an
// overflow stops with 205, a result below the smallest normal is 0.
TEST(Real48Pair, RangeEdgesAsTheRealOperation) {
  EXPECT_THROW(MakePair(1e38_r, 1_r) * MakePair(10_r, 1_r), ProgramStop);
  EXPECT_THROW(MakePair(1_r, 1.5e38_r) + MakePair(1_r, 1.5e38_r), ProgramStop);
  ExpectLanes(MakePair(1e-30_r, 2_r) * MakePair(1e-30_r, 3_r), 0_r, 6_r, "underflow");
  ExpectLanes(MakePair(1_r, 2_r) + MakePair(-1_r, 3_r), 0_r, 5_r, "exact zero");
}

}  // namespace
