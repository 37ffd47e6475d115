// An outline file of the constellation finder: its first 402-byte record,
// with the segment count kept within the record's 50 segments.
#include <cstdint>

#include "common/program_stop.h"
#include "fuzz_folder.h"
#include "screens/constellation_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WriteFuzzFile("Lyra", data, size);
  OutlineRecord record;
  try {
    FUZZ_CHECK(ReadOutlineRecord("Lyra", record));
  } catch (const ProgramStop& stop) {
    FUZZ_CHECK(stop.exitCode == kIoReadPastEnd && size < kOutlineRecordBytes);
    return 0;
  }
  FUZZ_CHECK(size >= kOutlineRecordBytes);
  FUZZ_CHECK(record.segmentCount >= 0 && record.segmentCount <= kMaxOutlineSegments);
  return 0;
}
