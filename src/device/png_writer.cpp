// Pages as RGB PNG files, with the palette and background colour applied,
// at the page's own size.
#include <png.h>

#include <vector>

#include "device/device.h"
#include "device/device_internal.h"

bool WritePagePng(const Device& device, int page, const std::string& path) {
  const unsigned char* pixels = PagePixels(device, page);
  const int width = device.width, height = device.height;
  if (pixels == nullptr || width <= 0 || height <= 0) return false;
  unsigned colours[256];
  for (int v = 0; v < 256; ++v) colours[v] = DisplayedColour(device, v);
  std::vector<unsigned char> rgb(static_cast<size_t>(width) * height * 3);
  for (size_t i = 0; i < static_cast<size_t>(width) * height; ++i) {
    const unsigned colour = colours[pixels[i]];
    rgb[3 * i] = static_cast<unsigned char>(colour >> 16);
    rgb[3 * i + 1] = static_cast<unsigned char>(colour >> 8);
    rgb[3 * i + 2] = static_cast<unsigned char>(colour);
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB;
  const bool written =
      png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), width * 3, nullptr) != 0;
  png_image_free(&image);
  return written;
}

bool WriteVisiblePng(const Device& device, const std::string& path) {
  return WritePagePng(device, device.visualPage, path);
}
