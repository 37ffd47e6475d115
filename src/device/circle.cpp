// Circles, corrected for the pixel shape so that they are round on a 4:3
// screen: the horizontal radius is r, the vertical one r × xasp / yasp.
//
// The outline is built a row at a time from the centre row up: in row y
// the outline's x is the nearest pixel to the true ellipse, and the run
// from there to just beyond the next row's x is drawn, so neighbouring
// rows always touch and the outline is closed and stops a 4-connected
// fill. The four quadrants are mirror images, pixel for pixel.
#include <algorithm>
#include <cmath>

#include "device/graph.h"
#include "device/raster.h"

namespace {

// Half-width of the outline in row y of an ellipse with radii rx, ry.
long long OutlineX(long long rx, long long ry, long long y) {
  if (ry == 0) return rx;
  const double t = static_cast<double>(y) / static_cast<double>(ry);
  return std::llround(static_cast<double>(rx) * std::sqrt(std::max(0.0, 1.0 - t * t)));
}

void PlotMirrored(Device& device, long long cx, long long cy, long long x, long long y,
                  int colour) {
  auto plot = [&](long long px, long long py) {
    if (px >= device.clipX1 && px <= device.clipX2 && py >= device.clipY1 && py <= device.clipY2)
      ActivePixels(device)[static_cast<size_t>(py) * device.width + static_cast<size_t>(px)] =
          static_cast<uint8_t>(colour);
  };
  plot(cx + x, cy + y);
  plot(cx - x, cy + y);
  plot(cx + x, cy - y);
  plot(cx - x, cy - y);
}

}  // namespace

void Circle(Device& device, int x, int y, int radius) {
  RequireStarted(device);
  if (radius < 0) return;
  int xasp = 0, yasp = 0;
  GetAspectRatio(device, xasp, yasp);
  const long long rx = radius;
  const long long ry = std::llround(static_cast<double>(radius) * xasp / yasp);
  const long long cx = static_cast<long long>(x) + device.viewport.x1;
  const long long cy = static_cast<long long>(y) + device.viewport.y1;
  // Entirely outside the clip rectangle: nothing to draw.
  if (cx + rx < device.clipX1 || cx - rx > device.clipX2 || cy + ry < device.clipY1 ||
      cy - ry > device.clipY2)
    return;
  MarkDrawn(device);
  // Circles are always solid, whatever the line style.
  for (long long row = 0; row <= ry; ++row) {
    const long long outer = OutlineX(rx, ry, row);
    const long long inner = row == ry ? 0 : std::min(outer, OutlineX(rx, ry, row + 1) + 1);
    for (long long px = inner; px <= outer; ++px)
      PlotMirrored(device, cx, cy, px, row, device.colour);
  }
}
