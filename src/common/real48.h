// Real48: the six-byte binary real of every computation and of the
// configuration file.
//
// Layout of the stored form (six bytes):
//   byte 0     biased exponent e (bias 129); e = 0 means 0 whatever the rest holds
//   bytes 1-4  fraction bits 0-31, least significant byte first
//   byte 5     bits 0-6 fraction bits 32-38, bit 7 the sign (1 = negative)
// value = (-1)^sign * (1 + f / 2^39) * 2^(e - 129)
//
// In memory a Real48 keeps a double that always holds exactly a value of
// the format (40 significant bits, exponent 2^-128 .. 2^126). Every
// operation is computed so that its result is the format's value nearest
// to the exact result, ties to even; a result whose magnitude is below the
// smallest normal, 2^-128, becomes 0.
//
// Overflow and invalid operations stop the program as the platform's run
// time does, with a ProgramStop (common/program_stop.h):
//   205 "Floating point overflow"           a result beyond +-1.7e38
//   200 "Division by zero"                  x / 0
//   207 "Invalid floating point operation"  Sqrt of a negative, Ln of x <= 0
// Conversions to integers (Trunc, Round) never have undefined behaviour:
// results outside the 32-bit range saturate at INT32_MIN / INT32_MAX.
#pragma once

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

class Real48 {
 public:
  constexpr Real48() : v_(0.0) {}
  // Rounds the double to the nearest Real48 (may stop with error 205).
  Real48(double d);  // NOLINT(google-explicit-constructor): reals mix freely
  // Every 32-bit integer is a Real48 exactly: at most 31 significant bits
  // of the format's 40, so no rounding is needed.
  constexpr Real48(int i) : v_(static_cast<double>(i)) {}  // NOLINT

  // The exact value as a double (every Real48 is a double).
  constexpr double ToDouble() const { return v_; }

  // Builds from a double that is already a Real48 value; used by constant
  // folding where the rounding was done at compile time.
  static constexpr Real48 FromExact(double exact) {
    Real48 r;
    r.v_ = exact;
    return r;
  }

  constexpr Real48 operator-() const { return FromExact(-v_); }
  Real48& operator+=(Real48 b) { return *this = *this + b; }
  Real48& operator-=(Real48 b) { return *this = *this - b; }
  Real48& operator*=(Real48 b) { return *this = *this * b; }
  Real48& operator/=(Real48 b) { return *this = *this / b; }

  friend Real48 operator+(Real48 a, Real48 b);
  friend Real48 operator-(Real48 a, Real48 b);
  friend Real48 operator*(Real48 a, Real48 b);
  friend Real48 operator/(Real48 a, Real48 b);

  friend constexpr bool operator==(Real48 a, Real48 b) { return a.v_ == b.v_; }
  friend constexpr auto operator<=>(Real48 a, Real48 b) { return a.v_ <=> b.v_; }

 private:
  double v_;
};

// --- Arithmetic --------------------------------------------------------------
//
// The operators are inline: the double result of an operation on two
// Real48 values is rounded to 40 bits with a few integer instructions. Only
// a double that lies exactly half-way between two Real48 values, or whose
// exponent is at the edge of the format's range, takes the careful path,
// which also looks at the exact error of the double operation.

namespace real48_detail {
double AddCarefully(double a, double b);
double MultiplyCarefully(double a, double b);
double DivideCarefully(double a, double b);

// The quick rounding of a double to a Real48: the trick of all the fast
// arithmetic (the operators below, the two-lane operations of the engine
// and its sines and cosines).
//
// A double keeps 52 fraction bits and a Real48 39: a Real48 is a double
// whose kDroppedBitCount lowest bits are 0. Adding kHalfUnit, half a unit
// of the last kept bit, to the bit pattern and clearing those bits rounds
// the magnitude to the nearest Real48, halves away from zero; a carry out
// of the fraction steps the exponent, which is again the right result.
// Only a double whose dropped bits are exactly kHalfUnit lies half-way
// between two Real48 values, and needs a rule of its own. A magnitude in
// [kQuickSmallest, kQuickLimit) rounds to a Real48 without a range check;
// outside it the careful path looks for underflow and overflow.
constexpr int kDroppedBitCount = 52 - 39;                                 // 13
constexpr uint64_t kDroppedBits = (uint64_t{1} << kDroppedBitCount) - 1;  // 0x1FFF
constexpr uint64_t kKeptBits = ~kDroppedBits;
constexpr uint64_t kLastKeptBit = uint64_t{1} << kDroppedBitCount;  // 0x2000
constexpr uint64_t kHalfUnit = kLastKeptBit >> 1;                   // 0x1000
// The smallest normal Real48; and a limit whose magnitudes below round to
// at most 2^126, well below the largest Real48.
constexpr double kQuickSmallest = 0x1p-128;
constexpr double kQuickLimit = 0x1p126;

// The bits of a double rounded to the nearest Real48, halves away from zero.
constexpr uint64_t RoundBitsHalfUp(uint64_t bits) {
  return (bits + kHalfUnit) & kKeptBits;
}
// True when the double lies exactly half-way between two Real48 values:
// adding kHalfUnit leaves the dropped bits 0. (Written with the addition
// of RoundBitsHalfUp, so that the two share it.)
constexpr bool LiesHalfway(uint64_t bits) {
  return ((bits + kHalfUnit) & kDroppedBits) == 0;
}
// True when the double lies within `guard` units of its last bit of a
// point half-way between two Real48 values.
constexpr bool LiesNearHalfway(uint64_t bits, uint64_t guard) {
  return (bits & kDroppedBits) - (kHalfUnit - guard) <= 2 * guard;
}

// Biased double exponents of kQuickSmallest and of the largest binade below
// kQuickLimit.
constexpr uint64_t kQuickExponentLow = 1023 - 128;
constexpr uint64_t kQuickExponentHigh = 1023 + 125;
// True when the magnitude lies in [kQuickSmallest, kQuickLimit): doubling
// the bits drops the sign and leaves the exponent above bit 53.
constexpr bool InQuickRange(uint64_t bits) {
  constexpr uint64_t kLow = kQuickExponentLow << 53;
  constexpr uint64_t kSpan = (kQuickExponentHigh - kQuickExponentLow + 1) << 53;
  return (bits << 1) - kLow < kSpan;
}

// Rounds `nearest`, the double nearest to an exact result, to 40
// significant bits. Where `nearest` lies exactly half-way between two
// Real48 values, `errorSign()` (the sign of exact - nearest, computed only
// then) decides; a true tie goes to even. False at the edges of the range,
// which the careful path handles.
template <typename ErrorSign>
inline bool RoundQuickly(double nearest, double& rounded, ErrorSign errorSign) {
  const uint64_t bits = std::bit_cast<uint64_t>(nearest);
  if (!InQuickRange(bits)) return false;
  if (LiesHalfway(bits)) [[unlikely]] {
    const int e = errorSign();
    const uint64_t away =
        e == 0 ? (bits >> kDroppedBitCount) & 1 : uint64_t{(e > 0) == (nearest > 0)};
    rounded = std::bit_cast<double>((bits & kKeptBits) + (away << kDroppedBitCount));
    return true;
  }
  rounded = std::bit_cast<double>(RoundBitsHalfUp(bits));
  return true;
}

// Rounds `approx`, a double within a few units of its last bit of some
// exact value, to the Real48 nearest to that exact value: true when
// `approx` lies more than `guard` units of its last bit away from every
// point half-way between two Real48 values (so that the exact value rounds
// the same way) and inside the quick exponent range. False otherwise; the
// caller then computes the value more carefully.
inline bool RoundClearOfHalfway(double approx, uint64_t guard, double& rounded) {
  const uint64_t bits = std::bit_cast<uint64_t>(approx);
  if (!InQuickRange(bits) || LiesNearHalfway(bits, guard)) return false;
  rounded = std::bit_cast<double>(RoundBitsHalfUp(bits));
  return true;
}

inline int SignOf(double e) {
  return (e > 0) - (e < 0);
}

// Error-free transformations: the exact error of a double sum (Knuth) and
// product (Dekker, with Veltkamp's split).
inline double SumError(double a, double b, double s) {
  const double bb = s - a;
  return (a - (s - bb)) + (b - bb);
}
inline void Split(double a, double& hi, double& lo) {
  const double c = 134217729.0 * a;  // 2^27 + 1
  hi = c - (c - a);
  lo = a - hi;
}
inline double ProductError(double a, double b, double p) {
  double ah, al, bh, bl;
  Split(a, ah, al);
  Split(b, bh, bl);
  return ((ah * bh - p) + ah * bl + al * bh) + al * bl;
}
}  // namespace real48_detail

inline Real48 operator+(Real48 a, Real48 b) {
  using namespace real48_detail;
  double r = 0;  // set whenever RoundQuickly succeeds
  const double s = a.v_ + b.v_;
  if (RoundQuickly(s, r, [&] { return SignOf(SumError(a.v_, b.v_, s)); }))
    return Real48::FromExact(r);
  return Real48::FromExact(AddCarefully(a.v_, b.v_));
}
inline Real48 operator-(Real48 a, Real48 b) {
  return a + (-b);
}
inline Real48 operator*(Real48 a, Real48 b) {
  using namespace real48_detail;
  double r = 0;  // set whenever RoundQuickly succeeds
  const double p = a.v_ * b.v_;
  if (RoundQuickly(p, r, [&] { return SignOf(ProductError(a.v_, b.v_, p)); }))
    return Real48::FromExact(r);
  return Real48::FromExact(MultiplyCarefully(a.v_, b.v_));
}
inline Real48 operator/(Real48 a, Real48 b) {
  using namespace real48_detail;
  double r = 0;  // set whenever RoundQuickly succeeds
  if (b.v_ != 0) {
    const double q = a.v_ / b.v_;
    // exact - q has the sign of (a - q b) / b.
    auto errorSign = [&] {
      const double p = q * b.v_;
      return SignOf((a.v_ - p) - ProductError(q, b.v_, p)) * SignOf(b.v_);
    };
    if (RoundQuickly(q, r, errorSign)) return Real48::FromExact(r);
  }
  return Real48::FromExact(DivideCarefully(a.v_, b.v_));
}

// --- Constants -------------------------------------------------------------

namespace real48_detail {
// Nearest Real48 to a long double (64-bit significand), at compile time.
constexpr double RoundLongDouble(long double x) {
  if (x == 0) return 0.0;
  bool negative = x < 0;
  if (negative) x = -x;
  int exponent = 0;                // x = m * 2^exponent with m in [2^39, 2^40)
  while (x >= 1099511627776.0L) {  // 2^40
    x /= 2;
    ++exponent;
  }
  while (x < 549755813888.0L) {  // 2^39
    x *= 2;
    --exponent;
  }
  unsigned long long m = static_cast<unsigned long long>(x);
  long double rest = x - static_cast<long double>(m);
  if (rest > 0.5L || (rest == 0.5L && (m & 1))) ++m;
  double r = static_cast<double>(m);
  for (; exponent > 0; --exponent) r *= 2;
  for (; exponent < 0; ++exponent) r /= 2;
  if (r < 2.938735877055718769921841343055614194546663891930218803771879265696043148636817932e-39)
    return 0.0;  // below 2^-128
  return negative ? -r : r;
}
}  // namespace real48_detail

// 0.85_r is the Real48 nearest to 0.85, folded at compile time, always:
// where long double is a software type, a literal rounded at run time
// would cost more than the arithmetic it takes part in.
consteval Real48 operator""_r(long double x) {
  return Real48::FromExact(real48_detail::RoundLongDouble(x));
}
consteval Real48 operator""_r(unsigned long long x) {
  return Real48::FromExact(real48_detail::RoundLongDouble(static_cast<long double>(x)));
}

// --- Stored form -----------------------------------------------------------

std::array<uint8_t, 6> EncodeReal48(Real48 x);
Real48 DecodeReal48(const uint8_t bytes[6]);

// --- Functions of the platform ----------------------------------------------

inline Real48 Abs(Real48 x) {
  return Real48::FromExact(std::fabs(x.ToDouble()));
}
Real48 Sqr(Real48 x);
Real48 Sqrt(Real48 x);    // stops with 207 for x < 0
Real48 Sin(Real48 x);     // radians
Real48 Cos(Real48 x);     // radians
Real48 ArcTan(Real48 x);  // radians, -pi/2 .. pi/2
Real48 Exp(Real48 x);
Real48 Ln(Real48 x);  // stops with 207 for x <= 0
// Sin(x) and Cos(x) at once, the same two values, from one argument
// reduction: the library's sincos is within one unit of the last bit in
// both, as its sin and cos are, and each is rounded as they are (the
// double where it lies more than 8 units clear of a half-way point between
// two Real48 values, where its rounding is the exact value's; the long
// double function's otherwise).
void SinCos(Real48 x, Real48& sine, Real48& cosine);

// Integer part as a real (toward zero) and the rest: Int(-2.5) = -2, Frac(-2.5) = -0.5.
// Trunc: toward zero; Round: to nearest with halves away from zero; both
// saturate at INT32_MIN / INT32_MAX.
//
// Inline, without the library's rounding functions: a Real48 of 2^39 or
// more is a whole number already, and any smaller one converts to a 64-bit
// integer and back exactly. Round adds ±0.5 first, which is exact for a
// 40-bit value below 2^31 (or, below 0.5, stays below 1).
inline Real48 Int(Real48 x) {
  const double v = x.ToDouble();
  if (!(v < 0x1p39 && v > -0x1p39)) return x;
  return Real48::FromExact(std::copysign(static_cast<double>(static_cast<int64_t>(v)), v));
}
inline Real48 Frac(Real48 x) {
  return x - Int(x);
}
inline int32_t Trunc(Real48 x) {
  const double v = x.ToDouble();
  if (v >= 2147483647.0) return INT32_MAX;
  if (v <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(v);
}
inline int32_t Round(Real48 x) {
  const double v = x.ToDouble();
  if (v >= 2147483646.5) return INT32_MAX;
  if (v <= -2147483647.5) return INT32_MIN;
  return static_cast<int32_t>(v + std::copysign(0.5, v));
}

// --- Decimal text -------------------------------------------------------------

// The whole text must be: optional sign, digits, optional "." and digits,
// optional e/E with optional sign and digits; no blanks. Gives the nearest
// Real48. Returns false (and leaves out alone) for anything else, or for a
// value beyond the format's range.
bool ParseReal48(const char* text, Real48& out);
// Optional sign and digits, -32768 .. 32767: the whole text (up to its
// NUL, or the whole view; a NUL in a view is a character like any other).
bool ParseInt16(const char* text, int16_t& out);
bool ParseInt16(std::string_view text, int16_t& out);

// Fixed notation with `decimals` digits after the point (rounded, halves
// away from zero as the decimal digits of the value show them), padded with
// blanks on the left to `width`; a wider value is written whole.
// With decimals 0 there is no point.
//
// Up to 19 decimals and for magnitudes in [2^-75, 2^64) the digits come
// from integers, exactly: |x| = m × 2^-k with m the double's 53-bit
// significand and k <= 127 (k <= 0 for whole numbers of 2^53 and more,
// which have no rest), so m × 10^decimals < 2^53 × 10^19 < 2^117 fits
// 128 bits, its whole part q = floor(m × 10^decimals / 2^k) and rest
// r = m × 10^decimals - q × 2^k are exact, and the expansion's digit after
// the last one kept is 5 or more exactly when r / 2^k >= 1/2, 2r >= 2^k:
// then q + 1, else q, gives the kept digits, as the expansion does.
std::string FormatReal48(Real48 x, int width, int decimals);
// The same through the C library's exact decimal expansion of the value,
// digit by digit: what FormatReal48 gives beyond the range of its integer
// arithmetic, and the reference it is tested against.
std::string FormatReal48ByExpansion(Real48 x, int width, int decimals);
// An integer padded on the left to width (0 = no padding).
std::string FormatInt(long long value, int width = 0);
