// The quick projection of the stars against the exact one: random views and
// dates of the real catalogue, and points aimed within a hair of a half
// pixel or of a depth of 0, where a bound too tight would misplace a star.
// The reference pictures cannot see such a fault; this comparison can.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/projection_comparison.h"

namespace {

constexpr uint64_t kSeed = 31;
constexpr int kViews = 240;
constexpr int kAimedPerView = 400;

ProjectionComparison Compare(double boundScale) {
  const auto before = std::filesystem::current_path();
  std::filesystem::current_path(VDOME_DATA_DIR);  // the star catalogue
  const ProjectionComparison result = CompareProjections(kSeed, kViews, kAimedPerView, boundScale);
  std::filesystem::current_path(before);
  return result;
}

TEST(QuickProjection, GivesTheExactPixelWheneverItDecides) {
  const ProjectionComparison r = Compare(1.0);
  EXPECT_EQ(r.differences, 0) << r.firstDifference;
  EXPECT_EQ(r.pictures, kViews);
  // The pictures are decided almost wholly by the quick path, and the aimed
  // points sit where both verdicts occur: near the bound, not only inside
  // or outside it.
  EXPECT_GT(r.pictureStars, 100 * kViews);
  EXPECT_LT(r.pictureExact, r.pictureStars / 1000);
  EXPECT_GT(r.aimedDecided, r.aimedPoints / 10);
  EXPECT_LT(r.aimedDecided, r.aimedPoints * 9 / 10);
}

// The comparison's own strength: with the bound a thirty-second of the
// proven one, the quick path takes points the six-byte arithmetic rounds
// the other way, and the comparison sees them. (The proven bound is a worst
// case; the largest errors met lie near a twenty-fifth of it.)
TEST(QuickProjection, AComparisonThatCatchesABoundTooTight) {
  const ProjectionComparison r = Compare(1.0 / 32);
  EXPECT_GT(r.differences, 0);
}

}  // namespace
