// The device's costs: the rasteriser on the headless device, and one frame
// presented to the real window (under a private X server when there is no
// display).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "device/device.h"
#include "device/graph.h"
#include "hosts/hosts.h"
#include "support/xvfb_server.h"

namespace {

DevicePtr StartedHeadless() {
  DevicePtr device = CreateHeadlessDevice("", std::filesystem::temp_directory_path().string());
  InitGraph(*device, kDriverVga, 1, "");
  return device;
}

void BM_ClearPage(benchmark::State& state) {
  DevicePtr device = StartedHeadless();
  for (auto _ : state) {
    ClearViewPort(*device);
    benchmark::DoNotOptimize(PagePixels(*device, 0));
  }
}
BENCHMARK(BM_ClearPage);

// 2000 stars as the sky draws them: single pixels for the faint ones,
// crosses of five pixels and small circles for the bright ones.
void BM_StarFigures2000(benchmark::State& state) {
  DevicePtr device = StartedHeadless();
  for (auto _ : state) {
    for (int i = 0; i < 2000; ++i) {
      const int x = 5 + (i * 7919) % 630, y = 5 + (i * 104729) % 340;
      switch (i % 4) {
        case 0:
        case 1:
          PutPixel(*device, x, y, kWhite);
          break;
        case 2:
          PutPixel(*device, x, y, kWhite);
          PutPixel(*device, x - 1, y, kWhite);
          PutPixel(*device, x + 1, y, kWhite);
          PutPixel(*device, x, y - 1, kWhite);
          PutPixel(*device, x, y + 1, kWhite);
          break;
        default:
          Circle(*device, x, y, 2);
          break;
      }
    }
  }
  state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_StarFigures2000);

// A fill of the whole empty screen; the colour alternates so every pass
// fills every pixel again.
void BM_FloodFillScreen(benchmark::State& state) {
  DevicePtr device = StartedHeadless();
  int colour = kBlue;
  for (auto _ : state) {
    SetFillStyle(*device, kSolidFill, colour);
    FloodFill(*device, 320, 175, kWhite);
    colour = colour == kBlue ? kGreen : kBlue;
  }
  state.SetItemsProcessed(state.iterations() * 640 * 350);
}
BENCHMARK(BM_FloodFillScreen);

// One 69-character menu line in each font (0 bitmap, 1 triplex, 2 small).
void BM_TextLine(benchmark::State& state) {
  DevicePtr device = StartedHeadless();
  const int font = static_cast<int>(state.range(0));
  SetTextStyle(*device, font, kHorizontalDirection, font == 0 ? 1 : 4);
  const std::string line("1 Hide  2 Change  3 Table  4 Constellations  5 Planets  6 Scroll  7 M");
  for (auto _ : state) OutTextXY(*device, 0, 100, line);
}
BENCHMARK(BM_TextLine)->Arg(0)->Arg(1)->Arg(2);

// One frame of the window: palette, both scaling steps and the present.
void BM_PresentFrame(benchmark::State& state) {
  UsePrivateDisplayWhenNone();  // a private X server when there is no display
  DevicePtr device = CreateWindowDevice();
  InitGraph(*device, kDriverVga, 1, "");
  if (!GraphStarted(*device)) {
    state.SkipWithError("no window could be opened (no display and no Xvfb)");
    return;
  }
  int colour = 1;
  for (auto _ : state) {
    // A change on the visual page, so the frame is really drawn.
    PutPixel(*device, 0, 0, colour);
    colour = colour % 15 + 1;
    ShowVisualPage(*device);
  }
  CloseGraph(*device);
}
BENCHMARK(BM_PresentFrame)->Unit(benchmark::kMillisecond);

}  // namespace
