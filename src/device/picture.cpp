// Nearest-neighbour scaling of the page to the 4:3 picture, in integers so
// that the block edges fall on the same rows every time: picture row Y
// shows the source row under its centre, (2Y + 1) × height / (2 × outHeight)
// rounded down; columns alike.
#include "device/picture.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <vector>

namespace {

// The source index under the centre of picture index `i`.
int SourceUnderCentre(int i, int size, int outSize) {
  return static_cast<int>((2LL * i + 1) * size / (2LL * outSize));
}

}  // namespace

std::vector<unsigned> ScalePicture(const std::vector<unsigned>& colours, int width, int height,
                                   int outWidth, int outHeight) {
  std::vector<unsigned> picture;
  if (width <= 0 || height <= 0 || outWidth <= 0 || outHeight <= 0 ||
      colours.size() < static_cast<size_t>(width) * height) {
    return picture;
  }
  picture.resize(static_cast<size_t>(outWidth) * outHeight);
  std::vector<int> sourceColumn(outWidth);
  for (int x = 0; x < outWidth; ++x) sourceColumn[x] = SourceUnderCentre(x, width, outWidth);
  int scaledRow = -1;  // the source row of the last picture row made
  for (int y = 0; y < outHeight; ++y) {
    unsigned* row = &picture[static_cast<size_t>(y) * outWidth];
    const int sourceRow = SourceUnderCentre(y, height, outHeight);
    if (sourceRow == scaledRow) {
      // The next row of the same block.
      std::copy(row - outWidth, row, row);
      continue;
    }
    const unsigned* source = &colours[static_cast<size_t>(sourceRow) * width];
    for (int x = 0; x < outWidth; ++x) row[x] = source[sourceColumn[x]];
    scaledRow = sourceRow;
  }
  return picture;
}

std::vector<unsigned> ShownPageColours(const Device& device, int page) {
  const unsigned char* pixels = PagePixels(device, page);
  const int width = PageWidth(device), height = PageHeight(device);
  if (pixels == nullptr || width <= 0 || height <= 0) return {};
  unsigned colours[256];
  for (int v = 0; v < 256; ++v) colours[v] = DisplayedColour(device, v);
  std::vector<unsigned> shown(static_cast<size_t>(width) * height);
  for (size_t i = 0; i < shown.size(); ++i) shown[i] = colours[pixels[i]];
  return shown;
}

bool ReadRecordingSize(const std::string& text, int& width, int& height) {
  int w = 0, h = 0;
  char after = 0;
  if (std::sscanf(text.c_str(), "%dx%d%c", &w, &h, &after) != 2) return false;
  const bool known = (w == kPictureWidth && h == kPictureHeight) ||
                     (w == kSmallRecordingWidth && h == kSmallRecordingHeight);
  if (!known) return false;
  width = w;
  height = h;
  return true;
}
