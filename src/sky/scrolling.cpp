#include "sky/scrolling.h"

#include <cmath>

#include "device/console.h"
#include "device/graph.h"
#include "sky/compass.h"
#include "sky/sky_drawing.h"
#include "state/observing_state.h"

namespace {

// Steps of the view: 22.5° of azimuth, in tenths of a degree, and of
// elevation.
constexpr int kTurnTenths = 225;
constexpr int kFullTurnTenths = 3600;
constexpr Real48 kTiltStep = 22.5_r;
constexpr Real48 kOverhead = 90_r;
// From this elevation up the label speaks of the overhead view.
constexpr Real48 kOverheadLabelFrom = 67_r;

// Characters of the 8×8 font's code page: the four arrows.
constexpr char kArrowUp = 24;
constexpr char kArrowDown = 25;
constexpr char kArrowRight = 26;
constexpr char kArrowLeft = 27;

// The keys of the mode: the scan codes of the cursor keys, which are also
// the capital letters typed as characters.
constexpr int kTurnLeft = kScanLeft;    // 'K'
constexpr int kTurnRight = kScanRight;  // 'M'
constexpr int kTiltUp = kScanUp;        // 'H'
constexpr int kTiltDown = kScanDown;    // 'P'

bool IsScrollKey(int key) {
  return key == kTurnLeft || key == kTurnRight || key == kTiltUp || key == kTiltDown;
}

}  // namespace

std::string CompassLabelText(Real48 horizonAzimuth, Real48 viewElevation) {
  const std::string name = CompassName(horizonAzimuth);
  if (viewElevation >= kOverheadLabelFrom) return "overhead (facing " + name + ")";
  return name;
}

void ApplyScrollKey(ObservingState& state, int key, Real48 startAzimuth) {
  // Whole tenths of a degree keep every value on a multiple of 22.5
  // without drift; the remainder keeps the sign of the dividend.
  Real48 w = startAzimuth * 10_r;
  if (key == kTurnLeft) w = Real48((Trunc(w - Real48(kTurnTenths))) % kFullTurnTenths);
  if (key == kTurnRight) w = Real48((Trunc(w + Real48(kTurnTenths))) % kFullTurnTenths);
  Real48 azimuth = w / 10_r;
  if (azimuth > 45_r) azimuth -= 360_r;
  if (azimuth <= -315_r) azimuth += 360_r;
  state.horizonAzimuth = azimuth;

  if (key == kTurnLeft || key == kTurnRight) return;
  if (key == kTiltUp && state.viewElevation < kOverhead) state.viewElevation += kTiltStep;
  if (key == kTiltDown && state.viewElevation > 0_r) state.viewElevation -= kTiltStep;
}

void DrawCompassLabel(ObservingState& state, Device& device) {
  const std::string text = CompassLabelText(state.horizonAzimuth, state.viewElevation);
  SetTextStyle(device, kDefaultFont, kHorizontalDirection, 1);
  SetTextJustify(device, kCentreText, kTopText);
  const int x = state.screenMaxX / 2;
  OutTextXY(device, x, state.menuTop + state.lineHeight,
            std::string(1, kArrowLeft) + text + std::string(1, kArrowRight));
  if (state.viewElevation < kOverheadLabelFrom)
    OutTextXY(device, x, state.menuTop, std::string(1, kArrowUp));
  if (state.viewElevation > 0_r)
    OutTextXY(device, x, state.menuTop + 2 * state.lineHeight, std::string(1, kArrowDown));
  SetTextJustify(device, kLeftText, kTopText);
}

void ScrollSky(ObservingState& state, Device& device) {
  for (;;) {
    PutImage(device, state.menuLeft, state.menuTop, state.menuImage.data(), kCopyPut);
    DrawCompassLabel(state, device);

    // Keys other than the four and Escape are passed over, though each
    // still brings the facing angle into its range.
    const Real48 startAzimuth = state.horizonAzimuth;
    int key = 0;
    for (;;) {
      key = ReadKeyCode(device);
      if (key == kKeyEscape) break;
      ApplyScrollKey(state, key, startAzimuth);
      if (IsScrollKey(key)) break;
    }

    if (key == kKeyEscape) {
      state.menuChoice = '0';
      SetViewPort(device, state.menuLeft, state.menuTop, state.menuRight, state.menuBottom,
                  kClipOn);
      ClearViewPort(device);
      WholeScreenViewport(device);
      PutImage(device, state.menuLeft, state.menuTop, state.menuImage.data(), kCopyPut);
      return;
    }
    // The same instant, seen from the new direction.
    RedrawWholeSky(state, device);
  }
}
