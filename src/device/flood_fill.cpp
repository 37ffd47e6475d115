// FloodFill: the 4-connected region around the seed, bounded by pixels of
// the border colour and by the clip rectangle, filled with the fill style's
// colour.
//
// A span fill with its own stack (no recursion, so a whole-page fill
// cannot overflow the program's stack). Each pixel filled is stamped with
// the fill's generation number, so a region that already holds pixels of
// the fill colour is still filled completely and no pixel is visited
// twice, and nothing needs clearing between fills.
#include <algorithm>

#include "device/graph.h"
#include "device/raster.h"

void FloodFill(Device& device, int x, int y, int border) {
  RequireStarted(device);
  x += device.viewport.x1;
  y += device.viewport.y1;
  if (!InClip(device, x, y)) return;
  const int width = device.width;
  uint8_t* pixels = ActivePixels(device);
  const uint8_t borderValue = static_cast<uint8_t>(MapColour(device, border));
  if (pixels[static_cast<size_t>(y) * width + x] == borderValue) return;
  // Pattern 0 is the empty fill: the background.
  const uint8_t fillValue = static_cast<uint8_t>(device.fillPattern == 0 ? 0 : device.fillColour);

  if (++device.fillGeneration == 0) {
    std::fill(device.fillStamps.begin(), device.fillStamps.end(), 0);
    device.fillGeneration = 1;
  }
  const uint16_t generation = device.fillGeneration;
  uint16_t* stamps = device.fillStamps.data();
  auto fillable = [&](size_t at) { return pixels[at] != borderValue && stamps[at] != generation; };

  const int cx1 = device.clipX1, cx2 = device.clipX2, cy1 = device.clipY1, cy2 = device.clipY2;
  std::vector<int>& stack = device.fillStack;
  stack.clear();
  stack.push_back(y * width + x);
  MarkDrawn(device);
  while (!stack.empty()) {
    const int seed = stack.back();
    stack.pop_back();
    if (!fillable(static_cast<size_t>(seed))) continue;
    const int sy = seed / width, sx = seed % width;
    const size_t row = static_cast<size_t>(sy) * width;
    int left = sx, right = sx;
    while (left > cx1 && fillable(row + left - 1)) --left;
    while (right < cx2 && fillable(row + right + 1)) ++right;
    for (int i = left; i <= right; ++i) {
      pixels[row + i] = fillValue;
      stamps[row + i] = generation;
    }
    // One seed for every run of fillable pixels above and below the span.
    for (int ny = sy - 1; ny <= sy + 1; ny += 2) {
      if (ny < cy1 || ny > cy2) continue;
      const size_t next = static_cast<size_t>(ny) * width;
      bool inRun = false;
      for (int i = left; i <= right; ++i) {
        const bool open = fillable(next + i);
        if (open && !inRun) stack.push_back(ny * width + i);
        inRun = open;
      }
    }
  }
}
