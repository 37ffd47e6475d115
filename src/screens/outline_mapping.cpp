/*
 * Maps the points of an outline file to screen pixels. A builder fills the mapping from the
 * observing state, and MapOutlinePoint applies it point by point. A Moon view mapping must first
 * pass through AnchorOutlineMapping, as its offsets start at 0; a face mapping is ready at once.
 */
#include "screens/outline_mapping.h"

OutlineMapping MoonViewMapping(const ObservingState& state) {
  OutlineMapping m;
  m.kind = OutlineMappingKind::kMoonView;
  m.scale = Real48(state.dialogRight - state.dialogLeft) / Real48(state.screenMaxX);
  m.verticalScale = state.verticalScale;
  m.halfW = (state.dialogRight - state.dialogLeft) / 2;
  m.halfH = (state.dialogBottom - state.dialogTop) / 2;
  return m;
}

OutlineMapping MoonFaceMapping(const ObservingState& state) {
  OutlineMapping m;
  m.kind = OutlineMappingKind::kMoonFace;
  m.verticalScale = state.verticalScale;
  m.ox = Trunc(Real48(state.screenMaxX) * 0.24_r);
  m.oy = Trunc(Real48(state.screenMaxY) * 0.4_r * state.verticalScale);
  m.hx = state.screenMaxX / 2;
  m.hy = state.screenMaxY / 2;
  m.anchored = true;
  return m;
}

void AnchorOutlineMapping(OutlineMapping& m, int a, int b) {
  if (m.kind != OutlineMappingKind::kMoonView) return;
  const Real48 ra(a), rb(b), s = m.scale, v = m.verticalScale;
  // With a = 200 and s = 0.5 this is Trunc(7.5 + 100) = 107, so file X 215 lands on halfW.
  m.offsetX = Trunc(ra * 0.075_r * s + ra * s);
  m.offsetY = Trunc(rb * v * s - 0.1_r * v * rb * s);
  m.anchored = true;
}

void MapOutlinePoint(const OutlineMapping& m, int fileX, int fileY, int& x, int& y) {
  if (m.kind == OutlineMappingKind::kMoonView) {
    x = m.halfW + Trunc(Real48(fileX) * m.scale) - m.offsetX;
    y = m.halfH + Trunc(Real48(fileY) * m.verticalScale * m.scale) - m.offsetY;
  } else {
    x = m.ox + Trunc(Real48(fileX - m.hx) * 0.4_r);
    y = m.oy + Trunc(Real48(fileY - m.hy) * 0.4_r * m.verticalScale);
  }
}
