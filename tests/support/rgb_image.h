// RGB pictures read back: the headless device's PNG files and captures of
// the real window, for comparing the two and for looking at single pixels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct RgbImage {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;  // width × height × 3, row by row

  const uint8_t* At(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
  // The pixel as 0xRRGGBB, the form of the device's DisplayedColour.
  unsigned Colour(int x, int y) const {
    const uint8_t* p = At(x, y);
    return (unsigned(p[0]) << 16) | (unsigned(p[1]) << 8) | p[2];
  }
};

// An 8-bit RGB or palette PNG; false when it cannot be read.
bool ReadPng(const std::string& path, RgbImage& image);
// A binary PPM (P6, maxval 255) as written by ImageMagick's import.
bool ReadPpm(const std::string& path, RgbImage& image);

// The 4:3 picture in the middle of a letterboxed window capture, sampled
// at the centre of each of `width` × `height` cells.
RgbImage SamplePicture(const RgbImage& capture, int width, int height);

// The share of pixels in rows [top, bottom] whose channels all differ by
// at most `tolerance` between two pictures of the same size.
double MatchingShare(const RgbImage& a, const RgbImage& b, int top, int bottom, int tolerance);

// The share of the pixels lit in either picture (a channel above
// `tolerance`) whose channels all lie within `tolerance` of each other; 0
// for pictures of different sizes, 1 when neither has a lit pixel. The
// stars, planets and Moon of a night sky are a small part of its pixels:
// more than 99 % of all the pixels of one minute's sky match those of the
// next, while here each of them counts in full.
double LitMatchingShare(const RgbImage& a, const RgbImage& b, int tolerance);

// The same for a picture scaled smoothly by a factor that is no whole
// number: a pixel of `shown` matches when each channel lies, within the
// tolerance, between the least and the greatest value of that channel in
// the 3 × 3 neighbourhood of the same pixel of `reference` (a blend of
// neighbours always does).
double BlendMatchingShare(const RgbImage& shown, const RgbImage& reference, int top, int bottom,
                          int tolerance);
