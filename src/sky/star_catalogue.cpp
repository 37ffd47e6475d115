#include "sky/star_catalogue.h"

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "common/data_file.h"
#include "common/little_endian.h"
#include "common/program_stop.h"

namespace {

const char* const kCatalogueName = "vdome.xyz";

Real48 Thousandths(int16_t stored) {
  return Real48(static_cast<int>(stored)) / 1000_r;
}

}  // namespace

void LoadStarCatalogue(ObservingState& state) {
  int error = 0;
  std::FILE* file = OpenDataFile(kCatalogueName, error);
  if (file == nullptr) {
    StopForFileError(error, FileAccess::kRead, FileErrorText(kCatalogueName, error));
  }

  // The whole file is read first so that a refused file changes no slot.
  // It can be at most one record longer than the largest accepted file
  // before it is refused, so the buffer stays small whatever is on disk.
  std::vector<unsigned char> bytes;
  const size_t limit = static_cast<size_t>(kMaxStarRecords + 1) * kStarRecordBytes;
  const bool readFailed = !ReadAtMost(file, limit, bytes);
  const int readErrno = errno;
  std::fclose(file);
  if (readFailed) {
    StopForFileError(readErrno, FileAccess::kRead, FileErrorText(kCatalogueName, readErrno));
  }

  const size_t records = bytes.size() / kStarRecordBytes;
  if (records > static_cast<size_t>(kMaxStarRecords)) {
    StopWithRuntimeError(kExitRangeCheck,
                         std::string(kCatalogueName) + ": more than " +
                             std::to_string(kMaxStarRecords) +
                             " records; the sky slots hold 1610 stars and the ten bodies");
  }
  if (bytes.size() % kStarRecordBytes != 0) {
    StopWithRuntimeError(kIoReadPastEnd, std::string(kCatalogueName) + ": incomplete record " +
                                             std::to_string(records + 1) + " (records are " +
                                             std::to_string(kStarRecordBytes) + " bytes)");
  }
  if (records < static_cast<size_t>(kMinStarRecords)) {
    StopWithRuntimeError(kIoReadPastEnd,
                         std::string(kCatalogueName) + ": " + std::to_string(records) +
                             " records, fewer than the 2 that fill the Sun's and the Moon's slots");
  }

  for (size_t i = 0; i < records; ++i) {
    const unsigned char* record = &bytes[i * kStarRecordBytes];
    const size_t slot = i + 1;
    state.starX[slot] = Thousandths(GetInt16(record + 0));
    state.starY[slot] = Thousandths(GetInt16(record + 2));
    state.starZ[slot] = Thousandths(GetInt16(record + 4));
    state.starMagnitude[slot] = Thousandths(GetInt16(record + 6));
  }
  state.starCount = static_cast<SkySlotNumber>(records - kMinStarRecords);
}
