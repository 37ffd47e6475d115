// vdome.cnm: every record read in file order, or a stop with a run-time
// error; names never longer than their record holds.
#include <algorithm>
#include <cstdint>

#include "common/program_stop.h"
#include "fuzz_folder.h"
#include "screens/constellation_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WriteFuzzFile("vdome.cnm", data, size);
  try {
    const std::vector<ConstellationRecord> records = ReadConstellationNames("vdome.cnm");
    FUZZ_CHECK(records.size() * kConstellationRecordBytes == size);
    for (size_t i = 0; i < records.size(); ++i) {
      FUZZ_CHECK(records[i].name.size() <= static_cast<size_t>(kMaxConstellationNameLength));
      FUZZ_CHECK(records[i].name.size() == std::min<size_t>(data[i * 24], 19));
    }
  } catch (const ProgramStop& stop) {
    FUZZ_CHECK(stop.exitCode == kIoReadPastEnd || stop.exitCode == kExitRangeCheck);
  }
  return 0;
}
