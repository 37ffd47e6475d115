#include "support/gif_frames.h"

#include <gif_lib.h>

#include <cstring>
#include <numeric>

int GifFrames::TotalCs() const {
  return std::accumulate(delaysCs.begin(), delaysCs.end(), 0);
}

bool ReadGif(const std::string& path, GifFrames& frames, std::string* error) {
  int code = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &code);
  if (gif == nullptr) {
    if (error != nullptr) *error = GifErrorString(code);
    return false;
  }
  if (DGifSlurp(gif) != GIF_OK) {
    if (error != nullptr) *error = GifErrorString(gif->Error);
    DGifCloseFile(gif, nullptr);
    return false;
  }
  frames = GifFrames{};
  frames.width = gif->SWidth;
  frames.height = gif->SHeight;
  // The reader keeps the extensions before the first image with it.
  if (gif->ImageCount > 0) {
    const SavedImage& first = gif->SavedImages[0];
    for (int b = 0; b < first.ExtensionBlockCount; ++b) {
      const ExtensionBlock& block = first.ExtensionBlocks[b];
      if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11 &&
          std::memcmp(block.Bytes, "NETSCAPE2.0", 11) == 0) {
        frames.loops = true;
      }
    }
  }
  RgbImage canvas;
  canvas.width = frames.width;
  canvas.height = frames.height;
  canvas.rgb.assign(static_cast<size_t>(canvas.width) * canvas.height * 3, 0);
  bool whole = true;
  for (int i = 0; i < gif->ImageCount && whole; ++i) {
    const SavedImage& image = gif->SavedImages[i];
    const GifImageDesc& d = image.ImageDesc;
    const ColorMapObject* map = d.ColorMap != nullptr ? d.ColorMap : gif->SColorMap;
    GraphicsControlBlock control{};
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    DGifSavedExtensionToGCB(gif, i, &control);
    if (map == nullptr || d.Left + d.Width > canvas.width || d.Top + d.Height > canvas.height) {
      whole = false;
      break;
    }
    for (int y = 0; y < d.Height; ++y) {
      for (int x = 0; x < d.Width; ++x) {
        const int index = image.RasterBits[static_cast<size_t>(y) * d.Width + x];
        if (index == control.TransparentColor || index >= map->ColorCount) continue;
        uint8_t* p = &canvas.rgb[(static_cast<size_t>(d.Top + y) * canvas.width + d.Left + x) * 3];
        p[0] = map->Colors[index].Red;
        p[1] = map->Colors[index].Green;
        p[2] = map->Colors[index].Blue;
      }
    }
    frames.pictures.push_back(canvas);
    frames.delaysCs.push_back(control.DelayTime);
  }
  DGifCloseFile(gif, nullptr);
  if (!whole && error != nullptr) *error = "a frame lies outside the picture or has no colours";
  return whole;
}
