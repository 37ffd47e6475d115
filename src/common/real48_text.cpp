// Decimal text for Real48: the conversion of typed answers and the fixed
// number formats of the screens.
#include <cfenv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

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

// Blanks on the left up to `width` characters; a longer text stays whole.
std::string PadLeft(const std::string& text, int width) {
  const size_t wanted = width > 0 ? static_cast<size_t>(width) : 0;
  return text.size() >= wanted ? text : std::string(wanted - text.size(), ' ') + text;
}

}  // namespace

bool ParseReal48(const char* text, Real48& out) {
  if (!IsRealSyntax(text)) return false;
  // Convert toward zero and note whether that lost anything: the exact
  // value then lies strictly beyond the truncated double, which decides a
  // Real48 midpoint correctly (round to odd).
  const int savedMode = std::fegetround();
  std::fesetround(FE_TOWARDZERO);
  std::feclearexcept(FE_INEXACT);
  double truncated = std::strtod(text, nullptr);
  const bool inexact = std::fetestexcept(FE_INEXACT) != 0;
  std::fesetround(savedMode);
  if (!std::isfinite(truncated) || std::fabs(truncated) > 0x1.fffffffffep126) return false;
  if (inexact) {
    // Make the lowest double bit 1 (sticky): round-to-odd keeps the
    // information that the exact value is beyond `truncated`.
    double away = std::nextafter(truncated, truncated < 0 ? -INFINITY : INFINITY);
    uint64_t bits;
    static_assert(sizeof bits == sizeof truncated);
    __builtin_memcpy(&bits, &truncated, sizeof bits);
    if ((bits & 1) == 0) truncated = away;
    if (truncated == 0) truncated = away;
  }
  try {
    out = Real48(truncated);
  } catch (...) {
    return false;  // beyond the range after rounding
  }
  return true;
}

bool ParseInt16(const char* text, int16_t& out) {
  const char* p = text;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  if (!IsDigit(*p)) return false;
  long value = 0;
  for (; IsDigit(*p); ++p) {
    value = value * 10 + (*p - '0');
    if (value > 32768) return false;
  }
  if (*p != '\0') return false;
  if (negative) value = -value;
  if (value > 32767 || value < -32768) return false;
  out = static_cast<int16_t>(value);
  return true;
}

std::string FormatReal48(Real48 x, int width, int decimals) {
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

std::string FormatInt(long long value, int width) {
  return PadLeft(std::to_string(value), width);
}
