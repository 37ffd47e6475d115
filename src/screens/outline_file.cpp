#include "screens/outline_file.h"

#include <string>
#include <string_view>
#include <vector>

#include "common/data_file.h"
#include "common/program_stop.h"
#include "device/graph.h"

namespace {

// The text of an outline file, read line by line; a line ends at LF (a CR
// before it belongs to the line end), Ctrl-Z ends the text as on the
// platform.
class OutlineText {
 public:
  explicit OutlineText(const std::vector<unsigned char>& bytes) : bytes_(bytes) {}

  bool AtEnd() const { return at_ >= bytes_.size() || bytes_[at_] == kEndOfText; }

  // Reads one line (empty at the end of the text), keeping its first 80
  // characters: the view of the bytes up to the line's end, a CR before
  // the LF dropped; the text's end or a Ctrl-Z ends the line too.
  std::string_view ReadLine() {
    const size_t start = at_;
    while (!AtEnd() && bytes_[at_] != '\n') ++at_;
    std::string_view line(reinterpret_cast<const char*>(bytes_.data()) + start, at_ - start);
    if (!AtEnd()) ++at_;  // past the LF
    // The first 81 characters, so that a CR just after the 80th is still
    // the line end's and not the line's.
    line = line.substr(0, kOutlineLineLength + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line.substr(0, kOutlineLineLength);
  }

 private:
  static constexpr unsigned char kEndOfText = 0x1a;
  const std::vector<unsigned char>& bytes_;
  size_t at_ = 0;
};

}  // namespace

int16_t OutlineLineValue(std::string_view line) {
  size_t start = 0;
  while (start < line.size() && line[start] == ' ') ++start;
  // A NUL byte is a character after the digits like any other, not the
  // end of the line: no digit, so the line reads as 0.
  int16_t value = 0;
  return ParseInt16(line.substr(start), value) ? value : 0;
}

void DrawOutlineFile(Device& device, const std::string& fileName, OutlineMapping& mapping) {
  // Read whole, within its bound, before anything is drawn.
  const std::vector<unsigned char> bytes = ReadWholeDataFile(fileName, kMaxOutlineFileBytes);
  OutlineText text(bytes);

  const int a = OutlineLineValue(text.ReadLine());
  const int b = OutlineLineValue(text.ReadLine());
  AnchorOutlineMapping(mapping, a, b);
  int x = 0, y = 0;
  MapOutlinePoint(mapping, a, b, x, y);
  MoveTo(device, x, y);

  bool penDown = true;
  while (!text.AtEnd()) {
    const std::string_view line = text.ReadLine();
    if (line == " ") {
      penDown = false;
      continue;
    }
    if (text.AtEnd()) break;  // an x line without its y line
    const int fileX = OutlineLineValue(line);
    const int fileY = OutlineLineValue(text.ReadLine());
    MapOutlinePoint(mapping, fileX, fileY, x, y);
    if (penDown) {
      LineTo(device, x, y);
    } else {
      MoveTo(device, x, y);
    }
    penDown = true;
  }
}
