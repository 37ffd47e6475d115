// The information screens opened and closed over a real sky on the
// headless device, to set beside clearing the page (BM_ClearPage): the
// time and position table, one pass of the planet finder with Mars and
// Jupiter in view, the Moon view with its outline file and fills, the
// constellation finder with and without a trace, and one scroll step. Each
// should cost a few page clears plus its own drawing. The key script holds
// the keys of every round, so no wait holds a round up.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "device/device.h"
#include "device/graph.h"
#include "screens/constellation_finder.h"
#include "screens/moon_view.h"
#include "screens/planet_finder.h"
#include "screens/time_position_table.h"
#include "shell/menu_bar.h"
#include "shell/menu_layout.h"
#include "sky/scrolling.h"
#include "sky/sky_drawing.h"
#include "sky_bench.h"
#include "state/observing_state.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRounds = 2000;

// The EGA screen at 34 N, facing west, with the menu bar over the sky.
struct ScreensBench : SkyBench {
  ScreensBench(const std::string& keysOfOneRound, Real48 month, Real48 day, Real48 clock)
      : SkyBench(VDOME_SKY_DATA_DIR, FacingWest(month, day, clock), Repeated(keysOfOneRound)) {
    LayoutMenuAndDialog(state, *device);
    DrawScene(state, *device);
    GetImage(*device, state.menuLeft, state.menuTop, state.menuRight, state.menuBottom,
             state.menuImage.data());
    DrawMenuBar(state, *device);
  }

  static SkyScene FacingWest(Real48 month, Real48 day, Real48 clock) {
    SkyScene scene;
    scene.latitude = 34_r;
    scene.month = month;
    scene.day = day;
    scene.clock = clock;
    scene.timeZone = 8_r;
    scene.horizonChoice = '4';
    return scene;
  }
  static std::string Repeated(const std::string& keysOfOneRound) {
    std::string script;
    for (int round = 0; round < kRounds; ++round) script += keysOfOneRound;
    return script;
  }
};

// Opens and closes `show` once a round, in the data folder, where the
// screens read their files.
template <typename Show>
void RunInDataFolder(benchmark::State& st, ScreensBench& bench, Show show) {
  const fs::path before = fs::current_path();
  fs::current_path(VDOME_SKY_DATA_DIR);
  for (auto _ : st) {
    show(bench.state, *bench.device);
    benchmark::DoNotOptimize(PagePixels(*bench.device, 0));
  }
  fs::current_path(before);
}

// The table until Escape, and the sky put back under the box.
void BM_TimeAndPositionTable(benchmark::State& st) {
  ScreensBench bench("{Esc}", 2_r, 28_r, 20.45_r);
  for (auto _ : st) {
    ShowTimeAndPositionTable(bench.state, *bench.device);
    PutImage(*bench.device, bench.state.dialogLeft, bench.state.dialogTop,
             bench.state.dialogImage.data(), kCopyPut);
    benchmark::DoNotOptimize(PagePixels(*bench.device, 0));
  }
}
BENCHMARK(BM_TimeAndPositionTable)->Iterations(kRounds);

// Mars, then Jupiter, two keys each, and Escape at the end of the pass.
void BM_PlanetFinderPass(benchmark::State& st) {
  ScreensBench bench("abcd{Esc}", 2_r, 28_r, 20.45_r);
  const ObservingState& s = bench.state;
  int inView = 0;
  for (int body = kSun; body <= kPluto; ++body) {
    inView += s.bodyScreenX[body] > 0 && s.bodyScreenX[body] < s.visibleMaxX &&
              s.bodyScreenY[body] > 0 && s.bodyScreenY[body] < s.visibleMaxY &&
              s.bodyInView[body] == 1;
  }
  if (inView != 2) st.SkipWithError("the keys of a round are for two bodies in view");
  for (auto _ : st) {
    ShowPlanetFinder(bench.state, *bench.device);
    benchmark::DoNotOptimize(PagePixels(*bench.device, 0));
  }
}
BENCHMARK(BM_PlanetFinderPass)->Iterations(kRounds);

// A Moon a little past first quarter: moon.dat read and drawn, three seas
// filled, and the sky put back after the key.
void BM_MoonView(benchmark::State& st) {
  ScreensBench bench("x", 3_r, 14_r, 20_r);
  RunInDataFolder(st, bench, ShowMoonView);
}
BENCHMARK(BM_MoonView)->Iterations(kRounds);

// The constellation finder opened over the sky facing west and left with
// Escape at its list: vdome.cnm read, the two halves of the screen saved,
// the list, and the whole sky drawn again.
void BM_ConstellationList(benchmark::State& st) {
  ScreensBench bench("{Esc}", 2_r, 28_r, 20.45_r);
  RunInDataFolder(st, bench, ShowConstellationFinder);
}
BENCHMARK(BM_ConstellationList)->Iterations(kRounds);

// The same with Taurus (8 of the list) chosen: its outline file read, the
// halves put back, 24 segments traced one dot per degree (155 dots), the label and its
// tone, then Escape. The difference to BM_ConstellationList is the cost of
// one traced constellation from the key to the picture.
void BM_ConstellationTrace(benchmark::State& st) {
  ScreensBench bench("8{Enter}{Esc}", 2_r, 28_r, 20.45_r);
  RunInDataFolder(st, bench, ShowConstellationFinder);
  if (bench.state.constellationList[8] != "Taurus") st.SkipWithError("the view lists no Taurus");
}
BENCHMARK(BM_ConstellationTrace)->Iterations(kRounds);

// One scroll step, from the key to the next picture with its label: the
// view turned by a compass point to the right, the page cleared, the sky
// drawn for the new view and the label written; Escape ends each round.
// Over the rounds the view goes round all sixteen points.
void BM_ScrollStep(benchmark::State& st) {
  ScreensBench bench("{Right}{Esc}", 2_r, 28_r, 20.45_r);
  bench.state.firstRun = false;
  for (auto _ : st) {
    ScrollSky(bench.state, *bench.device);
    benchmark::DoNotOptimize(PagePixels(*bench.device, 0));
  }
}
BENCHMARK(BM_ScrollStep)->Iterations(kRounds);

}  // namespace
