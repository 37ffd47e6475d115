#include "sky/symbols.h"

#include <algorithm>

#include "astro/angles.h"
#include "device/graph.h"
#include "sky/moon_phase_picture.h"

int SymbolRadius(const ObservingState& state) {
  return Trunc(Real48(state.screenMaxX) * 0.025_r);
}

void DrawSunSymbol(ObservingState& state, Device& device) {
  const int r = SymbolRadius(state);
  state.symbolCentreX = state.bodyScreenX[kSun];
  state.symbolCentreY = state.bodyScreenY[kSun];
  SetColor(device, state.sunColour);
  SetFillStyle(device, kSolidFill, state.sunColour);
  Circle(device, state.symbolCentreX, state.symbolCentreY, r);
  // The fill starts at the centre. A Sun whose centre lies beyond the
  // screen's edge (it stands at the side of the view) is filled from the
  // screen point nearest the centre, when that lies well inside the disc,
  // so that its visible part shows as a disc and not as a bare arc.
  const int seedX = std::clamp<int>(state.symbolCentreX, 0, state.screenMaxX);
  const int seedY = std::clamp<int>(state.symbolCentreY, 0, state.screenMaxY);
  // Inside the ellipse of half-axes r - 1 and r × aspect - 1, in pixels.
  const long a = r - 1;
  const long b = Trunc(Real48(r) * Real48(state.aspectX) / Real48(state.aspectY)) - 1;
  const long dx = seedX - state.symbolCentreX, dy = seedY - state.symbolCentreY;
  const bool seedInside = dx * dx * b * b + dy * dy * a * a < a * a * b * b;
  if (seedInside) FloodFill(device, seedX, seedY, state.sunColour);
  SetColor(device, kWhite);
}

void DrawMoonSymbol(ObservingState& state, Device& device) {
  const int cx = state.bodyScreenX[kMoon];
  const int cy = state.bodyScreenY[kMoon];
  const int r = SymbolRadius(state);

  // Stars already plotted under the disc would stop its fill; the square is
  // cleared only where that cannot touch the screen's edge.
  if (cx - r > 0 && cx + r < state.screenMaxX && cy - r > 0 && cy + r < state.screenMaxY) {
    SetViewPort(device, cx - r, cy - r, cx + r, cy + r, kClipOn);
    ClearViewPort(device);
    WholeScreenViewport(device);
  }

  // Seen from south of the Moon's declination the phase is mirrored left to
  // right: a waxing Moon is lit on the left, a waning one on the right.
  // Mirroring keeps sin of the terminator angle and turns the sign of its
  // cosine: E becomes pi - E for a waxing Moon and -E for a waning one (for
  // which sin E < 0), so the lit part keeps its size, (1 - cos E) / 2.
  const Real48 elongation = state.moonElongation;
  const bool full = state.phaseWord == "Full";
  // A new Moon is drawn as the thin phase it is: like a waxing Moon when it
  // stands east of the Sun (sin E > 0), else like a waning one. Taken always
  // as waning, one just past conjunction would be filled almost whole.
  const bool waxing =
      state.phaseWord == "Waxing" || (state.phaseWord == "New" && Sin(elongation) > 0_r);
  Real48 terminatorAngle;
  int fillSide;
  if (state.latitude >= state.decDegrees[kMoon]) {
    terminatorAngle = waxing ? elongation : elongation - kEnginePi;
    fillSide = waxing ? +1 : -1;
  } else {
    terminatorAngle = waxing ? kEnginePi - elongation : -elongation;
    fillSide = waxing ? -1 : +1;
  }
  if (full) fillSide = 0;

  DrawMoonPhase(state, device, cx, cy, r, 0_r, 0_r, 0_r, terminatorAngle, fillSide, true);
}
