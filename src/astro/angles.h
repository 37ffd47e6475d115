// Angle helpers of the engine. π is 3.14159 throughout the engine, so a
// "full turn" below is 2 × 3.14159 = 6.28318 radians.
#pragma once

#include "astro/sine_cosine.h"
#include "common/real48.h"

// The engine's π.
constexpr Real48 kEnginePi = 3.14159_r;
// Its double and its half, exact in Real48: the same values as 2_r *
// kEnginePi and kEnginePi / 2_r, without an operation at run time.
constexpr Real48 kEngineTurn = Real48::FromExact(2 * kEnginePi.ToDouble());
constexpr Real48 kEngineHalfPi = Real48::FromExact(kEnginePi.ToDouble() / 2);

// Brings an angle in radians into 0 ≤ x ≤ 2π, in place: one turn is taken
// off an angle of a full turn or more, then further turns while it is still
// above a full turn; turns are added while it is negative. An input of
// exactly one turn gives 0.
void ReduceAngle(Real48& x);

// Direction of the plane vector (x, y) in radians, 0 .. 2π. x = 0 gives
// π/2 for y ≥ 0 and 3π/2 for y < 0 without dividing.
Real48 VectorAngle(Real48 y, Real48 x);

// arctan(s / √(1 − s²)), -π/2 .. π/2. For |s| ≥ 1 (a point on a pole, or a
// rounding just past it) the result is ±π/2 instead of a division by zero.
Real48 ArcSin(Real48 s);

// 0 .. π: arctan(√(1 − x²) / x) for x > 0, the same plus π for x < 0, π/2
// for x = 0. |x| > 1 is outside the domain; it is clamped to ±1.
Real48 ArcCos(Real48 x);

// sin x / cos x; e^20 (about 4.85e8) when cos x is exactly 0.
Real48 GuardedTan(Real48 x);
// The same from a sine and cosine already at hand.
Real48 GuardedTan(SineCosine x);
