// Pages as RGB PNG files, with the palette and background colour applied:
// at the page's own size for the headless snapshots, and at 4:3 for the
// window's screenshots.
#include <png.h>

#include <vector>

#include "device/device.h"
#include "device/device_internal.h"
#include "device/picture.h"

namespace {

// The page's pixels as the colours they show (0xRRGGBB), row by row; empty
// when there is no such page.
std::vector<unsigned> ShownColours(const Device& device, int page) {
  const unsigned char* pixels = PagePixels(device, page);
  const int width = device.width, height = device.height;
  if (pixels == nullptr || width <= 0 || height <= 0) return {};
  unsigned colours[256];
  for (int v = 0; v < 256; ++v) colours[v] = DisplayedColour(device, v);
  std::vector<unsigned> shown(static_cast<size_t>(width) * height);
  for (size_t i = 0; i < shown.size(); ++i) shown[i] = colours[pixels[i]];
  return shown;
}

bool WriteRgbPng(const std::vector<unsigned>& colours, int width, int height,
                 const std::string& path) {
  if (width <= 0 || height <= 0 || colours.size() != static_cast<size_t>(width) * height) {
    return false;
  }
  std::vector<unsigned char> rgb(colours.size() * 3);
  for (size_t i = 0; i < colours.size(); ++i) {
    rgb[3 * i] = static_cast<unsigned char>(colours[i] >> 16);
    rgb[3 * i + 1] = static_cast<unsigned char>(colours[i] >> 8);
    rgb[3 * i + 2] = static_cast<unsigned char>(colours[i]);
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

}  // namespace

bool WritePagePng(const Device& device, int page, const std::string& path) {
  return WriteRgbPng(ShownColours(device, page), device.width, device.height, path);
}

bool WriteVisiblePng(const Device& device, const std::string& path) {
  return WritePagePng(device, device.visualPage, path);
}

bool WriteScreenshotPng(const Device& device, const std::string& path) {
  const std::vector<unsigned> picture =
      ScalePicture(ShownColours(device, device.visualPage), device.width, device.height,
                   kPictureWidth, kPictureHeight);
  return WriteRgbPng(picture, kPictureWidth, kPictureHeight, path);
}
