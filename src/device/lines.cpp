// Lines, the current position and rectangles.
//
// A line steps along its major axis one pixel at a time; the minor
// coordinate at step i is the nearest pixel to the true line,
// floor((2·i·dMinor + dMajor) / (2·dMajor)), so both end points are drawn
// and the same pixels come out wherever clipping starts the walk. Only the
// steps whose major coordinate lies inside the clip rectangle are walked,
// so a line with far-off end points costs no more than one across the page.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "device/graph.h"
#include "device/raster.h"

void DrawLineAbsolute(Device& device, int x1, int y1, int x2, int y2, int colour,
                      unsigned pattern) {
  MarkDrawn(device);
  const uint8_t value = static_cast<uint8_t>(colour);
  uint8_t* pixels = ActivePixels(device);
  const int width = device.width;
  const int cx1 = device.clipX1, cy1 = device.clipY1, cx2 = device.clipX2, cy2 = device.clipY2;
  if (cx1 > cx2 || cy1 > cy2) return;
  pattern &= 0xFFFF;

  // A solid horizontal run is one fill.
  if (y1 == y2 && pattern == 0xFFFF) {
    if (y1 < cy1 || y1 > cy2) return;
    const int left = std::max(std::min(x1, x2), cx1), right = std::min(std::max(x1, x2), cx2);
    if (left <= right)
      std::memset(pixels + static_cast<size_t>(y1) * width + left, value,
                  static_cast<size_t>(right - left + 1));
    return;
  }

  // So is a solid vertical one, one pixel a row: every step of the walk
  // keeps the minor offset 0.
  if (x1 == x2 && pattern == 0xFFFF) {
    if (x1 < cx1 || x1 > cx2) return;
    const int top = std::max(std::min(y1, y2), cy1), bottom = std::min(std::max(y1, y2), cy2);
    for (int y = top; y <= bottom; ++y) pixels[static_cast<size_t>(y) * width + x1] = value;
    return;
  }

  const long long dx = static_cast<long long>(x2) - x1, dy = static_cast<long long>(y2) - y1;
  const bool xMajor = std::llabs(dx) >= std::llabs(dy);
  const long long major0 = xMajor ? x1 : y1, minor0 = xMajor ? y1 : x1;
  const long long dMajor = std::llabs(xMajor ? dx : dy), dMinor = std::llabs(xMajor ? dy : dx);
  const int majorStep = (xMajor ? dx : dy) < 0 ? -1 : 1;
  const int minorStep = (xMajor ? dy : dx) < 0 ? -1 : 1;
  const long long clipLow = xMajor ? cx1 : cy1, clipHigh = xMajor ? cx2 : cy2;

  // The steps whose major coordinate is inside the clip rectangle.
  long long first, last;
  if (majorStep > 0) {
    first = clipLow - major0;
    last = clipHigh - major0;
  } else {
    first = major0 - clipHigh;
    last = major0 - clipLow;
  }
  first = std::max(first, 0LL);
  last = std::min(last, dMajor);
  if (first > last) return;

  const long long den = 2 * std::max(dMajor, 1LL);
  // From the first end point (nearly every line) the walk starts with no
  // offset and half a step: no division.
  const long long num = 2 * first * dMinor + dMajor;
  long long offset = first == 0 ? 0 : num / den, rem = first == 0 ? dMajor : num % den;
  for (long long i = first; i <= last; ++i) {
    if ((pattern >> (15 - (i & 15))) & 1u) {
      const long long major = major0 + majorStep * i;
      const long long minor = minor0 + minorStep * offset;
      const long long x = xMajor ? major : minor, y = xMajor ? minor : major;
      if (x >= cx1 && x <= cx2 && y >= cy1 && y <= cy2)
        pixels[static_cast<size_t>(y) * width + static_cast<size_t>(x)] = value;
    }
    rem += 2 * dMinor;
    if (rem >= den) {
      rem -= den;
      ++offset;
    }
  }
}

namespace {

void DrawLineRelative(Device& device, int x1, int y1, int x2, int y2) {
  const int ox = device.viewport.x1, oy = device.viewport.y1;
  DrawLineAbsolute(device, x1 + ox, y1 + oy, x2 + ox, y2 + oy, device.colour, device.linePattern);
}

}  // namespace

void MoveTo(Device& device, int x, int y) {
  RequireStarted(device);
  device.cpX = x;
  device.cpY = y;
}

void LineTo(Device& device, int x, int y) {
  RequireStarted(device);
  DrawLineRelative(device, device.cpX, device.cpY, x, y);
  device.cpX = x;
  device.cpY = y;
}

void Line(Device& device, int x1, int y1, int x2, int y2) {
  RequireStarted(device);
  DrawLineRelative(device, x1, y1, x2, y2);
}

void Rectangle(Device& device, int x1, int y1, int x2, int y2) {
  RequireStarted(device);
  DrawLineRelative(device, x1, y1, x2, y1);
  DrawLineRelative(device, x2, y1, x2, y2);
  DrawLineRelative(device, x2, y2, x1, y2);
  DrawLineRelative(device, x1, y2, x1, y1);
}

int GetX(Device& device) {
  RequireStarted(device);
  return device.cpX;
}

int GetY(Device& device) {
  RequireStarted(device);
  return device.cpY;
}
