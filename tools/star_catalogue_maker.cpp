/*
 * Turns the text of a star list into the bytes of a binary catalogue. ReadStarList keeps the lines
 * ParseStarLine accepts, BrightestInRightAscension picks and orders them, and MakeStarCatalogue
 * packs each as four 16-bit integers through StarRecord. The functions share no state; each takes
 * what the one before returns.
 */
#include "star_catalogue_maker.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "common/little_endian.h"

namespace {

// A field of digits with an optional point; false if anything else is in it.
bool ParseNumber(const std::string& field, double& value) {
  std::string trimmed;
  for (char c : field)
    if (c != ' ') trimmed += c;
  if (trimmed.empty()) return false;
  char* end = nullptr;
  value = std::strtod(trimmed.c_str(), &end);
  return end != nullptr && *end == '\0';
}

int16_t RoundToInt16(double value) {
  return static_cast<int16_t>(std::lround(value));
}

}  // namespace

bool ParseStarLine(const std::string& text, SourceStar& star) {
  // The magnitude field ends at column 50, so 51 characters are the least that keep every fixed
  // position below in range.
  if (text.empty() || text[0] == '#' || text.size() < 51) return false;
  double ra = 0, dec = 0, mag = 0;
  if (!ParseNumber(text.substr(0, 9), ra)) return false;
  const char sign = text[10];
  if (sign != '+' && sign != '-') return false;
  if (!ParseNumber(text.substr(11, 8), dec)) return false;
  if (!ParseNumber(text.substr(45, 6), mag)) return false;
  // Splits the packed digits by powers of a hundred: 063015.00 gives 6, 30 and 15, hence about
  // 6.5042 hours.
  const double raH = std::floor(ra / 10000);
  const double raM = std::floor((ra - raH * 10000) / 100);
  const double raS = ra - raH * 10000 - raM * 100;
  const double decD = std::floor(dec / 10000);
  const double decM = std::floor((dec - decD * 10000) / 100);
  const double decS = dec - decD * 10000 - decM * 100;
  star.raHours = raH + raM / 60 + raS / 3600;
  // The sign is applied last, so that -003000 becomes -0.5 degrees; floor on a negative number
  // would round the wrong way.
  star.decDegrees = (decD + decM / 60 + decS / 3600) * (sign == '-' ? -1 : 1);
  star.magnitude = mag;
  return star.raHours < 24 && std::fabs(star.decDegrees) <= 90;
}

std::vector<SourceStar> ReadStarList(std::istream& in) {
  std::vector<SourceStar> stars;
  std::string text;
  long line = 0;
  while (std::getline(in, text)) {
    // Skipped lines count too, so the number is the true position in the source.
    ++line;
    SourceStar star;
    if (ParseStarLine(text, star)) {
      star.line = line;
      stars.push_back(star);
    }
  }
  return stars;
}

std::vector<SourceStar> BrightestInRightAscension(std::vector<SourceStar> stars, size_t count) {
  // std::sort is not stable; the line number settles equal magnitudes, which decides who survives
  // the cut.
  std::sort(stars.begin(), stars.end(), [](const SourceStar& a, const SourceStar& b) {
    if (a.magnitude != b.magnitude) return a.magnitude < b.magnitude;
    return a.line < b.line;
  });
  if (stars.size() > count) stars.resize(count);
  std::sort(stars.begin(), stars.end(), [](const SourceStar& a, const SourceStar& b) {
    if (a.raHours != b.raHours) return a.raHours < b.raHours;
    if (a.decDegrees != b.decDegrees) return a.decDegrees < b.decDegrees;
    return a.line < b.line;
  });
  return stars;
}

std::array<int16_t, 4> StarRecord(double raHours, double decDegrees, double magnitude) {
  const double alpha = raHours * M_PI / 12;
  // Degrees go to radians by 180, hours by 12, since 24 hours make a full circle.
  const double delta = decDegrees * M_PI / 180;
  return {RoundToInt16(3000 * std::cos(delta) * std::cos(alpha)),
          RoundToInt16(-3000 * std::sin(delta)),
          RoundToInt16(-3000 * std::cos(delta) * std::sin(alpha)), RoundToInt16(1000 * magnitude)};
}

std::vector<unsigned char> MakeStarCatalogue(const std::vector<SourceStar>& chosen) {
  std::vector<unsigned char> bytes;
  auto put = [&bytes](const std::array<int16_t, 4>& record) {
    for (int16_t value : record) {
      unsigned char stored[2];
      PutInt16(stored, value);
      bytes.insert(bytes.end(), stored, stored + 2);
    }
  };
  for (const SourceStar& star : chosen)
    put(StarRecord(star.raHours, star.decDegrees, star.magnitude));
  // Each comes out as (3000, 0, 0, 9999), adding 16 bytes even when no star was chosen.
  for (int i = 0; i < 2; ++i) put(StarRecord(0, 0, 9.999));
  return bytes;
}
