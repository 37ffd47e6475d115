// Pages as RGB PNG files, with the palette and background colour applied:
// at the page's own size for the headless snapshots, and at 4:3 for the
// window's screenshots.
#include "hosts/png_writer.h"

#include <fcntl.h>
#include <png.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "device/device.h"
#include "device/device_internal.h"
#include "device/picture.h"

namespace {

// The picture's RGB bytes and its description for libpng; false for a
// picture of no size or of the wrong number of colours.
bool PrepareRgbImage(const std::vector<unsigned>& colours, int width, int height,
                     std::vector<unsigned char>& rgb, png_image& image) {
  if (width <= 0 || height <= 0 || colours.size() != static_cast<size_t>(width) * height) {
    return false;
  }
  rgb.resize(colours.size() * 3);
  for (size_t i = 0; i < colours.size(); ++i) {
    rgb[3 * i] = static_cast<unsigned char>(colours[i] >> 16);
    rgb[3 * i + 1] = static_cast<unsigned char>(colours[i] >> 8);
    rgb[3 * i + 2] = static_cast<unsigned char>(colours[i]);
  }
  image = png_image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB;
  return true;
}

bool WriteRgbPng(const std::vector<unsigned>& colours, int width, int height,
                 const std::string& path) {
  std::vector<unsigned char> rgb;
  png_image image;
  if (!PrepareRgbImage(colours, width, height, rgb, image)) return false;
  const bool written =
      png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), width * 3, nullptr) != 0;
  png_image_free(&image);
  return written;
}

bool WriteRgbPng(const std::vector<unsigned>& colours, int width, int height, FILE* file) {
  std::vector<unsigned char> rgb;
  png_image image;
  if (!PrepareRgbImage(colours, width, height, rgb, image)) return false;
  const bool written =
      png_image_write_to_stdio(&image, file, 0, rgb.data(), width * 3, nullptr) != 0;
  png_image_free(&image);
  return written && fflush(file) == 0;
}

// More pictures than this in one second are not taken.
constexpr int kMaxScreenshotsPerName = 1000;

}  // namespace

bool WritePagePng(const Device& device, int page, const std::string& path) {
  return WriteRgbPng(ShownPageColours(device, page), device.width, device.height, path);
}

bool WriteVisiblePng(const Device& device, const std::string& path) {
  return WritePagePng(device, device.visualPage, path);
}

bool WriteScreenshotPng(const Device& device, const std::string& path) {
  const std::vector<unsigned> picture =
      ScalePicture(ShownPageColours(device, device.visualPage), device.width, device.height,
                   kPictureWidth, kPictureHeight);
  return WriteRgbPng(picture, kPictureWidth, kPictureHeight, path);
}

std::string WriteNewScreenshotPng(const Device& device, const std::string& stem) {
  const std::vector<unsigned> picture =
      ScalePicture(ShownPageColours(device, device.visualPage), device.width, device.height,
                   kPictureWidth, kPictureHeight);
  for (int n = 1; n <= kMaxScreenshotsPerName; ++n) {
    std::string name = stem;
    if (n > 1) name.append(1, '-').append(std::to_string(n));
    name += ".png";
    // O_EXCL fails on any name already there, a link to no file included,
    // and O_NOFOLLOW says so for a link where O_EXCL is not honoured.
    const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0 && (errno == EEXIST || errno == ELOOP)) continue;
    if (fd < 0) return "";
    FILE* file = fdopen(fd, "wb");
    if (file == nullptr) {
      close(fd);
      unlink(name.c_str());
      return "";
    }
    const bool written = WriteRgbPng(picture, kPictureWidth, kPictureHeight, file);
    if (fclose(file) != 0 || !written) {
      unlink(name.c_str());
      return "";
    }
    return name;
  }
  return "";
}
