// The viewport: the origin of all drawing coordinates and, with clipping
// on, the rectangle all drawing is confined to.
#include <algorithm>
#include <cstring>

#include "device/graph.h"
#include "device/raster.h"

void UpdateClip(Device& device) {
  const Viewport& v = device.viewport;
  if (v.clip) {
    device.clipX1 = std::max(v.x1, 0);
    device.clipY1 = std::max(v.y1, 0);
    device.clipX2 = std::min(v.x2, device.width - 1);
    device.clipY2 = std::min(v.y2, device.height - 1);
  } else {
    device.clipX1 = 0;
    device.clipY1 = 0;
    device.clipX2 = device.width - 1;
    device.clipY2 = device.height - 1;
  }
}

void SetViewPort(Device& device, int x1, int y1, int x2, int y2, int clip) {
  RequireStarted(device);
  // A rectangle given corner first in any order is taken as the rectangle
  // it spans.
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  device.viewport = Viewport{x1, y1, x2, y2, clip != 0};
  UpdateClip(device);
  device.cpX = device.cpY = 0;
}

void WholeScreenViewport(Device& device) {
  SetViewPort(device, 0, 0, device.width - 1, device.height - 1, kClipOn);
}

// Fills the part of the viewport that is on the page with 0.
static void FillViewport(Device& device) {
  const Viewport& v = device.viewport;
  const int x1 = std::max(v.x1, 0), x2 = std::min(v.x2, device.width - 1);
  const int y1 = std::max(v.y1, 0), y2 = std::min(v.y2, device.height - 1);
  if (x1 > x2 || y1 > y2) return;
  ForgetTextsIn(device, device.activePage, x1, y1, x2, y2);
  uint8_t* pixels = ActivePixels(device);
  if (x1 == 0 && x2 == device.width - 1) {
    std::memset(pixels + static_cast<size_t>(y1) * device.width, 0,
                static_cast<size_t>(y2 - y1 + 1) * device.width);
  } else {
    for (int y = y1; y <= y2; ++y)
      std::memset(pixels + static_cast<size_t>(y) * device.width + x1, 0,
                  static_cast<size_t>(x2 - x1 + 1));
  }
  MarkDrawn(device);
}

void ClearViewPort(Device& device) {
  RequireStarted(device);
  FillViewport(device);
  device.cpX = device.cpY = 0;
}

void ClearDevice(Device& device) {
  RequireStarted(device);
  device.viewport = Viewport{0, 0, device.width - 1, device.height - 1, true};
  UpdateClip(device);
  FillViewport(device);
  device.cpX = device.cpY = 0;
}
