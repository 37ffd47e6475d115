// Animated GIF files read back with giflib's own reader: every frame as
// the picture a viewer shows at that point (each frame drawn over the
// ones before it), and how long it stands.
#pragma once

#include <string>
#include <vector>

#include "support/rgb_image.h"

struct GifFrames {
  int width = 0, height = 0;
  std::vector<RgbImage> pictures;  // the whole picture after each frame
  std::vector<int> delaysCs;       // each frame's delay, hundredths of a second
  bool loops = false;              // the NETSCAPE2.0 loop extension is there
  int TotalCs() const;
};

// False, with giflib's reason in `error`, for a file that does not decode.
bool ReadGif(const std::string& path, GifFrames& frames, std::string* error = nullptr);
