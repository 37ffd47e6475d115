// Text in the three fonts: the 8×8 bitmap font (each font pixel drawn as
// size × size pixels) and the stroked triplex and small fonts.
//
// Stroked sizes: the triplex capitals are 6 × size pixels high (24 at size
// 4, three times the 8×8 font), the small font's 1.6 × size (8 at size 5,
// the 8×8 font's height). Text height is the capitals' height for the
// stroked fonts and 8 × size for the bitmap font; widths are the sum of
// the glyphs' advances.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "device/fonts.h"
#include "device/graph.h"
#include "device/raster.h"

namespace {

constexpr int kCapUnits = kHersheyBaseline - kHersheyCapTop;  // 21

// Pixels per Hershey unit.
double StrokeScale(int font, int size) {
  const double capPixels = font == kTriplexFont ? 6.0 * size : 1.6 * size;
  return capPixels / kCapUnits;
}

const StrokeFont& StrokesOf(int font) {
  return font == kTriplexFont ? kTriplexStrokes : kSimplexStrokes;
}

const StrokeGlyph& GlyphOf(const StrokeFont& font, unsigned char code) {
  if (code < kStrokeFirstCode || code >= kStrokeFirstCode + kStrokeGlyphCount) code = '?';
  return font.glyphs[code - kStrokeFirstCode];
}

double StrokeAdvanceUnits(const StrokeFont& font, const std::string& text) {
  double units = 0;
  for (unsigned char c : text) {
    const StrokeGlyph& glyph = GlyphOf(font, c);
    units += glyph.right - glyph.left;
  }
  return units;
}

int Width(const Device& device, const std::string& text) {
  if (device.font == kDefaultFont) return static_cast<int>(text.size()) * 8 * device.fontSize;
  return static_cast<int>(std::lround(StrokeAdvanceUnits(StrokesOf(device.font), text) *
                                      StrokeScale(device.font, device.fontSize)));
}

int Height(const Device& device) {
  if (device.font == kDefaultFont) return 8 * device.fontSize;
  return static_cast<int>(std::lround(kCapUnits * StrokeScale(device.font, device.fontSize)));
}

// Stroked text with its baseline at absolute y, its left edge at x.
void DrawStrokedText(Device& device, double x, int baseline, const std::string& text) {
  const StrokeFont& font = StrokesOf(device.font);
  const double scale = StrokeScale(device.font, device.fontSize);
  for (unsigned char c : text) {
    const StrokeGlyph& glyph = GlyphOf(font, c);
    bool penDown = false;
    int lastX = 0, lastY = 0;
    for (int i = 0; i < glyph.count; ++i) {
      const StrokePoint& point = font.points[glyph.first + i];
      if (point.x == kPenUp) {
        penDown = false;
        continue;
      }
      const int px = static_cast<int>(std::lround(x + (point.x - glyph.left) * scale));
      const int py = baseline + static_cast<int>(std::lround((point.y - kHersheyBaseline) * scale));
      if (penDown) DrawLineAbsolute(device, lastX, lastY, px, py, device.colour, 0xFFFF);
      lastX = px;
      lastY = py;
      penDown = true;
    }
    x += (glyph.right - glyph.left) * scale;
  }
}

// The text drawn with the justification about the viewport point (x, y),
// and kept in the page's text model with the box it was drawn in (colour
// 0, the background, erases what it covers).
void DrawJustified(Device& device, int x, int y, const std::string& text) {
  const int width = Width(device, text), height = Height(device);
  int left = x + device.viewport.x1;
  if (device.justifyH == 1) left -= width / 2;
  if (device.justifyH == 2) left -= width;
  const int ay = y + device.viewport.y1;
  int top = ay;
  if (device.font == kDefaultFont) {
    if (device.justifyV == 0) top = ay - height + 1;
    if (device.justifyV == 1) top = ay - height / 2;
    DrawBitmapText(device, left, top, text, device.fontSize, device.colour, -1);
  } else {
    int baseline = ay;  // bottom: on the baseline
    if (device.justifyV == 2) baseline = ay + height;
    if (device.justifyV == 1) baseline = ay + height / 2;
    DrawStrokedText(device, left, baseline, text);
    top = baseline - height;
  }
  RecordDrawnText(device, device.activePage, left, top, width, height, Width(device, " "), text,
                  device.colour == 0, device.clipX1, device.clipY1, device.clipX2, device.clipY2);
}

}  // namespace

namespace {

// One row of a glyph as eight pixel masks: byte j is 0xFF where column j
// of the row (bit 7 - j of the font's row) is set, in the order of the
// pixels in memory, so that a cell's row is written as one 8-byte word.
struct RowMasks {
  uint64_t of[256];
};

constexpr RowMasks MakeRowMasks() {
  RowMasks masks{};
  for (int bits = 0; bits < 256; ++bits) {
    unsigned char bytes[8] = {};
    for (int column = 0; column < 8; ++column)
      bytes[column] = (bits >> (7 - column)) & 1 ? 0xFF : 0x00;
    uint64_t word = 0;
    // The word as memory holds it: byte 0 lowest on a little-endian
    // machine, highest on a big-endian one.
    for (int i = 0; i < 8; ++i) {
      const int shift = std::endian::native == std::endian::little ? 8 * i : 8 * (7 - i);
      word |= static_cast<uint64_t>(bytes[i]) << shift;
    }
    masks.of[bits] = word;
  }
  return masks;
}

constexpr RowMasks kRowMasks = MakeRowMasks();

constexpr uint64_t kEveryByte = 0x0101010101010101ULL;

// One character at size 1 in a cell that lies wholly inside the clip
// rectangle: each of its eight rows read, merged and written as one word,
// the same pixels as the plain routine sets one by one.
void DrawCellWhole(uint8_t* cell, int width, const unsigned char* rows, uint64_t ink,
                   uint64_t paper, bool opaque) {
  for (int row = 0; row < 8; ++row, cell += width) {
    const uint64_t mask = kRowMasks.of[rows[row]];
    uint64_t word;
    if (opaque) {
      word = (ink & mask) | (paper & ~mask);
    } else {
      if (mask == 0) continue;
      std::memcpy(&word, cell, sizeof word);
      word = (word & ~mask) | (ink & mask);
    }
    std::memcpy(cell, &word, sizeof word);
  }
}

}  // namespace

void DrawBitmapTextPlainly(Device& device, int x, int y, const std::string& text, int size,
                           int colour, int background) {
  MarkDrawn(device);
  size = std::max(size, 1);
  for (unsigned char c : text) {
    const unsigned char* rows = kBitmapFont8x8[c];
    for (int row = 0; row < 8; ++row) {
      for (int column = 0; column < 8; ++column) {
        const bool on = (rows[row] >> (7 - column)) & 1;
        if (!on && background < 0) continue;
        const int value = on ? colour : background;
        const int px = x + column * size, py = y + row * size;
        for (int dy = 0; dy < size; ++dy)
          for (int dx = 0; dx < size; ++dx) PlotClipped(device, px + dx, py + dy, value);
      }
    }
    x += 8 * size;
  }
}

void DrawBitmapText(Device& device, int x, int y, const std::string& text, int size, int colour,
                    int background) {
  // Only the 8×8 cells at size 1 that the clip rectangle holds whole go
  // row by row; a larger size and a cell cut by the clip take the plain
  // routine, one pixel at a time.
  constexpr int kLastOfCell = 7;  // the cell's last column and row, from its first
  const bool rowsInside = y >= device.clipY1 && 1LL * y + kLastOfCell <= device.clipY2;
  if (size > 1 || !rowsInside) {
    DrawBitmapTextPlainly(device, x, y, text, size, colour, background);
    return;
  }
  MarkDrawn(device);
  const bool opaque = background >= 0;
  const uint64_t ink = kEveryByte * static_cast<uint8_t>(colour);
  const uint64_t paper = opaque ? kEveryByte * static_cast<uint8_t>(background) : 0;
  uint8_t* const top = ActivePixels(device) + static_cast<size_t>(y) * device.width;
  long long left = x;
  for (size_t i = 0; i < text.size(); ++i, left += 8) {
    if (left >= device.clipX1 && left + kLastOfCell <= device.clipX2) {
      DrawCellWhole(top + left, device.width, kBitmapFont8x8[static_cast<unsigned char>(text[i])],
                    ink, paper, opaque);
    } else if (left + kLastOfCell >= device.clipX1 && left <= device.clipX2) {
      DrawBitmapTextPlainly(device, static_cast<int>(left), y, text.substr(i, 1), 1, colour,
                            background);
    }
  }
}

void SetTextStyle(Device& device, int font, int /*direction*/, int size) {
  RequireStarted(device);
  // Text always runs horizontally; a font that does not exist is the
  // bitmap font; sizes run from 1 to 10 as in the classic interface.
  device.font = font == kTriplexFont || font == kSmallFont ? font : kDefaultFont;
  device.fontSize = std::clamp(size, 1, 10);
}

void SetTextJustify(Device& device, int horizontal, int vertical) {
  RequireStarted(device);
  device.justifyH = horizontal >= 0 && horizontal <= 2 ? horizontal : 0;
  device.justifyV = vertical >= 0 && vertical <= 2 ? vertical : 2;
}

void OutText(Device& device, const std::string& text) {
  RequireStarted(device);
  DrawJustified(device, device.cpX, device.cpY, text);
  if (device.justifyH == 0) device.cpX += Width(device, text);
}

void OutTextXY(Device& device, int x, int y, const std::string& text) {
  RequireStarted(device);
  DrawJustified(device, x, y, text);
}

int TextWidth(Device& device, const std::string& text) {
  RequireStarted(device);
  return Width(device, text);
}

int TextHeight(Device& device, const std::string& /*text*/) {
  RequireStarted(device);
  return Height(device);
}
