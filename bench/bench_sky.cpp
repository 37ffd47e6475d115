// One whole sky picture as the program draws it, on the headless device
// with the full star catalogue: the sidereal time, the ephemeris, the
// clear and DrawSky. Compared with clearing the page alone (BM_ClearPage):
// a picture should cost no more than five clears.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "astro/body_tables.h"
#include "device/device.h"
#include "device/graph.h"
#include "programs/scene.h"
#include "shell/compute_positions.h"
#include "shell/observing_state.h"
#include "shell/startup.h"
#include "sky/sky_drawing.h"
#include "sky/star_catalogue.h"

namespace {

// The headless screen with the full catalogue, positions computed for a
// winter evening at 34 N, facing east.
struct SkyBench {
  DevicePtr device;
  ObservingState state;

  SkyBench() {
    namespace fs = std::filesystem;
    device = CreateHeadlessDevice("", fs::temp_directory_path().string());
    state.graphicsChoice = '1';
    StartGraphics(state, *device);
    FillBodyTables(state);
    const fs::path before = fs::current_path();
    fs::current_path(VDOME_SKY_DATA_DIR);
    LoadStarCatalogue(state);
    fs::current_path(before);

    SkyScene scene;
    scene.latitude = 34_r;
    scene.year = 1989;
    scene.month = 12_r;
    scene.day = 1_r;
    scene.clock = 20_r;
    scene.timeZone = 8_r;
    scene.horizonChoice = '3';
    SetSceneState(state, scene);
    ComputePositions(state);
  }
};

// One whole picture: the computation, the clear and the drawing.
void BM_SkyPicture(benchmark::State& st) {
  SkyBench bench;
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
  SkyBench bench;
  for (auto _ : st) {
    ClearViewPort(*bench.device);
    DrawSky(bench.state, *bench.device);
    benchmark::DoNotOptimize(PagePixels(*bench.device, 0));
  }
}
BENCHMARK(BM_SkyDrawOnly);

}  // namespace
