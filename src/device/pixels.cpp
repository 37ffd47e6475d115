// Single pixels and the figures made of them, the hottest path of the sky
// drawing: a star figure is one call, with a clip test and a store for
// each of its pixels.
#include <algorithm>

#include "device/graph.h"
#include "device/raster.h"

void PutPixel(Device& device, int x, int y, int colour) {
  RequireStarted(device);
  x += device.viewport.x1;
  y += device.viewport.y1;
  if (!InClip(device, x, y)) return;
  ActivePixels(device)[static_cast<size_t>(y) * device.width + x] =
      static_cast<uint8_t>(MapColour(device, colour));
  MarkDrawn(device);
}

void PutPixels(Device& device, int x, int y, const PixelOffset* offsets, int count, int colour) {
  RequireStarted(device);
  x += device.viewport.x1;
  y += device.viewport.y1;
  const uint8_t mapped = static_cast<uint8_t>(MapColour(device, colour));
  uint8_t* const pixels = ActivePixels(device);
  const int width = device.width;
  bool drawn = false;
  for (int i = 0; i < count; ++i) {
    const int px = x + offsets[i].dx, py = y + offsets[i].dy;
    if (!InClip(device, px, py)) continue;
    pixels[static_cast<size_t>(py) * width + px] = mapped;
    drawn = true;
  }
  if (drawn) MarkDrawn(device);
}

void PutFigures(Device& device, const PixelOffset* offsets, int tableSize,
                const FigurePlace* places, int count, int colour) {
  RequireStarted(device);
  const uint8_t mapped = static_cast<uint8_t>(MapColour(device, colour));
  uint8_t* const pixels = ActivePixels(device);
  const int width = device.width;
  const int left = device.viewport.x1, top = device.viewport.y1;
  // The box of the whole table: a figure whose box lies inside the clip
  // needs no test for each pixel, and one whose box lies outside draws
  // nothing (in the horizon view, every figure below the horizon).
  int minX = 0, maxX = 0, minY = 0, maxY = 0;
  for (int i = 0; i < tableSize; ++i) {
    minX = std::min<int>(minX, offsets[i].dx);
    maxX = std::max<int>(maxX, offsets[i].dx);
    minY = std::min<int>(minY, offsets[i].dy);
    maxY = std::max<int>(maxY, offsets[i].dy);
  }
  bool drawn = false;
  for (int f = 0; f < count; ++f) {
    const int x = places[f].x + left, y = places[f].y + top;
    if (x + maxX < device.clipX1 || x + minX > device.clipX2 || y + maxY < device.clipY1 ||
        y + minY > device.clipY2)
      continue;
    const bool inside = x + minX >= device.clipX1 && x + maxX <= device.clipX2 &&
                        y + minY >= device.clipY1 && y + maxY <= device.clipY2;
    for (int i = 0; i < places[f].pixels; ++i) {
      const int px = x + offsets[i].dx, py = y + offsets[i].dy;
      if (!inside && !InClip(device, px, py)) continue;
      pixels[static_cast<size_t>(py) * width + px] = mapped;
      drawn = true;
    }
  }
  if (drawn) MarkDrawn(device);
}

int GetPixel(Device& device, int x, int y) {
  RequireStarted(device);
  // Reading is not clipped, only bounded by the page; off the page is 0.
  x += device.viewport.x1;
  y += device.viewport.y1;
  if (x < 0 || y < 0 || x >= device.width || y >= device.height) return 0;
  return device.pages[device.activePage][static_cast<size_t>(y) * device.width + x];
}
