// The constellation finder's files: vdome.cnm and the outline files.
//
// vdome.cnm is a file of 24-byte records, no header:
//   0   1 byte      name length, 0 … 19
//   1   19 bytes    name characters (bytes past the length are ignored)
//   20  int16       right ascension of the reference point, 1/1000 radian
//   22  int16       declination of the reference point, 1/1000 radian
// Each constellation's outline is a file named by its stored name, of
// which one 402-byte record is read:
//   0    int16 × 50  raStart[1..50]   1/1000 radian
//   100  int16 × 50  decStart[1..50]
//   200  int16 × 50  raEnd[1..50]
//   300  int16 × 50  decEnd[1..50]
//   400  int16       segmentCount, 0 … 50
// Integers are signed little-endian. A segment runs along a circle of
// constant declination (decStart = decEnd) or of constant right ascension
// (raStart = raEnd); right ascension is interpolated directly from start to
// end, so no segment crosses 0 h.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

constexpr int kConstellationRecordBytes = 24;
constexpr int kMaxConstellationNameLength = 19;
constexpr int kOutlineRecordBytes = 402;
constexpr int kMaxOutlineSegments = 50;

struct ConstellationRecord {
  std::string name;  // at most 19 characters
  int16_t ra = 0;    // 1/1000 radian
  int16_t dec = 0;   // 1/1000 radian
};

// Arrays are numbered 1 … 50; element 0 is unused.
struct OutlineRecord {
  std::array<int16_t, kMaxOutlineSegments + 1> raStart{};
  std::array<int16_t, kMaxOutlineSegments + 1> decStart{};
  std::array<int16_t, kMaxOutlineSegments + 1> raEnd{};
  std::array<int16_t, kMaxOutlineSegments + 1> decEnd{};
  int16_t segmentCount = 0;  // 0 … 50 after reading
};

// The names file holds one record per reference point; the 88
// constellations need far fewer than this many, and the list is read
// whole, so a larger file is refused rather than held in memory.
constexpr int kMaxConstellationRecords = 1000;

// Every record of the file, in file order. A stored length above 19 is
// taken as 19, the characters the record has room for. Stops the program
// (ProgramStop) with 2 when the file is missing or cannot be read, 5 when
// it is not a regular file, 100 at an incomplete last record and 201 for
// more than kMaxConstellationRecords records.
std::vector<ConstellationRecord> ReadConstellationNames(const std::string& fileName);

// True when `name` may be opened as a file of the current directory: not
// empty, not "." and without a path separator ('/', '\\', ':'), "..", or
// a control character. Anything else could reach outside the current
// directory (or is no file name at all) and is never opened.
bool IsSafeOutlineName(const std::string& name);

// Reads the first record of the outline file `name` in the current
// directory. Returns false when there is no outline to draw: the name is
// not safe, or the file does not exist, cannot be opened or is not a
// regular file (a folder, a pipe, a device). A segmentCount
// outside 0 … 50 is clamped into it, so that no more than the record's 50
// segments are ever drawn. A file shorter than one record stops the
// program with 100.
bool ReadOutlineRecord(const std::string& name, OutlineRecord& record);

// The stored forms, for the programs that make the files.
std::array<unsigned char, kConstellationRecordBytes> EncodeConstellationRecord(
    const ConstellationRecord& record);
std::array<unsigned char, kOutlineRecordBytes> EncodeOutlineRecord(const OutlineRecord& record);
