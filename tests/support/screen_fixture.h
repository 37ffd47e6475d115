// A started headless screen with the menu and dialog layout fixed, for
// driving the menu bar, one dialog or the periodic mode with a key script.
#pragma once

#include <string>

#include "device/device.h"
#include "state/observing_state.h"

class Screen {
 public:
  // graphicsChoice '1' EGA, '2' CGA, '3' VGA. The dialog box is not open.
  explicit Screen(const std::string& keys, char graphicsChoice = '1');
  ~Screen();
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  Device& device() { return *device_; }
  ObservingState state;

  // Events of the log that contain `word` ("delay 100" counts flashes).
  int CountEvents(const std::string& word) const;
  // Colour 15 as the screen keeps it (1 on the two-colour CGA screen).
  int White();
  // True when the white pixels in the box that `text` covers at
  // screen point (x, y), left/top justified in the built-in font, are
  // exactly those of `text` drawn there alone.
  bool ShowsTextAt(int x, int y, const std::string& text);
  // Pixels of colour `colour` in the screen rectangle, on the active page.
  int CountPixels(int x1, int y1, int x2, int y2, int colour);
  int CountPixelsOnPage(int page, int x1, int y1, int x2, int y2, int colour) const;
  // The dialog's line step and the screen row of dialog line k in the
  // inner viewport.
  int LineStep() const;
  int InnerLineY(int line) const;

 private:
  std::string outDir_;
  DevicePtr device_;
};
