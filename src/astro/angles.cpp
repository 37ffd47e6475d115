#include "astro/angles.h"

namespace {
// Beyond this size a single subtraction of a turn no longer changes a
// Real48, so whole turns are taken off in one step first.
constexpr Real48 kManyTurns = 1048576_r;
}  // namespace

void ReduceAngle(Real48& x) {
  if (x > kManyTurns || x < -kManyTurns) x = x - Int(x / kEngineTurn) * kEngineTurn;
  if (x >= kEngineTurn) {
    x = x - kEngineTurn;
    while (x > kEngineTurn) x = x - kEngineTurn;
  }
  while (x < 0_r) x = x + kEngineTurn;
}

Real48 VectorAngle(Real48 y, Real48 x) {
  if (x == 0_r) return y >= 0_r ? kEnginePi / 2_r : 3_r * kEnginePi / 2_r;
  Real48 a = ArcTan(y / x);
  if (x < 0_r) a = a + kEnginePi;
  ReduceAngle(a);
  return a;
}

Real48 ArcSin(Real48 s) {
  if (s >= 1_r) return kEnginePi / 2_r;
  if (s <= -1_r) return -(kEnginePi / 2_r);
  return ArcTan(s / Sqrt(1_r - s * s));
}

Real48 ArcCos(Real48 x) {
  if (x > 1_r) x = 1_r;
  if (x < -1_r) x = -1_r;
  if (x == 0_r) return kEnginePi / 2_r;
  Real48 a = ArcTan(Sqrt(1_r - x * x) / x);
  if (x < 0_r) a = a + kEnginePi;
  return a;
}

Real48 GuardedTan(Real48 x) {
  return GuardedTan(SinCos(x));
}

Real48 GuardedTan(SineCosine x) {
  static const Real48 kInfiniteTangent = Exp(20_r);
  if (x.cosine == 0_r) return kInfiniteTangent;
  return x.sine / x.cosine;
}
