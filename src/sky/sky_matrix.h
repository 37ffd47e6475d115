// The rotation that takes a point of the sky sphere to the view of the
// observer's place, sidereal time and facing.
#pragma once

#include "common/real48.h"

struct ObservingState;

// The rotation matrix of the last SetUpProjection, entry by entry as the
// projection evaluates it from the stored sines and cosines (a colatitude,
// b sidereal angle, c facing), rows x, y, z of the view times X0, Y0, Z0
// (before the scales). Each entry is the same Real48 value whether it is
// formed once per picture or for every point.
struct SkyMatrix {
  Real48 xx, xy, xz;
  Real48 yx, yy, yz;
  Real48 zx, zy, zz;
};
SkyMatrix RotationMatrix(const ObservingState& state);
