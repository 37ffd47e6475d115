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

// The sizes a recording of the screen may have: the screenshots' size, or
// 640 × 480, the smallest 4:3 size in which every page pixel (640 columns,
// 350 or 200 rows) is still a whole block.
constexpr int kSmallRecordingWidth = 640;
constexpr int kSmallRecordingHeight = 480;

// Reads "WxH" into `width` and `height` when it names one of those sizes.
bool ReadRecordingSize(const std::string& text, int& width, int& height);

// Scales a picture of `width` × `height` colours (row by row) to
// `outWidth` × `outHeight`, nearest neighbour: each picture pixel shows the
// source pixel under its centre, so every source pixel becomes a solid
// block of whole picture pixels (640 → 1280 columns: 2 each; 350 → 960
// rows: 2 or 3 each, spread evenly). The picture must be no smaller than
// the source in either direction, or source pixels would be lost.
std::vector<unsigned> ScalePicture(const std::vector<unsigned>& colours, int width, int height,
                                   int outWidth, int outHeight);

// The page's pixels as the colours they show now (0xRRGGBB, palette and
// background colour applied), row by row; empty when there is no such page.
std::vector<unsigned> ShownPageColours(const Device& device, int page);
