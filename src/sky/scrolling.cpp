#include "sky/scrolling.h"

#include <cmath>

#include "device/console.h"
#include "device/graph.h"
#include "sky/sky_drawing.h"
#include "state/observing_state.h"

namespace {

// The sixteen points by the whole facing angle of horizonAzimuth, which
// scrolling keeps in -315 < angle <= 45 and the facing question sets to
// 90, -90, -180 or 0.
struct CompassPoint {
  int wholeAngle;
  const char* name;
};
const CompassPoint kCompassPoints[] = {
    {90, "north"},
    {-270, "north"},
    {-247, "north northeast"},
    {-225, "northeast"},
    {-202, "east northeast"},
    {-180, "east"},
    {-157, "east southeast"},
    {-135, "southeast"},
    {-112, "south southeast"},
    {-90, "south"},
    {-67, "south southwest"},
    {-45, "southwest"},
    {-22, "west southwest"},
    {0, "west"},
    {22, "west northwest"},
    {45, "northwest"},
    {-292, "north northwest"},
};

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

std::string CompassName(Real48 horizonAzimuth) {
  const int whole = Trunc(horizonAzimuth);
  for (const CompassPoint& point : kCompassPoints) {
    if (point.wholeAngle == whole) return point.name;
  }
  return "";
}

std::string CompassPointOf(double azimuth) {
  constexpr double kPointDegrees = 22.5;
  constexpr int kPoints = 16;
  int point = static_cast<int>(std::lround(azimuth / kPointDegrees)) % kPoints;
  if (point < 0) point += kPoints;
  // The facing angle that looks toward that point, in the range the
  // scrolling keeps it in.
  double facing = point * kPointDegrees + 90.0;
  while (facing > 45.0) facing -= 360.0;
  return CompassName(Real48(facing));
}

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
