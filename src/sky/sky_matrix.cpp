#include "sky/sky_matrix.h"

#include "state/observing_state.h"

SkyMatrix RotationMatrix(const ObservingState& state) {
  const Real48 ca = state.cosColatitude, sa = state.sinColatitude;
  const Real48 cb = state.cosSidereal, sb = state.sinSidereal;
  const Real48 cc = state.cosFacing, sc = state.sinFacing;
  // A turn by b about the polar axis, a tilt by a, a turn by c about the
  // vertical.
  SkyMatrix r;
  r.xx = cb * ca * cc - sb * sc;
  r.xy = -sa * cc;
  r.xz = cc * ca * sb + cb * sc;
  r.yx = cb * sa;
  r.yy = ca;
  r.yz = sa * sb;
  r.zx = -cb * ca * sc - sb * cc;
  r.zy = sa * sc;
  r.zz = -sc * ca * sb + cb * cc;
  return r;
}
