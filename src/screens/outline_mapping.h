// How the file coordinates of an outline file (pixels of a 640 × 350
// layout) become screen coordinates: for the Moon view, in the dialog
// box, and for the Moon face of the title screen.
#pragma once

#include "common/real48.h"
#include "state/observing_state.h"

// Moon view: with s = (dialogRight - dialogLeft) / screenMaxX, v =
// verticalScale, halfW, halfH half the dialog's width and height, and (a, b)
// the first vertex of the file:
//   offsetX = trunc(a × 0.075 × s + a × s), offsetY = trunc(b × v × s - 0.1 × v × b × s)
//   x = halfW + trunc(X × s) - offsetX,      y = halfH + trunc(Y × v × s) - offsetY
// so that the file point (1.075 a, 0.9 b) falls on the centre of the
// dialog viewport, where the Moon's disc is drawn. The offsets are fixed
// when the first vertex is read (`anchored`).
//
// Moon face: with ox = trunc(screenMaxX × 0.24), oy = trunc(screenMaxY × 0.4 × v),
// hx = screenMaxX div 2, hy = screenMaxY div 2:
//   x = ox + trunc((X - hx) × 0.4),           y = oy + trunc((Y - hy) × 0.4 × v)
enum class OutlineMappingKind { kMoonView, kMoonFace };

struct OutlineMapping {
  OutlineMappingKind kind = OutlineMappingKind::kMoonView;
  Real48 scale;          // s (Moon view)
  Real48 verticalScale;  // v
  int halfW = 0, halfH = 0;
  bool anchored = false;
  int offsetX = 0, offsetY = 0;
  int ox = 0, oy = 0, hx = 0, hy = 0;  // Moon face
};

OutlineMapping MoonViewMapping(const ObservingState& state);
OutlineMapping MoonFaceMapping(const ObservingState& state);
// Fixes the Moon view's offsets from the reference point (a, b); nothing
// for the face mapping.
void AnchorOutlineMapping(OutlineMapping& mapping, int a, int b);
void MapOutlinePoint(const OutlineMapping& mapping, int fileX, int fileY, int& x, int& y);
