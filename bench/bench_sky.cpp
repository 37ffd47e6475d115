// One whole sky picture as the program draws it, on the headless device
// with the full star catalogue: the sidereal time, the ephemeris, the
// clear and DrawSky. Compared with clearing the page alone (BM_ClearPage):
// a picture should cost no more than five clears.
#include <benchmark/benchmark.h>

#include "device/device.h"
#include "device/graph.h"
#include "shell/compute_positions.h"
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

}  // namespace
