// The long run of the comparison between the quick projection of the stars
// and the exact one (the suite runs a short one, QuickProjection.*):
//   vdome-projection-check [VIEWS [SEED [BOUND_SCALE [TIMES]]]]
// in a folder with the star catalogue (by default the source tree's data/).
// VIEWS random views and dates (default 20000), 400 aimed points each;
// BOUND_SCALE multiplies the proven bound (default 1; below 1 the check
// should find differences); TIMES > 1 compares with a catalogue that many
// times the real one instead (scaled_catalogue.h), which needs a build
// whose sky slots hold it (./bench.sh --scale). Prints the counts; exit
// status 1 when a quick result differed from the exact one, 2 when the
// catalogue could not be made or held.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "scaled_catalogue.h"
#include "state/observing_state.h"
#include "support/projection_comparison.h"

namespace {
constexpr uint64_t kCatalogueSeed = 1989;
}

int main(int argc, char** argv) {
  const int views = argc > 1 ? std::atoi(argv[1]) : 20000;
  const uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
  const double boundScale = argc > 3 ? std::atof(argv[3]) : 1.0;
  const int times = argc > 4 ? std::atoi(argv[4]) : 1;
  if (!std::filesystem::exists("vdome.xyz")) std::filesystem::current_path(VDOME_SKY_DATA_DIR);
  std::unique_ptr<ScaledCatalogueFolder> scaled;
  if (times > 1) {
    scaled = std::make_unique<ScaledCatalogueFolder>("vdome.xyz", times, kCatalogueSeed);
    if (scaled->stars() == 0 || scaled->stars() > kMaxStars) {
      std::fprintf(stderr,
                   "vdome-projection-check: a catalogue %d times this one does not fit the %d "
                   "sky slots of this build\n",
                   times, kSkySlots);
      return 2;
    }
    std::filesystem::current_path(scaled->path());
    std::printf("catalogue of %d stars\n", scaled->stars());
  }
  const ProjectionComparison r = CompareProjections(seed, views, 400, boundScale);
  if (scaled) std::filesystem::current_path(std::filesystem::temp_directory_path());
  std::printf(
      "views %ld, pictures %ld with %ld front-side stars (%ld left to the exact path), "
      "aimed points %ld (%ld decided by the quick path), differences %ld\n",
      r.views, r.pictures, r.pictureStars, r.pictureExact, r.aimedPoints, r.aimedDecided,
      r.differences);
  if (r.differences > 0) std::printf("first: %s\n", r.firstDifference.c_str());
  return r.differences > 0 ? 1 : 0;
}
