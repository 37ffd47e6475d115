#include "support/pixel_count.h"

#include "device/device.h"
#include "device/graph.h"

int CountPagePixels(const Device& device, int page, int x1, int y1, int x2, int y2, int colour) {
  const unsigned char* pixels = PagePixels(device, page);
  const int width = PageWidth(device);
  int count = 0;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) count += pixels[y * width + x] == colour;
  return count;
}

int CountPagePixels(const Device& device, int page, int colour) {
  return CountPagePixels(device, page, 0, 0, PageWidth(device) - 1, PageHeight(device) - 1, colour);
}

int CountLitPixels(const Device& device, int page) {
  const int all = PageWidth(device) * PageHeight(device);
  return all - CountPagePixels(device, page, kBlack);
}

int CountDrawnPixels(Device& device, int x1, int y1, int x2, int y2, int colour) {
  int count = 0;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) count += GetPixel(device, x, y) == colour;
  return count;
}
