#include "screens/planet_finder.h"

#include <algorithm>
#include <string>
#include <vector>

#include "common/real48.h"
#include "device/console.h"
#include "device/graph.h"
#include "sky/projection.h"
#include "state/observing_state.h"

namespace {

void PutMenuImageBack(const ObservingState& state, Device& device) {
  WholeScreenViewport(device);
  PutImage(device, state.menuLeft, state.menuTop, state.menuImage.data(), kCopyPut);
}

// Text centred in the menu bar's rectangle, written over the sky there.
void WriteInMenuCentre(const ObservingState& state, Device& device, const std::string& text) {
  SetViewPort(device, state.menuLeft, state.menuTop, state.menuRight, state.menuBottom, kClipOn);
  SetTextJustify(device, kCentreText, kCentreText);
  MoveTo(device, (state.menuRight - state.menuLeft) / 2, (state.menuBottom - state.menuTop) / 2);
  OutText(device, text);
}

// Strictly inside the screen (a position on the edge row or column does
// not count) and in front of the viewer.
bool BodyIsShown(const ObservingState& state, int body) {
  return BodyOnScreen(state, body);
}

// The circle and the name of one body, a key, the prompt, a key; the sky
// comes back from the pixels kept under the circle's square and the bar.
void PointOutBody(ObservingState& state, Device& device, int body, int radius) {
  const int x = state.symbolCentreX, y = state.symbolCentreY;
  const int left = std::max(x - radius, 0), top = std::max(y - radius, 0);
  const int right = std::min(x + radius, static_cast<int>(state.screenMaxX));
  const int bottom = std::min(y + radius, static_cast<int>(state.screenMaxY));
  std::vector<unsigned char> markImage(ImageSize(device, left, top, right, bottom));
  GetImage(device, left, top, right, bottom, markImage.data());
  Circle(device, x, y, radius);

  if (state.graphDriver == kDriverEga) SetColor(device, kYellow);
  WriteInMenuCentre(state, device, state.bodyName[body]);
  SetColor(device, kWhite);
  ReadKeyPress(device);
  WholeScreenViewport(device);
  PutImage(device, left, top, markImage.data(), kCopyPut);
  PutImage(device, state.menuLeft, state.menuTop, state.menuImage.data(), kCopyPut);

  WriteInMenuCentre(state, device, "HIT ANY KEY FOR ANOTHER OBJECT ");
  ReadKeyPress(device);  // Escape too only moves on
  PutMenuImageBack(state, device);
}

// Text centred at row y of the menu bar's rectangle, its top on that row.
void WriteInMenuRow(const ObservingState& state, Device& device, int y, const std::string& text) {
  MoveTo(device, (state.menuRight - state.menuLeft) / 2, y);
  OutText(device, text);
}

}  // namespace

void ShowPlanetFinder(ObservingState& state, Device& device) {
  state.lineSpacing = state.graphDriver == kDriverEga ? 1.7_r : 1.2_r;
  const int radius = Trunc(Real48(state.screenMaxX / 2) * 0.075_r);
  for (;;) {
    PutMenuImageBack(state, device);
    int shown = 0;
    for (int body = kSun; body <= kPluto; ++body) {
      state.symbolCentreX = state.bodyScreenX[body];
      state.symbolCentreY = state.bodyScreenY[body];
      if (!BodyIsShown(state, body)) continue;
      PointOutBody(state, device, body, radius);
      ++shown;
    }

    if (shown == 0) {
      // Only Escape leaves this message. The viewport does not clip: the
      // third line reaches the bar's last row.
      int key;
      do {
        SetViewPort(device, state.menuLeft, state.menuTop, state.menuRight, state.menuBottom, 0);
        SetTextJustify(device, kCentreText, kTopText);
        WriteInMenuRow(state, device, 0, "NO SOLAR SYSTEM OBJECT");
        WriteInMenuRow(state, device, Trunc(Real48(state.lineHeight) * 1.5_r),
                       "VISIBLE FROM THIS VIEWPOINT");
        WriteInMenuRow(state, device, 3 * state.lineHeight, "HIT \"ESC\" TO EXIT");
        key = ReadKeyPress(device);
      } while (key != kKeyEscape);
      break;
    }

    SetViewPort(device, state.menuLeft, state.menuTop, state.menuRight, state.menuBottom, kClipOn);
    SetTextJustify(device, kCentreText, kTopText);
    WriteInMenuRow(state, device, 0, "NO OTHER PLANETS VISIBLE");
    WriteInMenuRow(state, device, Trunc(Real48(state.lineHeight) * state.lineSpacing),
                   "HIT \"ESC\" TO EXIT OR ANY OTHER KEY TO REPEAT");
    const int key = ReadKeyPress(device);
    PutMenuImageBack(state, device);
    if (key == kKeyEscape) break;
  }
  PutMenuImageBack(state, device);
}
