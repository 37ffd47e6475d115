// Start-up of vdome up to the title's key wait: configuration, graphics
// start, title background, Moon face and title texts. The key script is
// empty, so the run ends at the wait (ProgramStop 86).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "common/config_record.h"
#include "common/program_stop.h"
#include "device/device.h"
#include "shell/main_program.h"
#include "shell/observing_state.h"

namespace {

namespace fs = std::filesystem;

// A run folder with the data files and an EGA configuration.
std::string MakeRunFolder() {
  char pattern[] = "/tmp/vdome-bench-XXXXXX";
  const std::string path = mkdtemp(pattern);
  for (const char* name : {"vdome.xyz", "mface.dat"}) {
    fs::copy_file(fs::path(VDOME_SOURCE_DIR) / "data" / name, fs::path(path) / name);
  }
  ConfigRecord record;
  record.graphicsChoice = '1';
  record.cardSetting1 = 2;
  record.defaultLatitude = 34_r;
  record.defaultLocationName = "Home";
  record.defaultTimeZone = 8;
  const auto bytes = EncodeConfigRecord(record);
  std::ofstream(fs::path(path) / "vdome86.clr", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  return path;
}

void RunToTitleWait(DevicePtr device) {
  ObservingState state;
  try {
    RunVdome(state, *device);
  } catch (const ProgramStop&) {
  }
}

void BM_StartupToTitleHeadless(benchmark::State& state) {
  const std::string folder = MakeRunFolder();
  const fs::path previous = fs::current_path();
  fs::current_path(folder);
  for (auto _ : state) RunToTitleWait(CreateHeadlessDevice("", folder));
  fs::current_path(previous);
  fs::remove_all(folder);
}
BENCHMARK(BM_StartupToTitleHeadless)->Unit(benchmark::kMillisecond);

}  // namespace
