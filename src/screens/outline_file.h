// Outline files: moon.dat (the Moon view's features) and mface.dat (the
// Moon face of the title screen).
//
// A text file of one value per line, each line read into at most 80
// characters (the rest of a longer line is skipped):
//   line 1, 2   x and y of the first vertex
//   then        either a line of exactly one blank (a pen lift), or two
//               lines, x and y of the next vertex
// Each vertex is joined to the one before by a line, except the first
// after a pen lift, which starts a new polyline; pen lifts in a row act as
// one. A value is a signed 16-bit decimal integer after optional leading
// blanks; a line holding anything else (trailing blanks included, an empty
// line too) reads as 0. File coordinates are pixels of a 640 × 350 layout.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "screens/outline_mapping.h"

struct Device;

constexpr int kOutlineLineLength = 80;
// The largest outline file read: 1 MB, some three hundred times the
// outlines of moon.dat (about 3 KB). A larger file is refused unread: read
// to its end it would hold the Moon view (or the title) for as long as the
// reading takes, with no key seen.
constexpr size_t kMaxOutlineFileBytes = 1 << 20;

// The value of one line: leading blanks, then an optional sign and digits
// within -32768 … 32767 and nothing else; 0 for anything else.
int16_t OutlineLineValue(std::string_view line);

// Opens the outline file, anchors `mapping` at its first vertex, draws its
// polylines in the current colour through the mapping, and closes it.
// A line of x with no y line after it, at the very end of the file, draws
// nothing. Stops the program (ProgramStop), before anything is drawn, with
// 2 when the file is missing or cannot be read, and with 201 when it is
// larger than kMaxOutlineFileBytes.
void DrawOutlineFile(Device& device, const std::string& fileName, OutlineMapping& mapping);
