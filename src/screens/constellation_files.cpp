/*
 * Reads the constellation names file and single outline files into records, and encodes both kinds
 * of record back into bytes. Both formats are fixed-size with 16-bit little-endian numbers, and
 * each encoder uses the same offsets as its reader, so a layout change must be made in both.
 * Readers limit stored lengths and counts to what the records can hold. A names file that cannot
 * be read stops the program, whereas an outline that cannot be opened only gives false.
 */
#include "screens/constellation_files.h"

#include <cerrno>
#include <cstdio>

#include "common/data_file.h"
#include "common/little_endian.h"
#include "common/program_stop.h"

// Reads whole records until the file ends, keeping their order. An empty file gives an empty list,
// not an error.
std::vector<ConstellationRecord> ReadConstellationNames(const std::string& fileName) {
  // A names file that is missing or cannot be read at all is answered as
  // not found; errors after the first record keep their own numbers.
  int openError = 0;
  std::FILE* file = OpenDataFile(fileName, openError);
  if (file == nullptr) {
    StopForFileError(openError, FileAccess::kReadOrAbsent, FileErrorText(fileName, openError));
  }
  std::vector<ConstellationRecord> records;
  unsigned char bytes[kConstellationRecordBytes];
  for (;;) {
    // An element size of 1 makes the result a byte count, which tells a clean end (0) from a
    // record cut short.
    const size_t got = std::fread(bytes, 1, sizeof bytes, file);
    if (got < sizeof bytes && std::ferror(file)) {
      // Saved before fclose, which may change errno.
      const int error = errno;
      std::fclose(file);
      StopForFileError(error, records.empty() ? FileAccess::kReadOrAbsent : FileAccess::kRead,
                       FileErrorText(fileName, error));
    }
    if (got == 0) break;
    if (got < sizeof bytes) {
      std::fclose(file);
      StopWithRuntimeError(kIoReadPastEnd,
                           fileName + ": incomplete record " + std::to_string(records.size() + 1) +
                               " (records are " + std::to_string(kConstellationRecordBytes) +
                               " bytes)");
    }
    // Tested only once a further record has been read in full, so a file with exactly the maximum
    // number passes.
    if (records.size() == static_cast<size_t>(kMaxConstellationRecords)) {
      std::fclose(file);
      StopWithRuntimeError(
          kExitRangeCheck,
          fileName + ": more than " + std::to_string(kMaxConstellationRecords) + " records");
    }
    ConstellationRecord record;
    const int length =
        bytes[0] > kMaxConstellationNameLength ? kMaxConstellationNameLength : bytes[0];
    // Byte 0 holds the length and the text starts at byte 1. The limit above keeps a large length
    // byte from pulling the numbers at 20 and 22 into the name.
    record.name.assign(reinterpret_cast<const char*>(bytes + 1), static_cast<size_t>(length));
    record.ra = GetInt16(bytes + 20);
    record.dec = GetInt16(bytes + 22);
    records.push_back(record);
  }
  std::fclose(file);
  return records;
}

// Decides whether a name may be opened as an outline file. It refuses path separators, colons,
// control characters and two dots in a row, so "a..b" fails too, while spaces and single dots
// inside a name pass.
bool IsSafeOutlineName(const std::string& name) {
  if (name.empty() || name == "." || name.find("..") != std::string::npos) return false;
  // As unsigned char, bytes above 127 pass; as negative values they would count as below 32.
  for (unsigned char c : name) {
    if (c == '/' || c == '\\' || c == ':' || c < 32 || c == 127) return false;
  }
  return true;
}

// False means there is no such outline and leaves the record untouched. Once the file is open, a
// read error or a short file stops the program instead.
bool ReadOutlineRecord(const std::string& name, OutlineRecord& record) {
  if (!IsSafeOutlineName(name)) return false;
  // Only a regular file is an outline; a folder, a pipe or a device of
  // that name is no outline, as a file that cannot be opened is none.
  int openError = 0;
  std::FILE* file = OpenDataFile(name, openError);
  if (file == nullptr) return false;
  unsigned char bytes[kOutlineRecordBytes];
  const size_t got = std::fread(bytes, 1, sizeof bytes, file);
  const bool failed = std::ferror(file) != 0;
  const int error = errno;
  std::fclose(file);
  if (failed) StopForFileError(error, FileAccess::kRead, FileErrorText(name, error));
  // Only a shortage is an error; bytes after the first record are not looked at.
  if (got < sizeof bytes) {
    StopWithRuntimeError(kIoReadPastEnd, name + ": shorter than one outline record (" +
                                             std::to_string(kOutlineRecordBytes) + " bytes)");
  }
  // The file holds four columns of 100 bytes each, one per array, while the arrays count from 1.
  // Segment 3 gives at = 4, so its values lie at bytes 4, 104, 204 and 304.
  for (int j = 1; j <= kMaxOutlineSegments; ++j) {
    const int at = 2 * (j - 1);
    record.raStart[j] = GetInt16(bytes + at);
    record.decStart[j] = GetInt16(bytes + 100 + at);
    record.raEnd[j] = GetInt16(bytes + 200 + at);
    record.decEnd[j] = GetInt16(bytes + 300 + at);
  }
  const int16_t count = GetInt16(bytes + 400);
  // A count of -1 becomes 0 and one too large becomes the maximum, so a loop from 1 to
  // segmentCount stays inside the arrays.
  record.segmentCount = count < 0 ? 0 : (count > kMaxOutlineSegments ? kMaxOutlineSegments : count);
  return true;
}

std::array<unsigned char, kConstellationRecordBytes> EncodeConstellationRecord(
    const ConstellationRecord& record) {
  // Starts as zeros, so the bytes between the end of a short name and byte 20 have a fixed value.
  std::array<unsigned char, kConstellationRecordBytes> bytes{};
  // A longer name is cut at the limit, so reading the record back gives the shortened name.
  const size_t length = record.name.size() > static_cast<size_t>(kMaxConstellationNameLength)
                            ? kMaxConstellationNameLength
                            : record.name.size();
  bytes[0] = static_cast<unsigned char>(length);
  for (size_t i = 0; i < length; ++i) bytes[1 + i] = static_cast<unsigned char>(record.name[i]);
  PutInt16(&bytes[20], record.ra);
  PutInt16(&bytes[22], record.dec);
  return bytes;
}

std::array<unsigned char, kOutlineRecordBytes> EncodeOutlineRecord(const OutlineRecord& record) {
  std::array<unsigned char, kOutlineRecordBytes> bytes{};
  // Writes every slot, also those beyond segmentCount, so the record keeps its full size and
  // unused slots keep their values.
  for (int j = 1; j <= kMaxOutlineSegments; ++j) {
    const int at = 2 * (j - 1);
    PutInt16(&bytes[at], record.raStart[j]);
    PutInt16(&bytes[100 + at], record.decStart[j]);
    PutInt16(&bytes[200 + at], record.raEnd[j]);
    PutInt16(&bytes[300 + at], record.decEnd[j]);
  }
  PutInt16(&bytes[400], record.segmentCount);
  return bytes;
}
