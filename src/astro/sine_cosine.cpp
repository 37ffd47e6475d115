#include "astro/sine_cosine.h"

namespace sine_cosine_detail {

namespace {

// The Real48 nearest to the exact value whose double approximation is
// `approx`, when that is certain; false otherwise.
bool RoundSafely(double approx, Real48& out) {
  double rounded;
  if (!real48_detail::RoundClearOfHalfway(approx, kGuard, rounded)) return false;
  out = Real48::FromExact(rounded);
  return true;
}

}  // namespace

SineCosine SinCosCarefully(Real48 x, double sine, double cosine) {
  const double a = x.ToDouble();
  if (a == 0) return {0_r, 1_r};
  if (!(std::fabs(a) < kFastLimit)) return {Sin(x), Cos(x)};
  SineCosine out;
  if (!RoundSafely(sine, out.sine)) out.sine = Sin(x);
  if (!RoundSafely(cosine, out.cosine)) out.cosine = Cos(x);
  return out;
}

}  // namespace sine_cosine_detail
