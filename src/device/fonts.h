// The device's fonts as tables compiled into the program (made at build
// time by tools/fontgen from Debian's console and Hershey font files).
#pragma once

// The 8×8 bitmap font: 8 rows per character code, top row first, the most
// significant bit the leftmost pixel. Codes 32-126 and the arrows at 24
// (up), 25 (down), 26 (right) and 27 (left) have glyphs.
extern const unsigned char kBitmapFont8x8[256][8];

// A stroked font in Hershey units (y down, the baseline at y = 9, the
// capitals' top at y = -12 for the Roman fonts).
struct StrokePoint {
  signed char x, y;  // x == kPenUp lifts the pen before the next point
};
constexpr signed char kPenUp = -128;
struct StrokeGlyph {
  signed char left, right;      // the glyph's extent; its advance is right - left
  unsigned short first, count;  // its points in the font's point table
};
struct StrokeFont {
  const StrokeGlyph* glyphs;  // codes 32 to 127
  const StrokePoint* points;
};
constexpr int kStrokeFirstCode = 32;
constexpr int kStrokeGlyphCount = 96;
constexpr int kHersheyBaseline = 9;
constexpr int kHersheyCapTop = -12;

extern const StrokeFont kTriplexStrokes;  // Roman triplex
extern const StrokeFont kSimplexStrokes;  // Roman simplex
