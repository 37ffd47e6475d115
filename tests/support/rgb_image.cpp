#include "support/rgb_image.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>

bool ReadPng(const std::string& path, RgbImage& image) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&png, path.c_str()) == 0) return false;
  png.format = PNG_FORMAT_RGB;
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  image.rgb.assign(PNG_IMAGE_SIZE(png), 0);
  const bool ok = png_image_finish_read(&png, nullptr, image.rgb.data(), 0, nullptr) != 0;
  png_image_free(&png);
  return ok;
}

bool ReadPpm(const std::string& path, RgbImage& image) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int maxval = 0;
  in >> magic >> image.width >> image.height >> maxval;
  if (!in || magic != "P6" || maxval != 255 || image.width <= 0 || image.height <= 0) return false;
  in.get();  // the one white-space byte before the samples
  image.rgb.resize(static_cast<size_t>(image.width) * image.height * 3);
  in.read(reinterpret_cast<char*>(image.rgb.data()),
          static_cast<std::streamsize>(image.rgb.size()));
  return static_cast<size_t>(in.gcount()) == image.rgb.size();
}

RgbImage SamplePicture(const RgbImage& capture, int width, int height) {
  // The same letterbox as the window's: the largest centred 4:3 rectangle.
  int pw = capture.width, ph = capture.width * 3 / 4;
  if (ph > capture.height) {
    ph = capture.height;
    pw = capture.height * 4 / 3;
  }
  const int px = (capture.width - pw) / 2, py = (capture.height - ph) / 2;
  RgbImage out;
  out.width = width;
  out.height = height;
  out.rgb.resize(static_cast<size_t>(width) * height * 3);
  for (int y = 0; y < height; ++y) {
    const int sy = py + static_cast<int>((y + 0.5) * ph / height);
    for (int x = 0; x < width; ++x) {
      const int sx = px + static_cast<int>((x + 0.5) * pw / width);
      const uint8_t* s = capture.At(sx, sy);
      uint8_t* d = &out.rgb[(static_cast<size_t>(y) * width + x) * 3];
      d[0] = s[0];
      d[1] = s[1];
      d[2] = s[2];
    }
  }
  return out;
}

double MatchingShare(const RgbImage& a, const RgbImage& b, int top, int bottom, int tolerance) {
  long matching = 0, total = 0;
  for (int y = top; y <= bottom; ++y) {
    for (int x = 0; x < a.width; ++x) {
      const uint8_t* p = a.At(x, y);
      const uint8_t* q = b.At(x, y);
      bool same = true;
      for (int c = 0; c < 3; ++c) same = same && std::abs(p[c] - q[c]) <= tolerance;
      matching += same ? 1 : 0;
      ++total;
    }
  }
  return total == 0 ? 0.0 : static_cast<double>(matching) / static_cast<double>(total);
}

double LitMatchingShare(const RgbImage& a, const RgbImage& b, int tolerance) {
  if (a.width != b.width || a.height != b.height) return 0.0;
  long lit = 0, matching = 0;
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) {
      const uint8_t* p = a.At(x, y);
      const uint8_t* q = b.At(x, y);
      bool isLit = false, same = true;
      for (int c = 0; c < 3; ++c) {
        isLit = isLit || p[c] > tolerance || q[c] > tolerance;
        same = same && std::abs(p[c] - q[c]) <= tolerance;
      }
      lit += isLit ? 1 : 0;
      matching += isLit && same ? 1 : 0;
    }
  }
  return lit == 0 ? 1.0 : static_cast<double>(matching) / static_cast<double>(lit);
}

double BlendMatchingShare(const RgbImage& shown, const RgbImage& reference, int top, int bottom,
                          int tolerance) {
  long matching = 0, total = 0;
  for (int y = top; y <= bottom; ++y) {
    for (int x = 0; x < shown.width; ++x) {
      bool same = true;
      for (int c = 0; c < 3; ++c) {
        int low = 255, high = 0;
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = std::clamp(x + dx, 0, reference.width - 1);
            const int ny = std::clamp(y + dy, 0, reference.height - 1);
            low = std::min<int>(low, reference.At(nx, ny)[c]);
            high = std::max<int>(high, reference.At(nx, ny)[c]);
          }
        }
        const int v = shown.At(x, y)[c];
        same = same && v >= low - tolerance && v <= high + tolerance;
      }
      matching += same ? 1 : 0;
      ++total;
    }
  }
  return total == 0 ? 0.0 : static_cast<double>(matching) / static_cast<double>(total);
}
