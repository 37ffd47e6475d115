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

// The runs of one quadrant, row 0 (the centre row) to row ry.
const std::vector<int>& OutlineRuns(Device& device, int rx, int ry) {
  if (device.circleRx != rx || device.circleRy != ry) {
    std::vector<int>& runs = device.circleRuns;
    runs.clear();
    for (int row = 0; row <= ry; ++row) {
      const long long outer = OutlineX(rx, ry, row);
      const long long inner = row == ry ? 0 : std::min(outer, OutlineX(rx, ry, row + 1) + 1);
      runs.push_back(static_cast<int>(inner));
      runs.push_back(static_cast<int>(outer));
    }
    device.circleRx = rx;
    device.circleRy = ry;
  }
  return device.circleRuns;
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
