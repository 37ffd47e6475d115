// Pictures of the screen as a person sees it in the window: the page at
// 4:3 with square pixels, 1280 × 960 for both the 640 × 350 and the
// 640 × 200 page, each page pixel a whole block of picture pixels.
#pragma once

#include <string>
#include <vector>

#include "device/device.h"

// The size of a screenshot: twice the page's width, and the height that
// makes it 4:3.
constexpr int kPictureWidth = 1280;
constexpr int kPictureHeight = 960;

// Scales a picture of `width` × `height` colours (row by row) to
// `outWidth` × `outHeight`, nearest neighbour: each picture pixel shows the
// source pixel under its centre, so every source pixel becomes a solid
// block of whole picture pixels (640 → 1280 columns: 2 each; 350 → 960
// rows: 2 or 3 each, spread evenly). The picture must be no smaller than
// the source in either direction, or source pixels would be lost.
std::vector<unsigned> ScalePicture(const std::vector<unsigned>& colours, int width, int height,
                                   int outWidth, int outHeight);

// Writes the visible page, palette and background colour applied, as a
// kPictureWidth × kPictureHeight RGB PNG; false when it cannot be written.
bool WriteScreenshotPng(const Device& device, const std::string& path);

// Writes the screenshot into a new file: `stem` + ".png", or when that name
// is taken, the first free one of `stem` + "-2.png", "-3.png" and so on.
// A name is taken by any file or link there, even a link to no file: the
// file is created afresh, never opened through a link someone left under
// a coming name. Returns the name written, or "" when none could be (the
// file begun is then removed).
std::string WriteNewScreenshotPng(const Device& device, const std::string& stem);
