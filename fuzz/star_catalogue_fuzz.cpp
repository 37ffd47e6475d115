// vdome.xyz: a file is either loaded whole into the sky slots, leaving room
// for the ten bodies, or refused with the slots untouched.
#include <cstdint>

#include "common/program_stop.h"
#include "fuzz_folder.h"
#include "sky/star_catalogue.h"
#include "state/observing_state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WriteFuzzFile("vdome.xyz", data, size);
  static ObservingState state;
  state.starCount = -7;
  try {
    LoadStarCatalogue(state);
  } catch (const ProgramStop& stop) {
    FUZZ_CHECK(stop.exitCode == kIoReadPastEnd || stop.exitCode == kExitRangeCheck);
    FUZZ_CHECK(state.starCount == -7);
    return 0;
  }
  FUZZ_CHECK(size % kStarRecordBytes == 0);
  FUZZ_CHECK(state.starCount >= 0 && state.starCount <= kMaxStars);
  FUZZ_CHECK(static_cast<size_t>(state.starCount + 2) * kStarRecordBytes == size);
  for (int slot = 1; slot <= state.starCount + 2; ++slot) {
    FUZZ_CHECK(state.starX[slot] >= -33_r && state.starX[slot] <= 33_r);
  }
  return 0;
}
