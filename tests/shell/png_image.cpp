/*
 * Decodes a PNG file into packed RGB bytes with libpng's simplified API, which reports the size
 * first so that the buffer can be allocated before the pixels are read.
 */
#include "png_image.h"

#include <png.h>

#include <cstdio>

bool ReadPng(const std::string& path, RgbImage& image) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) return false;
  png.format = PNG_FORMAT_RGB;
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  // The format must be set before this, since PNG_IMAGE_SIZE computes the byte count from it.
  image.rgb.assign(PNG_IMAGE_SIZE(png), 0);
  if (!png_image_finish_read(&png, nullptr, image.rgb.data(), 0, nullptr)) {
    png_image_free(&png);
    return false;
  }
  return true;
}
