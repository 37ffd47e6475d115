#include "sky/quick_projection.h"

#include <algorithm>
#include <cmath>

namespace {

// The rounding of one arithmetic: |fl(r) - r| <= unit |r| + floor.
struct Rounding {
  double unit;
  double floor;
};
constexpr Rounding kReal48Rounding{0x1p-40, 0x1p-128};
constexpr Rounding kDoubleRounding{0x1p-53, 0x1p-1074};

// A value of the formula: |ideal| <= magnitude, |computed - ideal| <= error.
struct Tracked {
  double magnitude;
  double error;
};

// A Real48 constant or input, the same number in both paths.
Tracked Same(double magnitude) {
  return {std::fabs(magnitude), 0.0};
}

Tracked Sum(const Rounding& k, Tracked a, Tracked b) {
  const double m = a.magnitude + b.magnitude;
  return {m, a.error + b.error + k.unit * (m + a.error + b.error) + k.floor};
}

Tracked Product(const Rounding& k, Tracked a, Tracked b) {
  return {a.magnitude * b.magnitude,
          a.magnitude * b.error + b.magnitude * a.error + a.error * b.error +
              k.unit * (a.magnitude + a.error) * (b.magnitude + b.error) + k.floor};
}

// By a divisor whose ideal and computed values are at least `least` in
// magnitude.
Tracked Quotient(const Rounding& k, Tracked a, Tracked b, double least) {
  return {a.magnitude / least, a.error / least + a.magnitude * b.error / (least * least) +
                                   k.unit * (a.magnitude + a.error) / least + k.floor};
}

// One row of the matrix times the coordinates, then the scale.
Tracked Row(const Rounding& k, double c, double r0, double r1, double r2, double scale) {
  const Tracked dot = Sum(k, Sum(k, Product(k, Same(c), Same(r0)), Product(k, Same(c), Same(r1))),
                          Product(k, Same(c), Same(r2)));
  return Product(k, dot, Same(scale));
}

// The bounds of one arithmetic: the depth and the two pixels.
struct Outputs {
  Tracked depth, x, y;
};

// The rows and the tilt, shared by both paths: the depth z and the
// unperspective x and y.
Outputs Rotate(const Rounding& k, const QuickProjection& q, double c) {
  Tracked z = Row(k, c, q.zx, q.zy, q.zz, q.scaleZ);
  Tracked y = Row(k, c, q.yx, q.yy, q.yz, q.scaleY);
  if (q.tilted) {
    const Tracked flatY = y;
    const Tracked cE = Same(q.cosElevation), sE = Same(q.sinElevation);
    y = Sum(k, Product(k, flatY, cE), Product(k, z, sE));
    z = Sum(k, Product(k, flatY, sE), Product(k, z, cE));
  }
  return {z, Row(k, c, q.xx, q.xy, q.xz, q.scaleX), y};
}

constexpr double kViewDistance = 5000.0;

// The Real48 path: px = x + (x z) / depth, py' = (aX (y + (y z) / depth)) / aY.
Outputs ExactPath(const QuickProjection& q, double c) {
  const Rounding& k = kReal48Rounding;
  const Outputs r = Rotate(k, q, c);
  const Tracked depth = Sum(k, Same(kViewDistance), r.depth);
  const Tracked px = Sum(k, r.x, Quotient(k, Product(k, r.x, r.depth), depth, kViewDistance));
  Tracked py = Sum(k, r.y, Quotient(k, Product(k, r.y, r.depth), depth, kViewDistance));
  py = Quotient(k, Product(k, Same(q.aspectX), py), Same(q.aspectY), std::fabs(q.aspectY));
  return {r.depth, px, py};
}

// The quick path: w = 5000 / depth, px = x w, py' = (y w) a.
Outputs QuickPath(const QuickProjection& q, double c) {
  const Rounding& k = kDoubleRounding;
  const Outputs r = Rotate(k, q, c);
  const Tracked depth = Sum(k, Same(kViewDistance), r.depth);
  const Tracked shrink = Quotient(k, Same(kViewDistance), depth, kViewDistance);
  const double ratio = std::fabs(q.aspectX / q.aspectY);
  const Tracked aspect{ratio, k.unit * ratio};
  return {r.depth, Product(k, r.x, shrink), Product(k, Product(k, r.y, shrink), aspect)};
}

}  // namespace

QuickProjection PrepareQuickProjection(const ObservingState& state, double coordinateBound,
                                       double boundScale) {
  QuickProjection q;
  const SkyMatrix m = RotationMatrix(state);
  q.xx = m.xx.ToDouble();
  q.xy = m.xy.ToDouble();
  q.xz = m.xz.ToDouble();
  q.yx = m.yx.ToDouble();
  q.yy = m.yy.ToDouble();
  q.yz = m.yz.ToDouble();
  q.zx = m.zx.ToDouble();
  q.zy = m.zy.ToDouble();
  q.zz = m.zz.ToDouble();
  q.scaleX = Real48(state.projectionScale1).ToDouble();
  q.scaleY = Real48(state.projectionScale2).ToDouble();
  q.scaleZ = Real48(state.projectionScale3).ToDouble();
  q.tilted = state.viewElevation != 0_r;
  q.cosElevation = state.cosElevation.ToDouble();
  q.sinElevation = state.sinElevation.ToDouble();
  q.aspectX = Real48(state.aspectX).ToDouble();
  q.aspectY = Real48(state.aspectY).ToDouble();
  q.centreX = state.screenMaxX / 2;
  q.centreY = state.projectionCentreY;
  if (q.aspectY == 0) return q;  // the exact path stops with its division

  q.aspectRatio = q.aspectX / q.aspectY;

  q.coordinateBound = coordinateBound;
  const Outputs real48 = ExactPath(q, coordinateBound);
  const Outputs quick = QuickPath(q, coordinateBound);
  // Doubled for the rounding of this arithmetic itself.
  constexpr double kBoundsOwnRounding = 2.0;
  const double scale = kBoundsOwnRounding * boundScale;
  q.depthBound = scale * (real48.depth.error + quick.depth.error);
  q.xBound = scale * (real48.x.error + quick.x.error);
  q.yBound = scale * (real48.y.error + quick.y.error);

  // Far from any magnitude where a Real48 could overflow or Round saturate.
  constexpr double kLargestMagnitude = 0x1p30;
  const double largest = std::max({real48.depth.magnitude, real48.x.magnitude, real48.y.magnitude,
                                   q.depthBound, q.xBound, q.yBound});
  q.usable = std::isfinite(largest) && largest < kLargestMagnitude;
  return q;
}
