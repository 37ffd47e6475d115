// Real48 arithmetic with one rounding per operation.
//
// Each operation first computes the double nearest to the exact result
// together with the sign of (exact - double). A double has 13 bits more
// than a Real48, so rounding that double to 40 bits gives the correctly
// rounded Real48 except where the double lies exactly half-way between two
// Real48 values; there the sign of the error decides (see RoundToReal48).
#include "common/real48.h"

#include <cmath>
#include <cstring>

#include "common/program_stop.h"

namespace {

constexpr double kSmallestNormal = 0x1p-128;
constexpr double kLargest = 0x1.fffffffffep126;  // (2 - 2^-39) * 2^126

const char* const kInvalidOperation = "Invalid floating point operation";
const char* const kOverflow = "Floating point overflow";

// Rounds `nearest` (a double within half a double ulp of the exact result)
// to 40 significant bits. `errorSign` is the sign of exact - nearest
// (0 when nearest is exact).
double RoundToReal48(double nearest, int errorSign) {
  if (!std::isfinite(nearest)) {
    if (std::isnan(nearest)) StopWithRuntimeError(kExitInvalidFloat, kInvalidOperation);
    StopWithRuntimeError(kExitFloatOverflow, kOverflow);
  }
  double magnitude = std::fabs(nearest);
  if (magnitude < kSmallestNormal * 0.5) return 0.0;  // also keeps denormals out
  uint64_t bits;
  std::memcpy(&bits, &nearest, sizeof bits);
  using namespace real48_detail;
  const uint64_t dropped = bits & kDroppedBits;  // the bits a Real48 does not keep
  bits &= kKeptBits;
  bool up;
  if (dropped != kHalfUnit) {
    up = dropped > kHalfUnit;
  } else if (errorSign != 0) {
    up = (errorSign > 0) == (nearest > 0);  // exact lies beyond the midpoint
  } else {
    up = (bits & kLastKeptBit) != 0;  // a true tie: to even
  }
  if (up) bits += kLastKeptBit;  // a carry into the exponent is the right result
  double r;
  std::memcpy(&r, &bits, sizeof r);
  if (std::fabs(r) > kLargest) StopWithRuntimeError(kExitFloatOverflow, kOverflow);
  if (std::fabs(r) < kSmallestNormal) return 0.0;
  return r;
}

using real48_detail::ProductError;
using real48_detail::SumError;
int Sign(double e) {
  return real48_detail::SignOf(e);
}

// Real48 operands are below 2^127, so their double products and sums stay
// finite and the error terms above are exact.
double Add(double a, double b) {
  double s = a + b;
  return RoundToReal48(s, Sign(SumError(a, b, s)));
}
double Multiply(double a, double b) {
  double p = a * b;
  if (p == 0 || !std::isfinite(p)) return RoundToReal48(p, 0);
  // Dekker's split needs headroom; scale large products down first.
  if (std::fabs(p) > 0x1p900 || std::fabs(p) < 0x1p-900) return RoundToReal48(p, 0);
  return RoundToReal48(p, Sign(ProductError(a, b, p)));
}
double Divide(double a, double b) {
  if (b == 0) StopWithRuntimeError(kExitDivisionByZero, "Division by zero");
  double q = a / b;
  if (q == 0 || !std::isfinite(q)) return RoundToReal48(q, 0);
  // exact quotient - q has the sign of (a - q*b) / b.
  double p = q * b;
  double remainder = (a - p) - ProductError(q, b, p);
  return RoundToReal48(q, Sign(remainder) * Sign(b));
}

// Transcendental results come from long double (64 bits); the sign of the
// long double's excess over the double decides the midpoint case.
double FromLong(long double x) {
  double d = static_cast<double>(x);
  long double e = x - static_cast<long double>(d);
  return RoundToReal48(d, (e > 0) - (e < 0));
}

// The double sine, cosine and arctangent are within one unit of their last
// bit; where such a value lies clear of a Real48 half-way point it rounds
// like the exact value, and the much slower extended-precision function is
// needed only near one. (In the browser long double is a software type of
// 128 bits, and the sines and cosines of the projection's set-up and the
// symbols would otherwise take a tenth of a sky picture.)
template <typename Quick, typename Extended>
double RoundTranscendental(double x, Quick quick, Extended extended) {
  double rounded;
  if (real48_detail::RoundClearOfHalfway(quick(x), 8, rounded)) return rounded;
  return FromLong(extended(x));
}

}  // namespace

Real48::Real48(double d) : v_(RoundToReal48(d, 0)) {}

double real48_detail::AddCarefully(double a, double b) {
  return Add(a, b);
}
double real48_detail::MultiplyCarefully(double a, double b) {
  return Multiply(a, b);
}
double real48_detail::DivideCarefully(double a, double b) {
  return Divide(a, b);
}

std::array<uint8_t, 6> EncodeReal48(Real48 x) {
  std::array<uint8_t, 6> out{};
  double v = x.ToDouble();
  if (v == 0) return out;
  int exp2;
  double m = std::frexp(std::fabs(v), &exp2);  // v = m * 2^exp2, m in [0.5, 1)
  // value = (1 + f/2^39) * 2^(e-129)  =>  e = exp2 - 1 + 129
  uint64_t significand = static_cast<uint64_t>(std::ldexp(m, 40));  // 2^39 .. 2^40-1
  uint64_t f = significand - (uint64_t{1} << 39);
  out[0] = static_cast<uint8_t>(exp2 + 128);
  for (int i = 0; i < 4; ++i) out[1 + i] = static_cast<uint8_t>(f >> (8 * i));
  out[5] = static_cast<uint8_t>((f >> 32) & 0x7F) | (v < 0 ? 0x80 : 0);
  return out;
}

Real48 DecodeReal48(const uint8_t bytes[6]) {
  if (bytes[0] == 0) return Real48();
  uint64_t f = 0;
  for (int i = 0; i < 4; ++i) f |= uint64_t{bytes[1 + i]} << (8 * i);
  f |= uint64_t{bytes[5] & 0x7Fu} << 32;
  double v = std::ldexp(static_cast<double>(f + (uint64_t{1} << 39)), bytes[0] - 129 - 39);
  return Real48::FromExact((bytes[5] & 0x80) ? -v : v);
}

Real48 Sqr(Real48 x) {
  return x * x;
}

Real48 Sqrt(Real48 x) {
  double a = x.ToDouble();
  if (a < 0) StopWithRuntimeError(kExitInvalidFloat, kInvalidOperation);
  if (a == 0) return Real48();
  double s = std::sqrt(a);
  // The double root is correctly rounded: clear of a Real48 half-way point
  // it rounds like the exact root, and only near one is its error needed.
  if (double quick; real48_detail::RoundClearOfHalfway(s, 1, quick))
    return Real48::FromExact(quick);
  double p = s * s;
  double excess = (a - p) - ProductError(s, s, p);  // a - s*s, exact
  return Real48::FromExact(RoundToReal48(s, Sign(excess)));
}

Real48 Sin(Real48 x) {
  return Real48::FromExact(RoundTranscendental(
      x.ToDouble(), [](double v) { return std::sin(v); }, [](long double v) { return sinl(v); }));
}
Real48 Cos(Real48 x) {
  return Real48::FromExact(RoundTranscendental(
      x.ToDouble(), [](double v) { return std::cos(v); }, [](long double v) { return cosl(v); }));
}
void SinCos(Real48 x, Real48& sine, Real48& cosine) {
  // The library's sincos is within one unit of the last bit in both, as
  // its sin and cos are: clear of a half-way point either rounds like the
  // exact value, so both give the Real48 that Sin and Cos give.
  double s = 0, c = 0;
  sincos(x.ToDouble(), &s, &c);
  sine = Real48::FromExact(RoundTranscendental(
      x.ToDouble(), [s](double) { return s; }, [](long double v) { return sinl(v); }));
  cosine = Real48::FromExact(RoundTranscendental(
      x.ToDouble(), [c](double) { return c; }, [](long double v) { return cosl(v); }));
}
Real48 ArcTan(Real48 x) {
  return Real48::FromExact(RoundTranscendental(
      x.ToDouble(), [](double v) { return std::atan(v); }, [](long double v) { return atanl(v); }));
}

Real48 Exp(Real48 x) {
  if (x.ToDouble() > 88.1) StopWithRuntimeError(kExitFloatOverflow, kOverflow);
  return Real48::FromExact(FromLong(expl(x.ToDouble())));
}
Real48 Ln(Real48 x) {
  if (x.ToDouble() <= 0) StopWithRuntimeError(kExitInvalidFloat, kInvalidOperation);
  return Real48::FromExact(FromLong(logl(x.ToDouble())));
}
