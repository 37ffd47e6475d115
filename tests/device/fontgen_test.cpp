// The font converter on small console fonts made here: ASCII through the
// Unicode table, the arrows from the table or drawn when a font has none.
#include <zlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "device_fixture.h"

namespace {

// A gzip'd PSF1 font of 256 8×8 glyphs, glyph g filled with the byte g;
// with a Unicode table mapping each glyph to the values `unicode(g)` gives.
template <typename Unicode>
void WritePsf(const std::string& path, bool withTable, Unicode unicode) {
  std::string bytes = {0x36, 0x04, static_cast<char>(withTable ? 2 : 0), 8};
  for (int g = 0; g < 256; ++g) bytes += std::string(8, static_cast<char>(g));
  if (withTable) {
    for (int g = 0; g < 256; ++g) {
      for (unsigned value : unicode(g)) {
        bytes += static_cast<char>(value & 0xFF);
        bytes += static_cast<char>(value >> 8);
      }
      bytes += "\xFF\xFF";
    }
  }
  gzFile file = gzopen(path.c_str(), "wb");
  gzwrite(file, bytes.data(), static_cast<unsigned>(bytes.size()));
  gzclose(file);
}

// The generated table's row for one character code, as written.
std::string BitmapRow(const std::string& generated, int code) {
  std::istringstream in(generated);
  std::string line;
  while (std::getline(in, line) && line.find("kBitmapFont8x8") == std::string::npos) {
  }
  for (int i = 0; i <= code && std::getline(in, line);) ++i;
  return line;
}

std::string Convert(const std::string& dir, const std::string& psf) {
  const std::string out = dir + "/fonts.cpp";
  const std::string hershey = VDOME_HERSHEY_DIR;
  const std::string command = std::string(VDOME_FONTGEN) + " " + psf + " " + hershey +
                              "/rowmant.jhf " + hershey + "/rowmans.jhf " + out;
  if (std::system(command.c_str()) != 0) return "";
  std::ifstream in(out);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

TEST(FontGen, GlyphsComeThroughTheUnicodeTableAndMissingArrowsAreDrawn) {
  const std::string dir = MakeTempDir("fontgen_table");
  // ASCII sits 100 glyphs up; the arrows are absent.
  WritePsf(dir + "/shifted.psf.gz", true, [](int g) {
    std::vector<unsigned> values;
    if (g >= 132 && g < 227) values.push_back(static_cast<unsigned>(g - 100));
    return values;
  });
  const std::string generated = Convert(dir, dir + "/shifted.psf.gz");
  ASSERT_FALSE(generated.empty());
  EXPECT_EQ(BitmapRow(generated, 'A'), "{165,165,165,165,165,165,165,165},");
  EXPECT_EQ(BitmapRow(generated, 24), "{24,60,126,24,24,24,24,0},");
  EXPECT_EQ(BitmapRow(generated, 27), "{0,48,96,254,96,48,0,0},");
  EXPECT_EQ(BitmapRow(generated, 200), "{0,0,0,0,0,0,0,0},");

  // Arrows the table has are taken from the font.
  WritePsf(dir + "/arrows.psf.gz", true, [](int g) {
    std::vector<unsigned> values{static_cast<unsigned>(g)};
    if (g == 1) values = {0x2191};  // up
    return values;
  });
  const std::string withArrows = Convert(dir, dir + "/arrows.psf.gz");
  EXPECT_EQ(BitmapRow(withArrows, 24), "{1,1,1,1,1,1,1,1},");
  if (!HasFailure()) std::filesystem::remove_all(dir);
}

TEST(FontGen, AFontWithoutATableIsTakenAtItsOwnCodes) {
  const std::string dir = MakeTempDir("fontgen_plain");
  WritePsf(dir + "/plain.psf.gz", false, [](int) { return std::vector<unsigned>{}; });
  const std::string generated = Convert(dir, dir + "/plain.psf.gz");
  EXPECT_EQ(BitmapRow(generated, 'A'), "{65,65,65,65,65,65,65,65},");
  EXPECT_EQ(BitmapRow(generated, 25), "{25,25,25,25,25,25,25,25},");
  if (!HasFailure()) std::filesystem::remove_all(dir);
}
