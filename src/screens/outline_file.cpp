#include "screens/outline_file.h"

#include <cerrno>
#include <cstdio>

#include "common/io_error.h"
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

OutlineMapping MoonViewMapping(const ObservingState& state) {
  OutlineMapping m;
  m.kind = OutlineMappingKind::kMoonView;
  m.scale = Real48(state.dialogRight - state.dialogLeft) / Real48(state.screenMaxX);
  m.verticalScale = state.verticalScale;
  m.halfW = (state.dialogRight - state.dialogLeft) / 2;
  m.halfH = (state.dialogBottom - state.dialogTop) / 2;
  return m;
}

OutlineMapping MoonFaceMapping(const ObservingState& state) {
  OutlineMapping m;
  m.kind = OutlineMappingKind::kMoonFace;
  m.verticalScale = state.verticalScale;
  m.ox = Trunc(Real48(state.screenMaxX) * 0.24_r);
  m.oy = Trunc(Real48(state.screenMaxY) * 0.4_r * state.verticalScale);
  m.hx = state.screenMaxX / 2;
  m.hy = state.screenMaxY / 2;
  m.anchored = true;
  return m;
}

void AnchorOutlineMapping(OutlineMapping& m, int a, int b) {
  if (m.kind != OutlineMappingKind::kMoonView) return;
  const Real48 ra(a), rb(b), s = m.scale, v = m.verticalScale;
  m.offsetX = Trunc(ra * 0.075_r * s + ra * s);
  m.offsetY = Trunc(rb * v * s - 0.1_r * v * rb * s);
  m.anchored = true;
}

void MapOutlinePoint(const OutlineMapping& m, int fileX, int fileY, int& x, int& y) {
  if (m.kind == OutlineMappingKind::kMoonView) {
    x = m.halfW + Trunc(Real48(fileX) * m.scale) - m.offsetX;
    y = m.halfH + Trunc(Real48(fileY) * m.verticalScale * m.scale) - m.offsetY;
  } else {
    x = m.ox + Trunc(Real48(fileX - m.hx) * 0.4_r);
    y = m.oy + Trunc(Real48(fileY - m.hy) * 0.4_r * m.verticalScale);
  }
}

int16_t OutlineLineValue(const std::string& line) {
  size_t start = 0;
  while (start < line.size() && line[start] == ' ') ++start;
  int16_t value = 0;
  return ParseInt16(line.c_str() + start, value) ? value : 0;
}

void DrawOutlineFile(Device& device, const std::string& fileName, OutlineMapping& mapping) {
  // A file that is missing or cannot be read at all (a folder of that
  // name) is answered as not found, before anything is drawn.
  std::FILE* file = std::fopen(fileName.c_str(), "rb");
  if (file == nullptr) StopWithIoError(kIoFileNotFound, fileName);
  OutlineText text(file);
  if (text.AtEnd() && std::ferror(file)) {
    std::fclose(file);
    StopWithIoError(kIoFileNotFound, fileName);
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
  if (failed) StopWithIoError(IoErrorNumber(error, false), fileName);
}

void DrawMoonFace(ObservingState& state, Device& device) {
  OutlineMapping mapping = MoonFaceMapping(state);
  DrawOutlineFile(device, "mface.dat", mapping);
}

std::array<OutlinePoint, 7> MapSeaPoints(const OutlineMapping& mapping) {
  std::array<OutlinePoint, 7> mapped{};
  for (int k = 1; k <= 6; ++k) {
    MapOutlinePoint(mapping, kSeaPoints[k].x, kSeaPoints[k].y, mapped[k].x, mapped[k].y);
  }
  return mapped;
}

std::vector<OutlinePoint> SeaSeeds(const std::array<OutlinePoint, 7>& p,
                                   const std::string& phaseWord) {
  auto moved = [](OutlinePoint point, int dx) { return OutlinePoint{point.x + dx, point.y}; };
  if (phaseWord == "Waxing") {
    return {moved(p[2], -15), moved(p[3], -5), moved(p[5], -10), moved(p[6], -10)};
  }
  if (phaseWord == "Full") return {moved(p[2], -15), moved(p[3], -5)};
  if (phaseWord == "Waning") return {moved(p[1], 5), moved(p[4], 5)};
  return {};
}
