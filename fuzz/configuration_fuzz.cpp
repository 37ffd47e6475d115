// vdome86.clr as vdome reads it: any bytes either load as a configuration
// or stop the program with a run-time error, never anything else.
#include <cstdint>

#include "common/program_stop.h"
#include "fuzz_folder.h"
#include "shell/configuration.h"
#include "state/observing_state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WriteFuzzFile("vdome86.clr", data, size);
  ObservingState state;
  try {
    ReadConfiguration(state);
  } catch (const ProgramStop& stop) {
    FUZZ_CHECK(stop.exitCode == kIoReadPastEnd && size < 45);
    return 0;
  }
  FUZZ_CHECK(size >= 45);
  FUZZ_CHECK(state.defaultLocationName.size() <= 30);
  FUZZ_CHECK(state.graphicsChoice == static_cast<char>(data[5]));
  return 0;
}
