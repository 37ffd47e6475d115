// Inside the device: the model of the texts on each page (screen_text.h
// says what it holds). Only the device and its hosts include this.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <vector>

// One text as drawn: its box in absolute page pixels (left and top
// inclusive, width and height in pixels) and its characters, the blanks
// at either end taken off (the box shrunk to match).
struct DrawnText {
  int left = 0, top = 0, width = 0, height = 0;
  std::string text;
};

// The texts inside a rectangle when an image of it was taken, with their
// places relative to the rectangle's corner, and a digest of the pixels
// taken, so that a buffer filled some other way brings back no text.
struct ImageTexts {
  uint64_t digest = 0;
  std::vector<DrawnText> texts;
};

// One row of the screen's text as it was last announced.
struct SpokenRow {
  int top = 0;
  std::string text;
};

struct ScreenTextModel {
  std::array<std::vector<DrawnText>, 2> pages;
  // Counts every change of a page's texts, so that the text is composed
  // again only after one.
  std::array<uint64_t, 2> changes{};
  // The images taken that held texts, by the buffer's address.
  std::map<const void*, ImageTexts> images;

  // What the host and the announcements last heard of.
  bool heard = false;
  int heardPage = 0;
  uint64_t heardChanges = 0;
  std::string heardText;
  std::vector<SpokenRow> spokenRows;
  std::ostream* stream = nullptr;
};

struct Device;

// Records `text` drawn with its box at absolute (left, top) on `page`,
// `width` × `height` pixels, `blankWidth` the width of one blank in its
// font, clipped to the inclusive rectangle (clipX1, clipY1)-(clipX2,
// clipY2). Colour 0 erases: what it covers goes and nothing is kept.
void RecordDrawnText(Device& device, int page, int left, int top, int width, int height,
                     int blankWidth, const std::string& text, bool erases, int clipX1, int clipY1,
                     int clipX2, int clipY2);
// The texts that meet the inclusive rectangle on `page` go.
void ForgetTextsIn(Device& device, int page, int x1, int y1, int x2, int y2);
// The texts of `page` inside the rectangle move up by `pixels`; those
// that leave its top go (the text screen's scrolling).
void ScrollTextsIn(Device& device, int page, int x1, int y1, int x2, int y2, int pixels);
// GetImage of the inclusive rectangle into `buffer` (`bytes` of pixels
// follow its header); PutImage of that buffer with its corner at (x, y),
// the rectangle put clipped to (x1, y1)-(x2, y2).
void KeepImageTexts(Device& device, const void* buffer, const unsigned char* pixels, size_t bytes,
                    int x1, int y1, int x2, int y2);
void PutImageTexts(Device& device, const void* buffer, const unsigned char* pixels, size_t bytes,
                   int x, int y, int x1, int y1, int x2, int y2);
// A fresh start of the screen: no texts on any page.
void ResetScreenText(Device& device);
