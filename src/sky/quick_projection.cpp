#include "sky/quick_projection.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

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
Outputs Rotate(const Rounding& k, const QuickProjection& q, double c, bool tilted) {
  Tracked z = Row(k, c, q.zx, q.zy, q.zz, q.scaleZ);
  Tracked y = Row(k, c, q.yx, q.yy, q.yz, q.scaleY);
  if (tilted) {
    const Tracked flatY = y;
    const Tracked cE = Same(q.cosElevation), sE = Same(q.sinElevation);
    y = Sum(k, Product(k, flatY, cE), Product(k, z, sE));
    z = Sum(k, Product(k, flatY, sE), Product(k, z, cE));
  }
  return {z, Row(k, c, q.xx, q.xy, q.xz, q.scaleX), y};
}

constexpr double kViewDistance = 5000.0;

// The Real48 path: px = x + (x z) / depth, py' = (aX (y + (y z) / depth)) / aY.
// `least`: the smallest the divisor 5000 - z can be (ideal and computed).
Outputs ExactPath(const QuickProjection& q, double c, double least) {
  const Rounding& k = kReal48Rounding;
  const Outputs r = Rotate(k, q, c, q.tilted);
  const Tracked depth = Sum(k, Same(kViewDistance), r.depth);
  const Tracked px = Sum(k, r.x, Quotient(k, Product(k, r.x, r.depth), depth, least));
  Tracked py = Sum(k, r.y, Quotient(k, Product(k, r.y, r.depth), depth, least));
  py = Quotient(k, Product(k, Same(q.aspectX), py), Same(q.aspectY), std::fabs(q.aspectY));
  return {r.depth, px, py};
}

// The quick path: the folded matrix, then w = 5000 / depth, px = x w,
// py' = y w. Its entries are formed into `q` as they are tracked.
Outputs QuickPath(QuickProjection& q, double c, double least) {
  const Rounding& k = kDoubleRounding;
  // Every entry's computed value beside its tracked bounds.
  struct Entry {
    double value;
    Tracked tracked;
  };
  auto same = [](double v) { return Entry{v, Same(v)}; };
  auto product = [&](Entry a, Entry b) {
    return Entry{a.value * b.value, Product(k, a.tracked, b.tracked)};
  };
  auto sum = [&](Entry a, Entry b) {
    return Entry{a.value + b.value, Sum(k, a.tracked, b.tracked)};
  };
  auto negated = [](Entry a) { return Entry{-a.value, a.tracked}; };
  const Entry ratio{q.aspectX / q.aspectY,
                    Quotient(k, Same(q.aspectX), Same(q.aspectY), std::fabs(q.aspectY))};
  const Entry cE = same(q.cosElevation), sE = same(q.sinElevation);
  const double rx[3] = {q.xx, q.xy, q.xz}, ry[3] = {q.yx, q.yy, q.yz}, rz[3] = {q.zx, q.zy, q.zz};
  Tracked ex[3], ey[3], ez[3];
  for (int j = 0; j < 3; ++j) {
    const Entry x = product(same(rx[j]), same(q.scaleX));
    const Entry yS = product(same(ry[j]), same(q.scaleY));
    const Entry zS = product(same(rz[j]), same(q.scaleZ));
    const Entry y = product(ratio, sum(product(yS, cE), negated(product(zS, sE))));
    const Entry z = sum(product(yS, sE), product(zS, cE));
    q.qx[j] = x.value;
    q.qy[j] = y.value;
    q.qz[j] = z.value;
    ex[j] = x.tracked;
    ey[j] = y.tracked;
    ez[j] = z.tracked;
  }
  auto row = [&](const Tracked(&e)[3]) {
    return Sum(k, Sum(k, Product(k, Same(c), e[0]), Product(k, Same(c), e[1])),
               Product(k, Same(c), e[2]));
  };
  const Tracked x = row(ex), y = row(ey), z = row(ez);
  const Tracked depth = Sum(k, Same(kViewDistance), z);
  const Tracked shrink = Quotient(k, Same(kViewDistance), depth, least);
  return {z, Product(k, x, shrink), Product(k, y, shrink)};
}

}  // namespace

QuickProjection PrepareQuickProjection(const ObservingState& state, double coordinateBound,
                                       double boundScale) {
  return PrepareQuickProjection(state, RotationMatrix(state), coordinateBound, boundScale);
}

QuickProjection PrepareQuickProjection(const ObservingState& state, const SkyMatrix& m,
                                       double coordinateBound, double boundScale) {
  QuickProjection q;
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

  q.coordinateBound = coordinateBound;
  // In front the divisor 5000 - z exceeds 5000; on either side it exceeds
  // 5000 less the largest |z| either path can give, less 1 for the rounding
  // of the subtraction itself.
  const Outputs real48 = ExactPath(q, coordinateBound, kViewDistance);
  const Outputs quick = QuickPath(q, coordinateBound, kViewDistance);
  const double largestDepth = std::max(real48.depth.magnitude + real48.depth.error,
                                       quick.depth.magnitude + quick.depth.error);
  const double leastAnySide = kViewDistance - largestDepth - 1;
  const Outputs real48AnySide = ExactPath(q, coordinateBound, leastAnySide);
  const Outputs quickAnySide = QuickPath(q, coordinateBound, leastAnySide);
  // Doubled for the rounding of this arithmetic itself.
  constexpr double kBoundsOwnRounding = 2.0;
  const double scale = kBoundsOwnRounding * boundScale;
  q.depthBound = scale * (real48.depth.error + quick.depth.error);
  q.xBound = scale * (real48.x.error + quick.x.error);
  q.yBound = scale * (real48.y.error + quick.y.error);
  q.xBoundAnySide = scale * (real48AnySide.x.error + quickAnySide.x.error);
  q.yBoundAnySide = scale * (real48AnySide.y.error + quickAnySide.y.error);

  // Far from any magnitude where a Real48 could overflow or Round saturate.
  constexpr double kLargestMagnitude = 0x1p30;
  const double largest =
      std::max({real48AnySide.depth.magnitude, real48AnySide.x.magnitude, real48AnySide.y.magnitude,
                q.depthBound, q.xBoundAnySide, q.yBoundAnySide});
  q.usable = std::isfinite(largest) && largest < kLargestMagnitude && leastAnySide > 1;
  return q;
}

namespace {

// Four lanes of doubles and their comparisons (GCC's and Clang's vector
// types: SSE2 instructions two lanes at a time, AVX2 four where the
// processor has it, plain instructions where it has neither). WebAssembly's
// SIMD has two lanes of doubles: there a vector is one of its registers,
// with no halves to split and join.
#if defined(__wasm_simd128__)
constexpr int kLanes = 2;
#else
constexpr int kLanes = 4;
#endif
typedef double Doubles __attribute__((vector_size(kLanes * sizeof(double))));
// What a comparison of lanes gives: all bits set where it holds.
using Masks = decltype(Doubles{} < Doubles{});

// The lanes never cross a call between files (every helper is inlined
// here), so the ABI of 32-byte vectors that GCC warns of plays no part.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wpsabi"
#endif
#define VD_LANES_INLINE inline __attribute__((always_inline))

// The lanes' bits as the other type (a cast between vector types of one
// size keeps the bits; std::bit_cast of them trips GCC 12's checks of
// undefined behaviour).
VD_LANES_INLINE Masks BitsOf(Doubles v) {
  return (Masks)v;  // NOLINT(readability/casting)
}
VD_LANES_INLINE Doubles DoublesOf(Masks m) {
  return (Doubles)m;  // NOLINT(readability/casting)
}
VD_LANES_INLINE Doubles Splat(double v) {
  Doubles lanes;
  for (int k = 0; k < kLanes; ++k) lanes[k] = v;
  return lanes;
}
VD_LANES_INLINE Doubles Select(Masks m, Doubles a, Doubles b) {
  return DoublesOf((m & BitsOf(a)) | (~m & BitsOf(b)));
}
VD_LANES_INLINE Doubles Magnitude(Doubles v) {
  return DoublesOf(BitsOf(v) & (Masks{} + INT64_MAX));
}
VD_LANES_INLINE Doubles Load(const Real48* slots) {
  static_assert(sizeof(Real48) == sizeof(double));
  Doubles v;
  std::memcpy(&v, slots, sizeof v);
  return v;
}

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define VD_LANES_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define VD_LANES_CLONES
#endif

VD_LANES_CLONES
int ProjectLanes(const QuickProjection& q, const Real48* x0, const Real48* y0, const Real48* z0,
                 int count, PackedStar* out) {
  const Doubles half = Splat(0.5), zero = Splat(0.0);
  // Adding 1.5 * 2^52 rounds a double below 2^51 in magnitude to the
  // nearest whole number, whose low 32 bits the sum's own bits hold.
  const Doubles wholeShift = Splat(0x1.8p52);
  // The picture's constants in lanes, once: the stores of the results could
  // alias `q` for all the compiler knows, which would have it load them
  // again for every star.
  const Doubles c = Splat(q.coordinateBound);
  const Doubles qz0 = Splat(q.qz[0]), qz1 = Splat(q.qz[1]), qz2 = Splat(q.qz[2]);
  const Doubles qx0 = Splat(q.qx[0]), qx1 = Splat(q.qx[1]), qx2 = Splat(q.qx[2]);
  const Doubles qy0 = Splat(q.qy[0]), qy1 = Splat(q.qy[1]), qy2 = Splat(q.qy[2]);
  const Doubles depthBound = Splat(q.depthBound), lessDepthBound = Splat(-q.depthBound);
  const Doubles xBound = Splat(q.xBound), yBound = Splat(q.yBound);
  const Doubles viewDistance = Splat(5000.0);
  const Masks centreX = Masks{} + q.centreX, centreY = Masks{} + q.centreY;
  int i = 0;
  for (; i + kLanes <= count; i += kLanes) {
    const Doubles x = Load(x0 + i), y = Load(y0 + i), z = Load(z0 + i);
    const Masks inside = (Magnitude(x) <= c) & (Magnitude(y) <= c) & (Magnitude(z) <= c);
    const Doubles depth = (x * qz0 + y * qz1) + z * qz2;
    const Doubles viewX = (x * qx0 + y * qx1) + z * qx2;
    const Doubles viewY = (x * qy0 + y * qy1) + z * qy2;
    const Masks behind = inside & (depth > depthBound);
    const Masks front = inside & (depth < lessDepthBound);
    const Doubles shrink = viewDistance / (viewDistance - depth);
    // Lanes not known in front are set to 0.
    const Doubles px = Select(front, viewX * shrink, zero);
    const Doubles py = Select(front, viewY * shrink, zero);
    // The nearest whole numbers nx, ny and the distances d = p - n (both
    // exact); the distance to the nearest half-integer, 1/2 - |d|, is exact
    // wherever it comes near the bound (|d| near 1/2).
    const Doubles shiftedX = px + wholeShift, shiftedY = py + wholeShift;
    const Doubles dx = px - (shiftedX - wholeShift), dy = py - (shiftedY - wholeShift);
    const Masks decided =
        front & ((half - Magnitude(dx)) > xBound) & ((half - Magnitude(dy)) > yBound);
    const Masks verdict = 2 + decided + behind + behind;
    const Masks sx = (BitsOf(shiftedX) + centreX) & 0xFFFF;
    const Masks sy = (BitsOf(shiftedY) + centreY) & 0xFFFF;
    const Masks packed = (sx << 16) | (sy << 32) | (verdict << 48);
    std::memcpy(out + i, &packed, sizeof packed);
  }
  return i;
}

}  // namespace

void ProjectStarsQuickly(const QuickProjection& q, const Real48* x0, const Real48* y0,
                         const Real48* z0, int count, PackedStar* out) {
  int i = ProjectLanes(q, x0, y0, z0, count, out);
  for (; i < count; ++i) {
    int16_t x = 0, y = 0;
    const QuickVerdict verdict =
        ProjectQuickly(q, x0[i].ToDouble(), y0[i].ToDouble(), z0[i].ToDouble(), x, y);
    out[i] = PackStar(x, y, verdict);
  }
}
