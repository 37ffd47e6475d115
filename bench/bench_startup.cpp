// Start-up of vdome up to the title's key wait: the text screen cleared,
// the configuration read, the graphics started, the title background, the
// Moon face and the title texts drawn and shown. Headless, and with the
// real window (under a private X server when there is no display).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "common/config_record.h"
#include "device/console.h"
#include "device/device.h"
#include "device/graph.h"
#include "hosts/hosts.h"
#include "screens/moon_face.h"
#include "shell/configuration.h"
#include "shell/graphics_start.h"
#include "shell/title_sequence.h"
#include "state/observing_state.h"
#include "support/xvfb_server.h"

namespace {

namespace fs = std::filesystem;

// A run folder with the data files and an EGA configuration, the current
// directory while it lives.
class BenchRunFolder {
 public:
  BenchRunFolder() {
    char pattern[] = "/tmp/vdome-bench-XXXXXX";
    path_ = mkdtemp(pattern);
    for (const char* name : {"vdome.xyz", "mface.dat"}) {
      fs::copy_file(fs::path(VDOME_SOURCE_DIR) / "data" / name, path_ / name);
    }
    ConfigRecord record;
    record.graphicsChoice = '1';
    record.cardSetting1 = 2;
    record.defaultLatitude = 34_r;
    record.defaultLocationName = "Home";
    record.defaultTimeZone = 8;
    const auto bytes = EncodeConfigRecord(record);
    std::ofstream(path_ / kConfigFileName, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    previous_ = fs::current_path();
    fs::current_path(path_);
  }
  ~BenchRunFolder() {
    fs::current_path(previous_);
    fs::remove_all(path_);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_, previous_;
};

// The main program's steps up to the title's key wait.
void StartToTitle(ObservingState& state, Device& device) {
  ClrScr(device);
  ReadConfiguration(state);
  ClrScr(device);
  StartGraphics(state, device);
  DrawTitleBackground(state, device);
  DrawMoonFace(state, device);
  DrawTitleTexts(state, device);
}

void BM_StartupToTitleHeadless(benchmark::State& state) {
  BenchRunFolder folder;
  for (auto _ : state) {
    DevicePtr device = CreateHeadlessDevice("", folder.path().string());
    ObservingState s;
    StartToTitle(s, *device);
    benchmark::DoNotOptimize(PagePixels(*device, 0));
  }
}
BENCHMARK(BM_StartupToTitleHeadless)->Unit(benchmark::kMicrosecond);

// With the window: opening it, drawing, and presenting the first frame of
// the title, then closing it again.
void BM_StartupToTitleWindow(benchmark::State& state) {
  UsePrivateDisplayWhenNone();  // a private X server when there is no display
  BenchRunFolder folder;
  for (auto _ : state) {
    DevicePtr device = CreateWindowDevice();
    ObservingState s;
    StartToTitle(s, *device);
    if (!GraphStarted(*device)) {
      state.SkipWithError("no window could be opened (no display and no Xvfb)");
      return;
    }
    ShowVisualPage(*device);
    CloseGraph(*device);
  }
}
BENCHMARK(BM_StartupToTitleWindow)->Unit(benchmark::kMillisecond);

}  // namespace
