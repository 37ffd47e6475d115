#include "screens/outline_file.h"

#include <cerrno>
#include <cstdio>

#include "common/data_file.h"
#include "common/program_stop.h"
#include "device/graph.h"

namespace {

// A text file read line by line; a line ends at LF (a CR before it
// belongs to the line end), Ctrl-Z ends the text as on the platform.
class OutlineText {
 public:
  explicit OutlineText(std::FILE* file) : file_(file) {}

  bool AtEnd() {
    const int c = std::fgetc(file_);
    if (c == EOF || c == 0x1a) return true;
    std::ungetc(c, file_);
    return false;
  }

  // Reads one line (empty at the end of the file), keeping its first 80
  // characters.
  std::string ReadLine() {
    std::string line;
    while (!AtEnd()) {
      const int c = std::fgetc(file_);
      if (c == '\n') break;
      if (line.size() <= kOutlineLineLength) line += static_cast<char>(c);
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > kOutlineLineLength) line.resize(kOutlineLineLength);
    return line;
  }

 private:
  std::FILE* file_;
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
  // A file that is missing or cannot be read at all (a folder of that
  // name) is answered as not found, before anything is drawn.
  int openError = 0;
  std::FILE* file = OpenDataFile(fileName, openError);
  if (file == nullptr) {
    StopForFileError(openError, FileAccess::kReadOrAbsent, FileErrorText(fileName, openError));
  }
  OutlineText text(file);
  if (text.AtEnd() && std::ferror(file)) {
    const int error = errno;
    std::fclose(file);
    StopForFileError(error, FileAccess::kReadOrAbsent, FileErrorText(fileName, error));
  }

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
  const bool failed = std::ferror(file) != 0;
  const int error = errno;
  std::fclose(file);
  if (failed) StopForFileError(error, FileAccess::kRead, FileErrorText(fileName, error));
}
