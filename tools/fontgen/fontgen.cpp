// fontgen: converts the device's fonts at build time into C++ tables.
//
//   fontgen CONSOLE.psf.gz TRIPLEX.jhf SIMPLEX.jhf OUT.cpp
//
// The 8×8 font comes from a gzip'd PSF1 console font: printable ASCII is
// looked up through the font's Unicode table (or taken at its own code when
// the font has none), the arrows at 24-27 by their Unicode arrows, and an
// arrow the font lacks is drawn here. The stroked fonts come from Hershey
// .jhf files: one glyph a record (number, point count, then coordinate
// pairs as letters offset from 'R', " R" lifting the pen), the records in
// order for the codes 32 to 127.
#include <zlib.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Glyph8 = std::array<unsigned char, 8>;

// Arrows drawn here when the console font has none (up, down, right, left).
constexpr Glyph8 kDrawnArrows[4] = {
    Glyph8{0x18, 0x3C, 0x7E, 0x18, 0x18, 0x18, 0x18, 0x00},
    Glyph8{0x18, 0x18, 0x18, 0x18, 0x7E, 0x3C, 0x18, 0x00},
    Glyph8{0x00, 0x18, 0x0C, 0xFE, 0x0C, 0x18, 0x00, 0x00},
    Glyph8{0x00, 0x30, 0x60, 0xFE, 0x60, 0x30, 0x00, 0x00},
};
constexpr unsigned kArrowCodes[4] = {0x2191, 0x2193, 0x2192, 0x2190};

bool ReadGzip(const char* path, std::vector<unsigned char>& bytes) {
  gzFile file = gzopen(path, "rb");
  if (file == nullptr) return false;
  unsigned char buffer[4096];
  int got;
  while ((got = gzread(file, buffer, sizeof buffer)) > 0)
    bytes.insert(bytes.end(), buffer, buffer + got);
  gzclose(file);
  return got == 0;
}

// The 256 bitmap glyphs, or false when the file is no 8-pixel-high PSF1.
bool ConvertConsoleFont(const char* path, std::array<Glyph8, 256>& out) {
  std::vector<unsigned char> psf;
  if (!ReadGzip(path, psf) || psf.size() < 4 || psf[0] != 0x36 || psf[1] != 0x04) return false;
  const int mode = psf[2], height = psf[3];
  const size_t glyphCount = (mode & 1) ? 512 : 256;
  if (height != 8 || psf.size() < 4 + glyphCount * height) return false;
  auto glyph = [&](size_t index) {
    Glyph8 g{};
    for (int row = 0; row < 8; ++row) g[row] = psf[4 + index * height + row];
    return g;
  };
  // Unicode value → glyph index from the table after the glyphs.
  std::map<unsigned, size_t> byUnicode;
  if (mode & 2) {
    size_t at = 4 + glyphCount * height;
    for (size_t index = 0; index < glyphCount && at + 1 < psf.size(); ++index) {
      bool inSequence = false;
      while (at + 1 < psf.size()) {
        const unsigned value = psf[at] | (psf[at + 1] << 8);
        at += 2;
        if (value == 0xFFFF) break;
        if (value == 0xFFFE) inSequence = true;
        if (!inSequence && !byUnicode.count(value)) byUnicode[value] = index;
      }
    }
  }
  auto lookup = [&](unsigned unicode, size_t fallback, Glyph8& g) {
    if (!byUnicode.empty()) {
      auto found = byUnicode.find(unicode);
      if (found == byUnicode.end()) return false;
      g = glyph(found->second);
      return true;
    }
    if (fallback >= glyphCount) return false;
    g = glyph(fallback);
    return true;
  };
  out = {};
  for (unsigned code = 32; code < 127; ++code) lookup(code, code, out[code]);
  for (int i = 0; i < 4; ++i) {
    if (!lookup(kArrowCodes[i], 24 + i, out[24 + i])) out[24 + i] = kDrawnArrows[i];
  }
  return true;
}

struct StrokeGlyph {
  int left = 0, right = 0;
  std::vector<std::pair<int, int>> points;  // (kPenUp, 0) lifts the pen
};
constexpr int kPenUp = -128;

bool ConvertHershey(const char* path, std::vector<StrokeGlyph>& glyphs) {
  std::ifstream in(path);
  if (!in) return false;
  std::string line, record;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    record += line;
    if (record.size() < 8) continue;
    const int pairs = std::stoi(record.substr(5, 3));
    // A long record goes on over the next lines.
    if (record.size() < 8 + 2 * static_cast<size_t>(pairs)) continue;
    StrokeGlyph glyph;
    glyph.left = record[8] - 'R';
    glyph.right = record[9] - 'R';
    for (int p = 1; p < pairs; ++p) {
      const char cx = record[8 + 2 * p], cy = record[9 + 2 * p];
      if (cx == ' ' && cy == 'R')
        glyph.points.emplace_back(kPenUp, 0);
      else
        glyph.points.emplace_back(cx - 'R', cy - 'R');
    }
    glyphs.push_back(glyph);
    record.clear();
  }
  return glyphs.size() >= 95;
}

void WriteStrokeFont(std::ostream& out, const std::string& name,
                     const std::vector<StrokeGlyph>& glyphs) {
  out << "static const StrokePoint k" << name << "Points[] = {\n";
  size_t count = 0;
  for (const StrokeGlyph& glyph : glyphs) {
    for (auto [x, y] : glyph.points) {
      out << "{" << x << "," << y << "},";
      if (++count % 12 == 0) out << "\n";
    }
  }
  if (count == 0) out << "{0,0}";
  out << "};\n";
  out << "static const StrokeGlyph k" << name << "Glyphs[96] = {\n";
  size_t first = 0;
  for (size_t code = 0; code < 96; ++code) {
    if (code < glyphs.size()) {
      const StrokeGlyph& glyph = glyphs[code];
      out << "{" << glyph.left << "," << glyph.right << "," << first << "," << glyph.points.size()
          << "},\n";
      first += glyph.points.size();
    } else {
      out << "{0,0,0,0},\n";
    }
  }
  out << "};\n";
  out << "const StrokeFont k" << name << "Strokes = {k" << name << "Glyphs, k" << name
      << "Points};\n\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: fontgen CONSOLE.psf.gz TRIPLEX.jhf SIMPLEX.jhf OUT.cpp\n");
    return 64;
  }
  std::array<Glyph8, 256> bitmap;
  if (!ConvertConsoleFont(argv[1], bitmap)) {
    std::fprintf(stderr, "fontgen: %s is no 8x8 PSF1 font\n", argv[1]);
    return 1;
  }
  std::vector<StrokeGlyph> triplex, simplex;
  if (!ConvertHershey(argv[2], triplex) || !ConvertHershey(argv[3], simplex)) {
    std::fprintf(stderr, "fontgen: cannot read the Hershey fonts\n");
    return 1;
  }
  std::ostringstream out;
  out << "// Generated by tools/fontgen from " << argv[1] << ", " << argv[2] << " and " << argv[3]
      << ".\n// The Hershey Fonts were originally created by Dr. A. V. Hershey while working\n"
         "// at the U. S. National Bureau of Standards (see NOTICE).\n"
         "#include \"device/fonts.h\"\n\n";
  out << "const unsigned char kBitmapFont8x8[256][8] = {\n";
  for (int code = 0; code < 256; ++code) {
    out << "{";
    for (int row = 0; row < 8; ++row)
      out << static_cast<int>(bitmap[code][row]) << (row < 7 ? "," : "");
    out << "},\n";
  }
  out << "};\n\n";
  WriteStrokeFont(out, "Triplex", triplex);
  WriteStrokeFont(out, "Simplex", simplex);
  std::ofstream file(argv[4]);
  file << out.str();
  return file ? 0 : 1;
}
