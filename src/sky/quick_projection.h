// The sky projection of a star in doubles, with a bound that says when the
// double result is certainly the pixel the six-byte arithmetic gives.
//
// The exact projection (projection.cpp, ProjectRotated) rounds every one of
// its operations to a Real48. The quick one evaluates the same ideal values
// in doubles, from the same Real48 inputs (the star's three coordinates,
// the picture's matrix entries, scales, sines and cosines of the tilt,
// aspect), rounding nothing to 40 bits. Both lie close to the ideal value,
// the formula evaluated without any rounding; the quick result is used only
// where no value within the bound of it could round another way.
//
// What is decided, and when the quick verdict holds
// --------------------------------------------------
// Three results decide a star's place: the sign of its depth z (front when
// z < 0) and the two pixels Round(px), Round(py) (halves away from zero).
// Let B be the bound below for one of them, q its quick value, e its
// Real48 value, i its ideal value. Then |q - e| <= |q - i| + |i - e| <= B.
//  - depth: q < -B gives e < 0 (front); q > B gives e > 0 (behind; a star
//    behind at e = 0 exactly is impossible then). Otherwise the star takes
//    the exact path.
//  - pixel: let f = q - floor(q), exact in doubles for |q| < 2^52. When
//    |f - 1/2| > B, no half-integer lies within B of q, so e lies strictly
//    between the same two half-integers and Round(e) = floor(q) + (f > 1/2).
//    Otherwise the star takes the exact path.
//
// The error bound, per operation
// -------------------------------
// An operation whose exact result is r gives fl(r) with
//   |fl(r) - r| <= u |r| + t,
// Real48: u = 2^-40 (half a unit of the 40-bit significand, correct
// rounding), t = 2^-128 (a result below the smallest normal becomes 0);
// double: u = 2^-53, t = 2^-1074 (subnormals). A value V is tracked as
// (m, d): |ideal| <= m and |computed - ideal| <= d. Inputs and the
// picture's Real48 constants are the same numbers in both paths: d = 0.
// For operands (ma, da), (mb, db):
//   sum        m = ma + mb        d = da + db + u (ma + mb + da + db) + t
//   product    m = ma mb          d = ma db + mb da + da db
//                                     + u (ma + da)(mb + db) + t
//   quotient   by a divisor whose ideal and computed values are both at
//   least L in magnitude:
//              m = ma / L         d = da / L + ma db / L^2 + u (ma + da) / L + t
// (|a'/b' - a/b| = |(a' - a) b - a (b' - b)| / |b b'|.) The divisor of the
// perspective is 5000 - z for a star in front: ideal z < 0 and computed
// z < 0 are both known when the quick path goes on past the depth, so both
// divisors are at least 5000 (5000 is a Real48, and rounding is monotone).
// For a point on either side (a body is reported behind as well) the
// bound is worked out again with L = 5000 - (m + d) - 1 of the depth, the
// least either path's 5000 - z can be. The aspect's divisor is the
// constant aspectY: L = |aspectY|, db = 0. A
// contracted multiply-add rounds once instead of twice and stays within
// the same bound.
//
// The steps, as the Real48 path evaluates them (S the scales, c the star's
// coordinates, each at most C in magnitude (a star beyond C takes the exact
// path); r** the matrix entries; cE, sE the tilt's cosine and sine):
//   dz = (c0 rzx + c1 rzy) + c2 rzz,  z = dz Sz      (5 operations)
//   tilted: dy likewise, fy = dy Sy,
//           y = fy cE - z sE,  z' = fy sE + z cE     (11 more)
//   flat:   y = dy Sy                                (6)
//   x = dx Sx                                        (6)
//   depth = 5000 - z
//   px = x + (x z) / depth,  py = y + (y z) / depth  (6)
//   py' = (aX py) / aY                               (2)
// The quick path evaluates the same ideal values with the scales, the tilt
// (in every view: cosine 1 and sine 0 in a flat one) and the aspect
// a = aX / aY folded into one matrix, formed once per picture in doubles:
//   x-row  Sx r_x*
//   y-row  a (Sy r_y* cE - Sz r_z* sE)
//   z-row  Sy r_y* sE + Sz r_z* cE
// each entry tracked with its own d by the rules above (a = aX / aY is a
// quotient). Then per star, with q_x* the x-row's entries:
//   x = (c0 q_x0 + c1 q_x1) + c2 q_x2, likewise y, z  (15 operations)
//   w = 5000 / (5000 - z)   (x + x z / (5000 - z) = x 5000 / (5000 - z))
//   px = x w,  py' = y w                               (4)
// Each output's bound B is the Real48 path's d plus the double path's d,
// both propagated by the rules above from the same magnitudes, and
// doubled, which covers the rounding of the bound's own double arithmetic
// (some sixty operations on positive terms, a relative error below
// 2^-46). The bounds of the depth and of the pixels come to a few times
// 1e-8 pixel for the real catalogue (C = 4, S = 200).
//
// Where the quick path is not used at all: a picture whose bounds are not
// finite or whose magnitudes reach 2^30 (where Real48 results could stop
// the program, or Round saturate), an aspectY of 0 (the exact path stops
// with its division by zero). Bodies always take the exact path.
#pragma once

#include <cmath>
#include <cstdint>

#include "common/real48.h"
#include "sky/sky_matrix.h"
#include "state/observing_state.h"

// The picture's constants of the quick projection, with its bounds.
struct QuickProjection {
  bool usable = false;
  bool tilted = false;
  double xx = 0, xy = 0, xz = 0, yx = 0, yy = 0, yz = 0, zx = 0, zy = 0, zz = 0;  // Real48 entries
  double scaleX = 0, scaleY = 0, scaleZ = 0;
  double cosElevation = 0, sinElevation = 0;
  double aspectX = 0, aspectY = 0;
  // The folded matrix of the quick path: rows x, y (aspect included), z.
  double qx[3] = {}, qy[3] = {}, qz[3] = {};
  int centreX = 0, centreY = 0;  // screenMaxX div 2, projectionCentreY
  // The bounds of the depth and the two pixels, in scaled units / pixels.
  double depthBound = 0, xBound = 0, yBound = 0;
  // The pixels' bounds for a point on either side (the divisor 5000 - z
  // then only exceeds 5000 less the largest depth).
  double xBoundAnySide = 0, yBoundAnySide = 0;
  double coordinateBound = 0;  // C: the stars the bounds hold for
};

// The constants for the picture whose rotation `state` holds (after
// SetUpProjection), for stars whose coordinates are at most
// `coordinateBound` in magnitude. `boundScale` multiplies the three bounds:
// 1 is the proven bound; the comparison test shrinks it to show that a
// bound too tight is caught.
QuickProjection PrepareQuickProjection(const ObservingState& state, double coordinateBound,
                                       double boundScale = 1.0);
// The same with the picture's matrix already formed (RotationMatrix).
QuickProjection PrepareQuickProjection(const ObservingState& state, const SkyMatrix& matrix,
                                       double coordinateBound, double boundScale = 1.0);

// The coordinate bound C of the sky's pictures: the catalogue's stars lie
// on the sphere of radius 3 (to a thousandth); a star of an edited
// catalogue beyond it takes the exact path.
constexpr double kStarCoordinateBound = 4.0;

enum class QuickVerdict : uint8_t { kBehind, kFront, kUndecided };

// One star: kBehind or kFront (with its screen point) when the bound
// decides it, kUndecided when the exact path must. With `anySide` a point
// behind gets its screen point too (the bodies are reported on both sides).
inline QuickVerdict ProjectQuickly(const QuickProjection& q, double x0, double y0, double z0,
                                   int16_t& sx, int16_t& sy, bool anySide = false) {
  if (!(std::fabs(x0) <= q.coordinateBound && std::fabs(y0) <= q.coordinateBound &&
        std::fabs(z0) <= q.coordinateBound))
    return QuickVerdict::kUndecided;
  const double z = (x0 * q.qz[0] + y0 * q.qz[1]) + z0 * q.qz[2];
  const bool front = z<-q.depthBound, behind = z> q.depthBound;
  if (behind && !anySide) return QuickVerdict::kBehind;
  if (!front && !behind) return QuickVerdict::kUndecided;
  const double x = (x0 * q.qx[0] + y0 * q.qx[1]) + z0 * q.qx[2];
  const double y = (x0 * q.qy[0] + y0 * q.qy[1]) + z0 * q.qy[2];
  const double shrink = 5000.0 / (5000.0 - z);
  const double px = x * shrink;
  const double py = y * shrink;
  // The nearest whole numbers, when no half-integer lies within the bound
  // (|px|, |py| < 2^30: the conversions are exact).
  const int truncX = static_cast<int>(px), truncY = static_cast<int>(py);
  const int floorX = truncX - (px < truncX), floorY = truncY - (py < truncY);
  const double restX = px - floorX, restY = py - floorY;
  const double xBound = anySide ? q.xBoundAnySide : q.xBound;
  const double yBound = anySide ? q.yBoundAnySide : q.yBound;
  if (!(std::fabs(restX - 0.5) > xBound) || !(std::fabs(restY - 0.5) > yBound))
    return QuickVerdict::kUndecided;
  sx = static_cast<int16_t>(floorX + (restX > 0.5) + q.centreX);
  sy = static_cast<int16_t>(q.centreY + floorY + (restY > 0.5));
  return front ? QuickVerdict::kFront : QuickVerdict::kBehind;
}

// A star's quick result as the sweep lists it: its QuickVerdict in bits
// 48-63 and, where kFront, its screen point in bits 16-31 (x) and 32-47
// (y), each an int16; bits 0-15 are 0, left for the slot number.
using PackedStar = uint64_t;
inline PackedStar PackStar(int16_t x, int16_t y, QuickVerdict verdict) {
  return uint64_t{static_cast<uint16_t>(x)} << 16 | uint64_t{static_cast<uint16_t>(y)} << 32 |
         uint64_t{static_cast<uint8_t>(verdict)} << 48;
}
inline QuickVerdict VerdictOf(PackedStar star) {
  return static_cast<QuickVerdict>(star >> 48);
}
inline int16_t PackedX(PackedStar star) {
  return static_cast<int16_t>(star >> 16);
}
inline int16_t PackedY(PackedStar star) {
  return static_cast<int16_t>(star >> 32);
}

// The quick projection of `count` stars (the coordinates of consecutive
// slots) into `out`. The same verdicts as ProjectQuickly, four stars at a
// time (two in WebAssembly's SIMD) and branch-free, so that a star's side
// costs no mispredicted jump.
// The nearest whole number n of a pixel p is found here by adding and
// taking off 1.5 * 2^52 (exact for |p| < 2^51), and p is decided when
// 1/2 - |p - n| > B, which is |f - 1/2| > B above.
void ProjectStarsQuickly(const QuickProjection& q, const Real48* x0, const Real48* y0,
                         const Real48* z0, int count, PackedStar* out);
