#include "screens/outline_file.h"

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
  // characters.
  std::string ReadLine() {
    std::string line;
    while (!AtEnd()) {
      const char c = static_cast<char>(bytes_[at_++]);
      if (c == '\n') break;
      if (line.size() <= kOutlineLineLength) line += c;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > kOutlineLineLength) line.resize(kOutlineLineLength);
    return line;
  }

 private:
  static constexpr unsigned char kEndOfText = 0x1a;
  const std::vector<unsigned char>& bytes_;
  size_t at_ = 0;
};

}  // namespace

int16_t OutlineLineValue(const std::string& line) {
  size_t start = 0;
  while (start < line.size() && line[start] == ' ') ++start;
  // A NUL byte is a character after the digits like any other, not the
  // end of the line.
  if (line.find('\0', start) != std::string::npos) return 0;
  int16_t value = 0;
  return ParseInt16(line.c_str() + start, value) ? value : 0;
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
    const std::string line = text.ReadLine();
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
