#include <gtest/gtest.h>

#include "support/engine_comparison.h"

namespace {

// The series in lanes against the exact path over random moments and
// places, every output of the engine bit for bit. The lanes' checks fail
// for a few blocks in a thousand (a half-way product or sum), so a run of
// this size also takes the exact path again and again and compares what
// follows it; the long run is bench/'s vdome-engine-check.
TEST(EngineLanes, GiveTheExactPathsResultsBitForBit) {
  constexpr int kMoments = 3000;
  const EngineComparison r = CompareEnginePaths(20270104, kMoments);
  EXPECT_EQ(r.moments, kMoments);
  EXPECT_EQ(r.differences, 0) << r.firstDifference;
  // Too few failed blocks would leave the way back to the exact path
  // untried; a change that made failures common would show here too.
  EXPECT_GT(r.blocksFormedAgain + r.sumsFormedAgain, 0u);
  EXPECT_LT(r.blocksFormedAgain, static_cast<uint64_t>(r.blocks / 50));
  EXPECT_LT(r.sumsFormedAgain, static_cast<uint64_t>(r.sums / 50));
}

}  // namespace
