// Reading the data files as the program does: the star catalogue at
// start-up, the Moon view's outlines each time the view is shown, and the
// constellation finder's names and one outline per traced constellation.
// Each should cost well under a millisecond, far below a key press.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "device/device.h"
#include "device/graph.h"
#include "hosts/hosts.h"
#include "screens/constellation_files.h"
#include "screens/outline_file.h"
#include "screens/outline_mapping.h"
#include "sky/star_catalogue.h"
#include "state/observing_state.h"
#include "support/ega_state.h"

namespace {

// Runs the body with the committed data/ as the current directory.
class InDataDirectory {
 public:
  InDataDirectory() : before_(std::filesystem::current_path()) {
    std::filesystem::current_path(std::string(VDOME_SOURCE_DIR) + "/data");
  }
  ~InDataDirectory() { std::filesystem::current_path(before_); }

 private:
  std::filesystem::path before_;
};

void BM_LoadStarCatalogue(benchmark::State& bench) {
  InDataDirectory here;
  ObservingState state;
  for (auto _ : bench) {
    LoadStarCatalogue(state);
    benchmark::DoNotOptimize(state.starX[1]);
  }
}
BENCHMARK(BM_LoadStarCatalogue);

void BM_DrawMoonOutlines(benchmark::State& bench) {
  InDataDirectory here;
  DevicePtr device = CreateHeadlessDevice("", std::filesystem::temp_directory_path().string());
  InitGraph(*device, kDriverEga, 1, "");
  const ObservingState state = EgaDialogState();
  SetViewPort(*device, state.dialogLeft, state.dialogTop, state.dialogRight, state.dialogBottom,
              kClipOn);
  SetColor(*device, kBlack);
  for (auto _ : bench) {
    OutlineMapping mapping = MoonViewMapping(state);
    DrawOutlineFile(*device, "moon.dat", mapping);
  }
}
BENCHMARK(BM_DrawMoonOutlines);

void BM_ReadConstellationFiles(benchmark::State& bench) {
  InDataDirectory here;
  for (auto _ : bench) {
    int segments = 0;
    for (const ConstellationRecord& record : ReadConstellationNames("vdome.cnm")) {
      OutlineRecord outline;
      if (ReadOutlineRecord(record.name, outline)) segments += outline.segmentCount;
    }
    benchmark::DoNotOptimize(segments);
  }
}
BENCHMARK(BM_ReadConstellationFiles);

}  // namespace
