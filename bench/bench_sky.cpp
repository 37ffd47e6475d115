// One whole sky picture as the program draws it, on the headless device
// with the full star catalogue: the sidereal time, the ephemeris, the
// clear and DrawSky. Compared with clearing the page alone (BM_ClearPage):
// a picture should cost no more than five clears.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>

#include "device/device.h"
#include "device/graph.h"
#include "scaled_catalogue.h"
#include "shell/compute_positions.h"
#include "sky/projection.h"
#include "sky/sky_drawing.h"
#include "sky_bench.h"

namespace {

// One whole picture: the computation, the clear and the drawing.
void BM_SkyPicture(benchmark::State& st) {
  SkyBench bench(VDOME_SKY_DATA_DIR);
  ObservingState& state = bench.state;
  for (auto _ : st) {
    ComputePositions(state);
    ClearViewPort(*bench.device);
    DrawSky(state, *bench.device);
    benchmark::DoNotOptimize(PagePixels(*bench.device, 0));
  }
}
BENCHMARK(BM_SkyPicture);

// The drawing part alone (as scrolling redraws the same instant).
void BM_SkyDrawOnly(benchmark::State& st) {
  SkyBench bench(VDOME_SKY_DATA_DIR);
  for (auto _ : st) {
    ClearViewPort(*bench.device);
    DrawSky(bench.state, *bench.device);
    benchmark::DoNotOptimize(PagePixels(*bench.device, 0));
  }
}
BENCHMARK(BM_SkyDrawOnly);

// The catalogues some times the real one, made once for the whole run.
constexpr uint64_t kCatalogueSeed = 1989;
const ScaledCatalogueFolder& CatalogueTimes(int times) {
  static std::map<int, std::unique_ptr<ScaledCatalogueFolder>> made;
  std::unique_ptr<ScaledCatalogueFolder>& folder = made[times];
  if (folder == nullptr) {
    folder = std::make_unique<ScaledCatalogueFolder>(VDOME_SKY_DATA_DIR "/vdome.xyz", times,
                                                     kCatalogueSeed);
  }
  return *folder;
}

// The whole picture of BM_SkyPicture with the catalogue range(0) times the
// real one (scaled_catalogue.h). Its counters: the stars, those the sweep
// listed in front, and those of the sweep the quick projection's bound
// left to the exact path.
void BM_SkyPictureCatalogue(benchmark::State& st) {
  const ScaledCatalogueFolder& catalogue = CatalogueTimes(static_cast<int>(st.range(0)));
  if (catalogue.stars() == 0 || catalogue.stars() > kMaxStars) {
    st.SkipWithError("the catalogue could not be made, or the sky slots cannot hold it");
    return;
  }
  // A build with many slots makes the state too large for the stack.
  const auto bench = std::make_unique<SkyBench>(catalogue.path().c_str());
  ObservingState& state = bench->state;
  for (auto _ : st) {
    ComputePositions(state);
    ClearViewPort(*bench->device);
    DrawSky(state, *bench->device);
    benchmark::DoNotOptimize(PagePixels(*bench->device, 0));
  }
  const auto front = std::make_unique<FrontSlots>();
  int exact = 0;
  ProjectSky(state, state.latitude, state.projectionSiderealTime, state.horizonAzimuth, *front,
             StarProjection::kQuickFirst, &exact);
  st.counters["stars"] = state.starCount;
  st.counters["front"] = front->count;
  st.counters["exact"] = exact;
}

// The real catalogue and the larger ones the build's sky slots can hold.
void CatalogueSizes(benchmark::internal::Benchmark* b) {
  constexpr int kRealStars = 1610;
  for (int times : {1, 10, 100}) {
    if (static_cast<long>(times) * kRealStars <= kMaxStars) b->Arg(times);
  }
}
BENCHMARK(BM_SkyPictureCatalogue)->Apply(CatalogueSizes);

}  // namespace
