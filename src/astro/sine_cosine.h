// Sine and cosine of one angle together: the same Real48 values as Sin and
// Cos, in a fraction of their time.
//
// The engine needs the sine and the cosine of some eighty angles per
// computation. Each pair is formed in double precision from a table of the
// sines and cosines of whole steps of π/128 and short Taylor series for
// the rest (at most half a step), then rounded to Real48 once, as Sin and
// Cos round their own extended-precision results. Where the double result
// lies too close to a point half-way between two Real48 values for that
// rounding to be certain, Sin or Cos gives the value.
//
// The common case is inline, so that the sines and cosines of several
// bodies overlap in the processor; the rest is in sine_cosine.cpp.
#pragma once

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

#include "astro/real48_pair.h"
#include "common/real48.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

struct SineCosine {
  Real48 sine;
  Real48 cosine;
};

namespace sine_cosine_detail {

// Steps of π/128 (the true π: the table holds the functions of exactly
// these angles), 256 to the turn.
constexpr int kStepsPerTurn = 256;
constexpr double kStepsPerRadian = 0x1.45f306dc9c883p+5;  // 128 / π
// π/128 in three parts: the first two have 36 significant bits, so n times
// either is exact for |n| < 2^17; the third carries the rest to 125 bits.
constexpr double kStep1 = 0x1.921fb5444p-6;
constexpr double kStep2 = 0x1.68c234c4cp-45;
constexpr double kStep3 = 0x1.98a2e03707345p-83;
// Below this size (in radians) the step number stays under 2^16.
constexpr double kFastLimit = 1024.0;
// Adding and subtracting 1.5 × 2^52 rounds a double to the nearest integer.
constexpr double kShifter = 0x1.8p52;

// Taylor coefficients of sin r − r (over r³) and cos r − 1 (over r²); for
// |r| ≤ π/256 the first neglected terms are below 2e-20 of the result.
constexpr double kS1 = -1.0 / 6, kS2 = 1.0 / 120, kS3 = -1.0 / 5040;
constexpr double kC1 = -1.0 / 2, kC2 = 1.0 / 24, kC3 = -1.0 / 720;

// The double result lies within a few units of its last bit of the exact
// function value (about 2 at most, see SinCos). Rounded to the 40 bits of a
// Real48 it gives the same value as Sin and Cos unless it lies within this
// many units of a point half-way between two Real48 values; then the
// platform function decides.
constexpr uint64_t kGuard = 8;

struct alignas(16) Entry {
  double sine;
  double cosine;
};

// sin and cos of θ ≤ π/2 by their Taylor series in extended precision, at
// compile time; far more terms than the double needs.
constexpr long double SeriesSine(long double theta, bool cosine) {
  long double term = cosine ? 1.0L : theta, sum = term;
  for (int n = cosine ? 2 : 3; n < 60; n += 2) {
    term = -term * theta * theta / (n * (n - 1));
    sum += term;
  }
  return sum;
}

// sin and cos of n × π/128, n = 0 … 255, to double precision; the zeros
// and ones are exact, so near a multiple of π/2 the result is the short
// series of the small rest alone, with its full relative precision.
constexpr std::array<Entry, kStepsPerTurn> MakeTable() {
  std::array<Entry, kStepsPerTurn> entries{};
  const long double pi = 3.141592653589793238462643383279502884L;
  for (int k = 0; k < 64; ++k) {
    const long double angle = pi * k / 128;
    const double s = k == 0 ? 0.0 : static_cast<double>(SeriesSine(angle, false));
    const double c = k == 0 ? 1.0 : static_cast<double>(SeriesSine(angle, true));
    entries[k] = {s, c};          // first quadrant
    entries[k + 64] = {c, -s};    // + π/2
    entries[k + 128] = {-s, -c};  // + π
    entries[k + 192] = {-c, s};   // + 3π/2
  }
  return entries;
}
inline constexpr std::array<Entry, kStepsPerTurn> kTable = MakeTable();

// The uncommon cases: 0, angles beyond kFastLimit, and results near a
// half-way point or outside the quick range (`sine` and `cosine` are the
// double results, ignored for the first two).
SineCosine SinCosCarefully(Real48 x, double sine, double cosine);

}  // namespace sine_cosine_detail

// x in radians, any value: {Sin(x), Cos(x)}.
//
// Error of the double results: the reduced angle r is exact to about one
// unit of its last bit (the first step is exact, π/128 is carried to 125
// bits); the table entries are within half a unit; the short series add
// under one unit of r; and because x lies within half a step of its table
// angle, the result is never smaller than half the larger table entry it is
// built from, away from the exact zeros. Together about 2 units (2.1 the
// largest seen over millions of angles).
inline SineCosine SinCos(Real48 x) {
  using namespace sine_cosine_detail;
  const double a = x.ToDouble();
  if (a == 0 || !(std::fabs(a) < kFastLimit)) [[unlikely]]
    return SinCosCarefully(x, 0, 0);
  const double steps = (a * kStepsPerRadian + kShifter) - kShifter;
  const int n = static_cast<int>(steps);
  const double r = ((a - steps * kStep1) - steps * kStep2) - steps * kStep3;
  const double z = r * r;
  const Entry& e = kTable[n & (kStepsPerTurn - 1)];
#if defined(__SSE2__)
  // The sine's lane and the cosine's lane side by side.
  const __m128d z2 = _mm_set1_pd(z);
  __m128d series = _mm_add_pd(_mm_set_pd(kC2, kS2), _mm_mul_pd(z2, _mm_set_pd(kC3, kS3)));
  series = _mm_add_pd(_mm_set_pd(kC1, kS1), _mm_mul_pd(z2, series));
  const __m128d rest = _mm_mul_pd(_mm_set_pd(z, r * z), series);  // (sin r − r, cos r − 1)
  const double sinR = r + _mm_cvtsd_f64(rest);
  const __m128d sc = _mm_load_pd(&e.sine);                                          // (S, C)
  const __m128d cs = _mm_xor_pd(_mm_shuffle_pd(sc, sc, 1), _mm_set_pd(-0.0, 0.0));  // (C, −S)
  const __m128d both = _mm_add_pd(sc, _mm_add_pd(_mm_mul_pd(sc, _mm_unpackhi_pd(rest, rest)),
                                                 _mm_mul_pd(cs, _mm_set1_pd(sinR))));
  // Both lanes rounded at once where both lie clear of a half-way point and
  // in the quick range; otherwise lane by lane.
  __m128d rounded;
  if (!real48_detail::RoundPairClearOfHalfway<kGuard>(both, rounded)) [[unlikely]]
    return SinCosCarefully(x, _mm_cvtsd_f64(both), _mm_cvtsd_f64(_mm_unpackhi_pd(both, both)));
  return {Real48::FromExact(_mm_cvtsd_f64(rounded)),
          Real48::FromExact(_mm_cvtsd_f64(_mm_unpackhi_pd(rounded, rounded)))};
#else
  const double sinR = r + r * z * (kS1 + z * (kS2 + z * kS3));
  const double cosRMinus1 = z * (kC1 + z * (kC2 + z * kC3));
  const double sine = e.sine + (e.sine * cosRMinus1 + e.cosine * sinR);
  const double cosine = e.cosine + (e.cosine * cosRMinus1 - e.sine * sinR);
  return SinCosCarefully(x, sine, cosine);
#endif
}
