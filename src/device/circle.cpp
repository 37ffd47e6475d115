// Circles, corrected for the pixel shape so that they are round on a 4:3
// screen: the horizontal radius is r, the vertical one r × xasp / yasp.
//
// The outline of one quadrant comes from the midpoint ellipse algorithm:
// along the flat part it steps x and picks the nearest row, along the steep
// part it steps y and picks the nearest column, so the outline is one pixel
// thin, without spikes at the top or the sides, and closed (8-connected,
// which stops a 4-connected fill). It is kept as one run of columns per
// row; the four quadrants are mirror images, pixel for pixel.
#include <algorithm>
#include <cmath>

#include "device/graph.h"
#include "device/raster.h"

namespace {

// The runs of one quadrant, row 0 (the centre row) to row ry: for each row
// the first and last column of the outline.
const std::vector<int>& OutlineRuns(Device& device, int rx, int ry) {
  if (device.circleRx == rx && device.circleRy == ry) return device.circleRuns;
  std::vector<int>& runs = device.circleRuns;
  runs.assign(2 * (static_cast<size_t>(ry) + 1), -1);
  auto plot = [&](long long x, long long y) {
    int& first = runs[2 * y];
    int& last = runs[2 * y + 1];
    if (first < 0 || x < first) first = static_cast<int>(x);
    if (x > last) last = static_cast<int>(x);
  };
  if (rx == 0 || ry == 0) {
    for (long long y = 0; y <= ry; ++y) plot(rx, y);
    if (ry == 0) runs[0] = 0;  // a flat ellipse is a line through the centre
  } else {
    const double a2 = static_cast<double>(rx) * rx;
    const double b2 = static_cast<double>(ry) * ry;
    long long x = 0, y = ry;
    // Flat part: the slope is below 1 while b² x < a² y.
    double d = b2 - a2 * ry + a2 / 4;
    while (b2 * x < a2 * y) {
      plot(x, y);
      ++x;
      if (d < 0) {
        d += b2 * (2 * x + 1);
      } else {
        --y;
        d += b2 * (2 * x + 1) - 2 * a2 * y;
      }
    }
    // Steep part, down to the centre row.
    d = b2 * (x + 0.5) * (x + 0.5) + a2 * (y - 1.0) * (y - 1.0) - a2 * b2;
    while (y >= 0) {
      plot(x, y);
      --y;
      if (d > 0) {
        d += a2 * (1 - 2 * y);
      } else {
        ++x;
        d += b2 * (2 * x) + a2 * (1 - 2 * y);
      }
    }
  }
  device.circleRx = rx;
  device.circleRy = ry;
  return runs;
}

}  // namespace

void Circle(Device& device, int x, int y, int radius) {
  RequireStarted(device);
  if (radius < 0) return;
  const long long rx = radius;
  const long long ry = (static_cast<long long>(radius) * device.aspectX + 5000) / 10000;
  const long long cx = static_cast<long long>(x) + device.viewport.x1;
  const long long cy = static_cast<long long>(y) + device.viewport.y1;
  const int clipX1 = device.clipX1, clipX2 = device.clipX2;
  const int clipY1 = device.clipY1, clipY2 = device.clipY2;
  // Entirely outside the clip rectangle: nothing to draw.
  if (cx + rx < clipX1 || cx - rx > clipX2 || cy + ry < clipY1 || cy - ry > clipY2) return;
  // An outline far larger than the page is no circle the screen can show.
  if (rx > (1 << 20)) return;
  MarkDrawn(device);
  const std::vector<int>& runs = OutlineRuns(device, static_cast<int>(rx), static_cast<int>(ry));
  uint8_t* pixels = ActivePixels(device);
  const uint8_t value = static_cast<uint8_t>(device.colour);
  const size_t width = static_cast<size_t>(device.width);
  const bool inside =
      cx - rx >= clipX1 && cx + rx <= clipX2 && cy - ry >= clipY1 && cy + ry <= clipY2;
  auto plot = [&](long long px, long long py) {
    if (inside || (px >= clipX1 && px <= clipX2 && py >= clipY1 && py <= clipY2))
      pixels[static_cast<size_t>(py) * width + static_cast<size_t>(px)] = value;
  };
  // Circles are always solid, whatever the line style.
  for (long long row = 0; row <= ry; ++row) {
    for (long long px = runs[2 * row]; px <= runs[2 * row + 1]; ++px) {
      plot(cx + px, cy + row);
      plot(cx - px, cy + row);
      plot(cx + px, cy - row);
      plot(cx - px, cy - row);
    }
  }
}
