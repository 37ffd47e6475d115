// Decimal text for Real48: the conversion of typed answers and the fixed
// number formats of the screens.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>

#include "common/real48.h"

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Checks sign, digits, optional fraction and exponent; the whole text.
bool IsRealSyntax(const char* p) {
  if (*p == '+' || *p == '-') ++p;
  if (!IsDigit(*p)) return false;
  while (IsDigit(*p)) ++p;
  if (*p == '.') {
    ++p;
    if (!IsDigit(*p)) return false;
    while (IsDigit(*p)) ++p;
  }
  if (*p == 'e' || *p == 'E') {
    ++p;
    if (*p == '+' || *p == '-') ++p;
    if (!IsDigit(*p)) return false;
    while (IsDigit(*p)) ++p;
  }
  return *p == '\0';
}

// A decimal number of valid syntax as 0.DIGITS × 10^exponent, without its
// sign, DIGITS without leading or trailing zeros ("" for zero).
struct DecimalDigits {
  std::string digits;
  long exponent = 0;
};

DecimalDigits DigitsOf(const char* p) {
  DecimalDigits d;
  if (*p == '+' || *p == '-') ++p;
  long pointAt = 0;  // digits before the decimal point, leading zeros dropped
  bool seenPoint = false;
  for (; IsDigit(*p) || *p == '.'; ++p) {
    if (*p == '.') {
      seenPoint = true;
      continue;
    }
    if (d.digits.empty() && *p == '0') {
      if (seenPoint) --pointAt;
      continue;
    }
    d.digits.push_back(*p);
    if (!seenPoint) ++pointAt;
  }
  long exponent = 0;
  if (*p == 'e' || *p == 'E') {
    exponent = std::strtol(p + 1, nullptr, 10);
  }
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  d.exponent = d.digits.empty() ? 0 : pointAt + exponent;
  return d;
}

// The sign of |a| - |b|.
int CompareMagnitudes(const DecimalDigits& a, const DecimalDigits& b) {
  if (a.digits.empty() || b.digits.empty()) {
    return static_cast<int>(!a.digits.empty()) - static_cast<int>(!b.digits.empty());
  }
  if (a.exponent != b.exponent) return a.exponent > b.exponent ? 1 : -1;
  const int c = a.digits.compare(b.digits);
  return (c > 0) - (c < 0);
}

// Enough decimals for the exact expansion of any double (at most 767
// significant digits).
constexpr int kExactDecimals = 780;

// The sign of |value of text| - |d|, exactly: a double's decimal expansion
// is finite, and the C library writes it exactly.
int CompareWithDouble(const char* text, double d) {
  char exact[kExactDecimals + 16];
  std::snprintf(exact, sizeof exact, "%.*e", kExactDecimals, std::fabs(d));
  return CompareMagnitudes(DigitsOf(text), DigitsOf(exact));
}

// A double whose bits beyond a Real48's 40 are exactly one half: it lies
// half-way between two Real48 values.
bool IsReal48Midpoint(double d) {
  return real48_detail::LiesHalfway(std::bit_cast<uint64_t>(d));
}

// Blanks on the left up to `width` characters; a longer text stays whole.
std::string PadLeft(const std::string& text, int width) {
  const size_t wanted = width > 0 ? static_cast<size_t>(width) : 0;
  return text.size() >= wanted ? text : std::string(wanted - text.size(), ' ') + text;
}

}  // namespace

bool ParseReal48(const char* text, Real48& out) {
  if (!IsRealSyntax(text)) return false;
  // The double nearest to the text rounds to the nearest Real48, except
  // where that double is itself half-way between two Real48 values (every
  // such midpoint is a double, so the text lies on the double's side of
  // any other). There the exact text decides: beyond the midpoint it rounds
  // away from zero, short of it toward zero, on it to even.
  double nearest = std::strtod(text, nullptr);
  if (!std::isfinite(nearest)) return false;
  if (IsReal48Midpoint(nearest)) {
    const int side = CompareWithDouble(text, nearest);
    if (side != 0) {
      const double away = nearest < 0 ? -INFINITY : INFINITY;
      nearest = std::nextafter(nearest, side > 0 ? away : 0.0);
    }
  }
  try {
    out = Real48(nearest);
  } catch (...) {
    return false;  // beyond the range after rounding
  }
  return true;
}

bool ParseInt16(std::string_view text, int16_t& out) {
  size_t at = 0;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  if (at == text.size() || !IsDigit(text[at])) return false;
  long value = 0;
  for (; at < text.size() && IsDigit(text[at]); ++at) {
    value = value * 10 + (text[at] - '0');
    if (value > 32768) return false;
  }
  if (at != text.size()) return false;
  if (negative) value = -value;
  if (value > 32767 || value < -32768) return false;
  out = static_cast<int16_t>(value);
  return true;
}

bool ParseInt16(const char* text, int16_t& out) {
  return ParseInt16(std::string_view(text), out);
}

std::string FormatReal48ByExpansion(Real48 x, int width, int decimals) {
  if (decimals < 0) decimals = 0;
  double v = x.ToDouble();
  bool negative = v < 0;
  // The exact decimal expansion, far enough to see a true half.
  char exact[512];
  std::snprintf(exact, sizeof exact, "%.80f", std::fabs(v));
  std::string digits(exact);
  size_t point = digits.find('.');
  std::string whole = digits.substr(0, point);
  std::string frac = digits.substr(point + 1);
  std::string kept = whole + frac.substr(0, decimals);
  if (frac[decimals] >= '5') {  // halves away from zero
    int i = static_cast<int>(kept.size()) - 1;
    for (; i >= 0; --i) {
      if (kept[i] == '9') {
        kept[i] = '0';
      } else {
        ++kept[i];
        break;
      }
    }
    if (i < 0) kept.insert(kept.begin(), '1');
  }
  const size_t wholeDigits = kept.size() - decimals;
  const bool minus = negative && kept.find_first_not_of('0') != std::string::npos;
  std::string text;
  text.reserve(kept.size() + 2);
  if (minus) text += '-';
  text.append(kept, 0, wholeDigits);
  if (decimals > 0) {
    text += '.';
    text.append(kept, wholeDigits, std::string::npos);
  }
  return PadLeft(text, width);
}

namespace {

// The quick way holds v × 10^decimals in 128 bits: v's 53-bit significand
// times 10^19 (below 2^64) stays below 2^117, and the binary point of v
// lies at most kMostFractionBits places to the left.
constexpr int kMostQuickDecimals = 19;
constexpr int kMostFractionBits = 127;
// And v below 2^64: the whole numbers among them times 10^19 stay below
// 2^128.
constexpr int kMostWholeBits = 64;

constexpr uint64_t PowerOfTen(int n) {
  uint64_t p = 1;
  for (int i = 0; i < n; ++i) p *= 10;
  return p;
}

// The decimal digits of n, at least `digits` of them (zeros in front).
std::string DigitsOf(unsigned __int128 n, size_t digits) {
  char text[40];
  size_t length = 0;
  // The digits beyond the lowest 19 in 128 bits, the rest in 64.
  constexpr uint64_t kNineteenDigits = PowerOfTen(kMostQuickDecimals);
  uint64_t low = 0;
  int lowDigits = 0;
  if (n >> 64 != 0) {
    low = static_cast<uint64_t>(n % kNineteenDigits);
    n /= kNineteenDigits;
    lowDigits = kMostQuickDecimals;
  }
  for (int i = 0; i < lowDigits; ++i, low /= 10) text[length++] = static_cast<char>('0' + low % 10);
  uint64_t high = static_cast<uint64_t>(n);
  do {
    text[length++] = static_cast<char>('0' + high % 10);
    high /= 10;
  } while (high != 0);
  while (length < digits) text[length++] = '0';
  return std::string(std::reverse_iterator(text + length), std::reverse_iterator(text));
}

}  // namespace

std::string FormatReal48(Real48 x, int width, int decimals) {
  if (decimals < 0) decimals = 0;
  // The integers of the header's proof; beyond them (more decimals,
  // magnitudes of 2^64 and more or below 2^-75) the expansion itself.
  const double v = std::fabs(x.ToDouble());
  // v = fraction × 2^exponent, 0.5 <= fraction < 1.
  int exponent = 0;
  const double fraction = std::frexp(v, &exponent);
  constexpr int kSignificandBits = 53;
  const int k = kSignificandBits - exponent;  // v = m × 2^-k
  if (decimals > kMostQuickDecimals || k > kMostFractionBits || exponent > kMostWholeBits)
    return FormatReal48ByExpansion(x, width, decimals);
  unsigned __int128 q = 0;
  if (v != 0) {
    const uint64_t m = static_cast<uint64_t>(std::ldexp(fraction, kSignificandBits));
    const unsigned __int128 scaled = static_cast<unsigned __int128>(m) * PowerOfTen(decimals);
    if (k <= 0) {
      q = scaled << -k;  // a whole number below 2^64 times 10^decimals
    } else {
      q = scaled >> k;
      const unsigned __int128 rest = scaled - (q << k);
      if (2 * rest >= (static_cast<unsigned __int128>(1) << k)) ++q;
    }
  }
  const std::string kept = DigitsOf(q, static_cast<size_t>(decimals) + 1);
  const size_t wholeDigits = kept.size() - static_cast<size_t>(decimals);
  std::string text;
  text.reserve(kept.size() + 2);
  if (x.ToDouble() < 0 && q != 0) text += '-';
  text.append(kept, 0, wholeDigits);
  if (decimals > 0) {
    text += '.';
    text.append(kept, wholeDigits, std::string::npos);
  }
  return PadLeft(text, width);
}

std::string FormatInt(long long value, int width) {
  return PadLeft(std::to_string(value), width);
}
