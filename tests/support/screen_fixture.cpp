#include "support/screen_fixture.h"

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>

#include "device/graph.h"
#include "hosts/hosts.h"
#include "shell/graphics_start.h"
#include "shell/menu_layout.h"
#include "support/event_count.h"
#include "support/pixel_count.h"

Screen::Screen(const std::string& keys, char graphicsChoice) {
  char pattern[] = "/tmp/vdome-shell-XXXXXX";
  if (!mkdtemp(pattern)) throw std::runtime_error("mkdtemp failed");
  outDir_ = pattern;
  device_ = CreateHeadlessDevice(keys, outDir_);
  state.graphicsChoice = graphicsChoice;
  StartGraphics(state, *device_);
  LayoutMenuAndDialog(state, *device_);
  // As OpenDialogBox sets it, for tests that measure lines without the box.
  state.lineSpacing = state.graphDriver == kDriverEga ? 1.7_r : 1.2_r;
  state.defaultLocationName = "Home";
  state.defaultLatitude = 34.05_r;
  state.defaultTimeZone = 8;
}

Screen::~Screen() {
  device_.reset();
  std::error_code ignored;
  std::filesystem::remove_all(outDir_, ignored);
}

int Screen::CountEvents(const std::string& word) const {
  return ::CountEvents(*device_, word);
}

int Screen::CountPixelsOnPage(int page, int x1, int y1, int x2, int y2, int colour) const {
  return CountPagePixels(*device_, page, x1, y1, x2, y2, colour);
}

int Screen::CountPixels(int x1, int y1, int x2, int y2, int colour) {
  SetViewPort(*device_, 0, 0, GetMaxX(*device_), GetMaxY(*device_), kClipOn);
  return CountDrawnPixels(*device_, x1, y1, x2, y2, colour);
}

bool Screen::ShowsTextAt(int x, int y, const std::string& text) {
  DevicePtr reference = CreateHeadlessDevice("", outDir_);
  InitGraph(*reference, state.graphDriver, state.graphMode, "");
  SetTextStyle(*reference, kDefaultFont, kHorizontalDirection, 1);
  SetTextJustify(*reference, kLeftText, kTopText);
  SetColor(*reference, kWhite);
  OutTextXY(*reference, x, y, text);
  const int w = TextWidth(*reference, text), h = TextHeight(*reference, text);
  SetViewPort(*device_, 0, 0, GetMaxX(*device_), GetMaxY(*device_), kClipOn);
  int inked = 0;
  for (int row = y; row < y + h; ++row) {
    for (int column = x; column < x + w; ++column) {
      const bool want = GetPixel(*reference, column, row) == White();
      const bool have = GetPixel(*device_, column, row) == White();
      if (want != have) return false;
      if (want) ++inked;
    }
  }
  return inked > 0;
}

int Screen::White() {
  return GetMaxColor(*device_);
}

int Screen::LineStep() const {
  return Trunc(Real48(state.lineHeight) * state.lineSpacing);
}

int Screen::InnerLineY(int line) const {
  return state.dialogTop + 6 + line * LineStep();
}
