// Single pixels, the hottest path of the sky drawing: a star figure is a
// handful of PutPixel calls, so a call is a clip test and one store.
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

int GetPixel(Device& device, int x, int y) {
  RequireStarted(device);
  // Reading is not clipped, only bounded by the page; off the page is 0.
  x += device.viewport.x1;
  y += device.viewport.y1;
  if (x < 0 || y < 0 || x >= device.width || y >= device.height) return 0;
  return device.pages[device.activePage][static_cast<size_t>(y) * device.width + x];
}
