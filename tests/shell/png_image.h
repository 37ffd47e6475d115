// Reads a PNG written by the device or taken from the window, as RGB.
#pragma once

#include <string>
#include <vector>

struct RgbImage {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;  // width × height × 3, row by row
  unsigned At(int x, int y) const {
    const unsigned char* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
    return (unsigned(p[0]) << 16) | (unsigned(p[1]) << 8) | p[2];
  }
};

// False when the file is missing or not a PNG.
bool ReadPng(const std::string& path, RgbImage& image);
