// The sky picture's cost in the browser: the same picture as BM_SkyPicture
// of the desktop's benchmark program (the positions, the clear and
// DrawSky, on the headless device, whose waits cost no time), timed with
// the browser's clock once the browser has compiled the program's hot
// routines with its optimising compiler (it starts with a quick one, and
// changes over while the program runs). Built by the web build; its page
// (bench/web_bench.js) reads the line it prints:
//   sky-picture-us MEDIAN MIN MAX ROUNDS
#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cstdio>

#include "device/graph.h"
#include "shell/compute_positions.h"
#include "sky/sky_drawing.h"
#include "sky_bench.h"

namespace {

// The browser's clock counts in steps of 0.1 ms (it is made coarse for
// pages that are not isolated): 200 pictures a round make the step half
// a microsecond a picture.
constexpr int kWarmUpRounds = 3;
constexpr int kRounds = 30;
constexpr int kPicturesPerRound = 200;

void Pictures(SkyBench& bench) {
  for (int i = 0; i < kPicturesPerRound; ++i) {
    ComputePositions(bench.state);
    ClearViewPort(*bench.device);
    DrawSky(bench.state, *bench.device);
  }
}

}  // namespace

int main() {
  // Static, as the desktop's benchmark calls the picture's routines with
  // nothing of its own to destroy should they throw: in the browser a call
  // made while something waits to be destroyed goes through the page.
  static SkyBench bench("/vdome");
  for (int round = 0; round < kWarmUpRounds; ++round) Pictures(bench);
  static std::array<double, kRounds> perPicture;
  for (int round = 0; round < kRounds; ++round) {
    const double start = emscripten_get_now();
    Pictures(bench);
    perPicture[round] = (emscripten_get_now() - start) * 1000.0 / kPicturesPerRound;
  }
  std::sort(perPicture.begin(), perPicture.end());
  std::printf("sky-picture-us %.1f %.1f %.1f %d\n", perPicture[perPicture.size() / 2],
              perPicture.front(), perPicture.back(), kRounds);
  return 0;
}
