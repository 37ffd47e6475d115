// A recording's cost per picture shown: a changed sky encoded into its
// frame (the periodic mode's every picture), at the screenshots' size and
// at 640 × 480, and an unchanged picture, which is only compared. The
// window encodes at each picture it presents; its waits keep their
// deadlines, so this cost is absorbed by the shortest wait that follows a
// changed picture (the periodic mode's half-second tone).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "device/graph.h"
#include "device/picture.h"
#include "hosts/gif_writer.h"
#include "sky/sky_drawing.h"
#include "sky_bench.h"

namespace {

// No limit the benchmark's frames could reach.
constexpr long long kUnboundedBytes = 1LL << 40;

// Two skies an hour apart, as the periodic mode shows them one after
// the other.
std::vector<std::vector<unsigned>> TwoSkies() {
  std::vector<std::vector<unsigned>> skies;
  for (double clock : {20.0, 21.0}) {
    SkyScene scene = WinterEveningEast();
    scene.clock = Real48(clock);
    SkyBench bench(VDOME_SKY_DATA_DIR, scene);
    ClearViewPort(*bench.device);
    DrawSky(bench.state, *bench.device);
    skies.push_back(ShownPageColours(*bench.device, 0));
  }
  return skies;
}

std::unique_ptr<GifRecording> StartBenchRecording(int width, int height) {
  const std::string path = (std::filesystem::temp_directory_path() / "vdome-bench.gif").string();
  std::string reason;
  return GifRecording::Start(path, width, height, reason, kUnboundedBytes);
}

void BM_RecordChangedSky(benchmark::State& st) {
  const auto skies = TwoSkies();
  const int width = static_cast<int>(st.range(0)), height = width * 3 / 4;
  auto recording = StartBenchRecording(width, height);
  long long ms = 0;
  for (auto _ : st) {
    recording->AddFrame(skies[(ms / 500) % 2], 640, 350, ms);
    ms += 500;
  }
  st.counters["bytes/frame"] = static_cast<double>(recording->Bytes()) / (ms / 500);
  if (!recording->Recording()) st.SkipWithError(recording->Line().c_str());
  recording->Finish(ms);
}
BENCHMARK(BM_RecordChangedSky)
    ->Arg(kPictureWidth)
    ->Arg(kSmallRecordingWidth)
    ->Unit(benchmark::kMillisecond);

void BM_RecordUnchangedPicture(benchmark::State& st) {
  const auto skies = TwoSkies();
  auto recording = StartBenchRecording(kPictureWidth, kPictureHeight);
  long long ms = 0;
  for (auto _ : st) {
    recording->AddFrame(skies[0], 640, 350, ms);
    ms += 500;
  }
  recording->Finish(ms);
}
BENCHMARK(BM_RecordUnchangedPicture)->Unit(benchmark::kMicrosecond);

}  // namespace
