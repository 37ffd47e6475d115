// Text in the three fonts: the 8×8 bitmap font (each font pixel drawn as
// size × size pixels) and the stroked triplex and small fonts.
//
// Stroked sizes: the triplex capitals are 6 × size pixels high (24 at size
// 4, three times the 8×8 font), the small font's 1.6 × size (8 at size 5,
// the 8×8 font's height). Text height is the capitals' height for the
// stroked fonts and 8 × size for the bitmap font; widths are the sum of
// the glyphs' advances.
#include <algorithm>
#include <cmath>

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

void DrawBitmapText(Device& device, int x, int y, const std::string& text, int size, int colour,
                    int background) {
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
