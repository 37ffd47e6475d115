#include "sky/sky_description.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "sky/compass.h"
#include "sky/day_sky.h"
#include "sky/projection.h"

namespace {

// Heights in degrees of altitude: below the first a point is low, from
// the second up high, half-way between.
constexpr double kLowBelow = 30.0;
constexpr double kHighFrom = 60.0;
// From this elevation of the view up, the view is overhead (as the
// compass label says it).
constexpr double kOverheadFrom = 67.0;
// Catalogue stars brighter than this magnitude may have a name here; at
// most this many are named, brightest first.
constexpr double kNamedStarsBrighterThan = 2.05;
constexpr int kMostNamedStars = 4;
// A catalogue star within this many degrees of a named star's place is
// that star (the catalogue's places are those of the year 2000).
constexpr double kNameMatchDegrees = 1.0;
constexpr double kPi = 3.14159265358979;
constexpr double kDegreesPerRadian = 180.0 / kPi;
constexpr double kSphereRadius = 3.0;

struct NamedStar {
  const char* name;
  double raHours;     // of the year 2000
  double decDegrees;  // of the year 2000
};

// The stars brighter than magnitude 2 that the catalogue holds.
const NamedStar kNamedStars[] = {
    {"Sirius", 6.752, -16.716},
    {"Canopus", 6.399, -52.696},
    {"Arcturus", 14.261, 19.182},
    {"Alpha Centauri", 14.660, -60.834},
    {"Vega", 18.616, 38.784},
    {"Capella", 5.278, 45.998},
    {"Rigel", 5.242, -8.202},
    {"Procyon", 7.655, 5.225},
    {"Achernar", 1.629, -57.237},
    {"Betelgeuse", 5.919, 7.407},
    {"Hadar", 14.064, -60.373},
    {"Altair", 19.846, 8.868},
    {"Acrux", 12.443, -63.099},
    {"Aldebaran", 4.599, 16.509},
    {"Antares", 16.490, -26.432},
    {"Spica", 13.420, -11.161},
    {"Pollux", 7.755, 28.026},
    {"Fomalhaut", 22.961, -29.622},
    {"Deneb", 20.690, 45.280},
    {"Mimosa", 12.795, -59.689},
    {"Regulus", 10.140, 11.967},
    {"Adhara", 6.977, -28.972},
    {"Castor", 7.577, 31.888},
    {"Shaula", 17.560, -37.104},
    {"Gacrux", 12.519, -57.113},
    {"Bellatrix", 5.419, 6.350},
    {"Elnath", 5.438, 28.608},
    {"Miaplacidus", 9.220, -69.717},
    {"Alnilam", 5.603, -1.202},
    {"Alnair", 22.137, -46.961},
    {"Alnitak", 5.679, -1.943},
    {"Alioth", 12.900, 55.960},
    {"Dubhe", 11.062, 61.751},
    {"Mirfak", 3.405, 49.861},
    {"Wezen", 7.140, -26.393},
    {"Polaris", 2.530, 89.264},
    {"Kaus Australis", 18.403, -34.385},
    {"Avior", 8.375, -59.510},
    {"Alkaid", 13.792, 49.313},
    {"Menkalinan", 5.992, 44.947},
    {"Atria", 16.811, -69.028},
    {"Alhena", 6.629, 16.399},
    {"Peacock", 20.427, -56.735},
    {"Mirzam", 6.378, -17.956},
    {"Alphard", 9.460, -8.659},
    {"Hamal", 2.120, 23.462},
    {"Diphda", 0.727, -17.987},
    {"Regor", 8.159, -47.337},
    {"Alsephina", 8.745, -54.709},
    {"Sargas", 17.622, -42.998},
    {"Algieba", 10.333, 19.842},
    {"Nunki", 18.921, -26.297},
};

constexpr int kNamedStarCount = sizeof(kNamedStars) / sizeof(kNamedStars[0]);

// A direction as a unit vector in the sky slots' frame.
struct Direction {
  double x, y, z;
};

// The named stars' directions, worked out once: a picture compares a few
// stars with all of them.
const std::array<Direction, kNamedStarCount>& NamedStarDirections() {
  static const std::array<Direction, kNamedStarCount> directions = [] {
    std::array<Direction, kNamedStarCount> out{};
    for (int i = 0; i < kNamedStarCount; ++i) {
      const double a = kNamedStars[i].raHours * 15.0 / kDegreesPerRadian;
      const double d = kNamedStars[i].decDegrees / kDegreesPerRadian;
      // The slot convention: 3 cos δ cos α, -3 sin δ, -3 cos δ sin α.
      out[i] = {std::cos(d) * std::cos(a), -std::sin(d), -std::cos(d) * std::sin(a)};
    }
    return out;
  }();
  return directions;
}

// The description is composed into one string that lives from picture to
// picture (the program has one thread), piece by piece, with no string
// made for a piece and thrown away. Besides the allocations this saves,
// in the browser a call made while a string waits to be destroyed must go
// through the page (its exceptions are the page's), some hundred calls a
// picture.

// A number with at most `decimals` decimals, trailing zeros dropped.
void AddTrimmed(std::string& words, double value, int decimals) {
  char text[64];
  int length = std::snprintf(text, sizeof text, "%.*f", decimals, value);
  length = std::clamp(length, 0, static_cast<int>(sizeof text) - 1);
  if (std::memchr(text, '.', length) != nullptr) {
    while (length > 0 && text[length - 1] == '0') --length;
    if (length > 0 && text[length - 1] == '.') --length;
  }
  if (std::string_view(text, length) == "-0") {
    words += '0';
    return;
  }
  words.append(text, length);
}

void AddWhole(std::string& words, int value) {
  char text[16];
  const auto written = std::to_chars(text, text + sizeof text, value);
  words.append(text, written.ptr);
}

// The clock as the table shows it: hours, a colon and the minutes typed
// after the point (20.45 is 20:45).
void AddClock(std::string& words, Real48 clock) {
  const int hours = Trunc(clock);
  const int minutes = Round((clock - Int(clock)) * 100_r);
  char text[32];
  const int length = std::snprintf(text, sizeof text, "%d:%02d", hours, minutes);
  words.append(text, std::clamp(length, 0, static_cast<int>(sizeof text) - 1));
}

const char* HeightText(double altitude) {
  if (altitude < 0) return "below the horizon";
  if (altitude < kLowBelow) return "low";
  if (altitude < kHighFrom) return "half-way up";
  return "high";
}

void AddPlace(std::string& words, double altitude, double azimuth) {
  words += HeightText(altitude);
  words += " in the ";
  words += CompassPointOf(azimuth);
}

void AddMomentAndPlace(std::string& words, const ObservingState& state) {
  AddWhole(words, Trunc(state.dayValue));
  words += ' ';
  words += state.monthName;
  words += ' ';
  AddWhole(words, state.year);
  words += ", ";
  AddClock(words, state.clockEntry);
  words += ", zone ";
  AddTrimmed(words, state.timeZone.ToDouble(), 2);
  words += ", latitude ";
  const double latitude = state.latitude.ToDouble();
  AddTrimmed(words, std::fabs(latitude), 2);
  words += latitude < 0 ? " south" : " north";
  if (state.locationChoice == '1' && !state.defaultLocationName.empty()) {
    words += " (";
    words += state.defaultLocationName;
    words += ')';
  }
  words += DaylightSky(state) ? ". Day." : ". Night.";
}

void AddView(std::string& words, const ObservingState& state) {
  const double elevation = state.viewElevation.ToDouble();
  if (elevation >= kOverheadFrom) {
    words += "Overhead, facing ";
    words += CompassName(state.horizonAzimuth);
    words += '.';
  } else if (elevation <= 0) {
    words += "Facing ";
    words += CompassName(state.horizonAzimuth);
    words += ", from the horizon.";
  } else {
    words += "Facing ";
    words += CompassName(state.horizonAzimuth);
    words += ", looking ";
    AddTrimmed(words, elevation, 1);
    words += " degrees up.";
  }
}

HorizonPlace PlaceOfSlot(const ObservingState& state, int slot) {
  return PlaceAboveHorizon(state, state.starX[slot], state.starY[slot], state.starZ[slot]);
}

HorizonPlace PlaceOfBody(const ObservingState& state, int body) {
  return PlaceOfSlot(state, state.starCount + body);
}

void AddSun(std::string& words, const ObservingState& state) {
  const HorizonPlace sun = PlaceOfBody(state, kSun);
  if (sun.altitude <= 0) {
    words += "The Sun is down.";
    return;
  }
  words += "The Sun is up, ";
  AddPlace(words, sun.altitude, sun.azimuth);
  words += '.';
}

void AddMoon(std::string& words, const ObservingState& state) {
  const HorizonPlace moon = PlaceOfBody(state, kMoon);
  if (moon.altitude <= 0) {
    words += "The Moon is down; it is ";
  } else {
    words += "The Moon is up, ";
    AddPlace(words, moon.altitude, moon.azimuth);
    words += "; it is ";
  }
  for (const char c : state.phaseWord)
    words += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  words += ", ";
  AddWhole(words, Round(state.illuminatedFraction * 100_r));
  words += "% lit.";
}

void AddBodiesOnScreen(std::string& words, const ObservingState& state) {
  bool any = false;
  for (int body = kSun; body <= kPluto; ++body) {
    if (!BodyOnScreen(state, body)) continue;
    const HorizonPlace place = PlaceOfBody(state, body);
    words += any ? "; " : "On the screen: ";
    any = true;
    words += state.bodyName[body];
    words += ", ";
    AddPlace(words, place.altitude, place.azimuth);
  }
  words += any ? "." : "No Sun, Moon or planet on the screen.";
}

// The name of the bright star catalogue star `slot` is, or null.
const char* NamedStarOf(const ObservingState& state, int slot) {
  if (slot < 1 || slot > state.starCount) return nullptr;
  if (!(state.starMagnitude[slot].ToDouble() < kNamedStarsBrighterThan)) return nullptr;
  const double x = state.starX[slot].ToDouble() / kSphereRadius;
  const double y = state.starY[slot].ToDouble() / kSphereRadius;
  const double z = state.starZ[slot].ToDouble() / kSphereRadius;
  // The nearest named star within the match, by the cosine of the angle
  // between the two directions.
  static const double kMatchCosine = std::cos(kNameMatchDegrees / kDegreesPerRadian);
  const std::array<Direction, kNamedStarCount>& directions = NamedStarDirections();
  int nearest = -1;
  double nearestCosine = kMatchCosine;
  for (int i = 0; i < kNamedStarCount; ++i) {
    const double cosine = x * directions[i].x + y * directions[i].y + z * directions[i].z;
    if (cosine >= nearestCosine) {
      nearest = i;
      nearestCosine = cosine;
    }
  }
  return nearest >= 0 ? kNamedStars[nearest].name : nullptr;
}

void AddStarsOnScreen(std::string& words, const ObservingState& state, const FrontSlots& front) {
  // The sweep may meet a slot twice, at the same screen point both times:
  // each star on the screen counts once. The slots counted are marked with
  // the number of the picture, so that nothing is cleared or allocated for
  // a picture. Most front-side slots lie off the screen, which is looked at
  // first.
  static std::vector<uint32_t> countedIn;
  static uint32_t picture = 0;
  if (++picture == 0) {
    std::fill(countedIn.begin(), countedIn.end(), 0);
    picture = 1;
  }
  if (countedIn.size() < static_cast<size_t>(state.ringSize) + 1)
    countedIn.resize(static_cast<size_t>(state.ringSize) + 1, 0);
  static std::vector<int> bright;
  bright.clear();
  int stars = 0;
  for (int i = 0; i < front.count; ++i) {
    const FrontSlot& s = front.slots[i];
    SkyPoint point;
    point.x = s.x;
    point.y = s.y;
    point.front = true;
    if (!PointOnScreen(state, point)) continue;
    if (s.slot < 1 || s.slot > state.starCount || countedIn[s.slot] == picture) continue;
    countedIn[s.slot] = picture;
    ++stars;
    if (state.starMagnitude[s.slot].ToDouble() < kNamedStarsBrighterThan) bright.push_back(s.slot);
  }
  std::stable_sort(bright.begin(), bright.end(),
                   [&](int a, int b) { return state.starMagnitude[a] < state.starMagnitude[b]; });
  // The names are the table's own texts, each once in it.
  std::array<const char*, kMostNamedStars> named{};
  int namedCount = 0;
  for (int slot : bright) {
    const char* name = NamedStarOf(state, slot);
    if (name == nullptr ||
        std::find(named.begin(), named.begin() + namedCount, name) != named.begin() + namedCount)
      continue;
    named[namedCount++] = name;
    const HorizonPlace place = PlaceOfSlot(state, slot);
    words += namedCount == 1 ? "Bright stars on the screen: " : "; ";
    words += name;
    words += ", ";
    AddPlace(words, place.altitude, place.azimuth);
    if (namedCount == kMostNamedStars) break;
  }
  words += namedCount == 0 ? "No bright star on the screen; " : "; ";
  AddWhole(words, stars);
  words += stars == 1 ? " star in all." : " stars in all.";
}

}  // namespace

std::string HeightWords(double altitude) {
  return HeightText(altitude);
}

std::string PlaceWords(double altitude, double azimuth) {
  std::string words;
  AddPlace(words, altitude, azimuth);
  return words;
}

std::string BrightStarName(const ObservingState& state, int slot) {
  const char* name = NamedStarOf(state, slot);
  return name != nullptr ? name : "";
}

std::string DescribeSky(const ObservingState& state, const FrontSlots& front) {
  static std::string words;
  words.clear();
  AddMomentAndPlace(words, state);
  words += '\n';
  AddView(words, state);
  words += '\n';
  AddSun(words, state);
  words += '\n';
  AddMoon(words, state);
  words += '\n';
  AddBodiesOnScreen(words, state);
  words += '\n';
  AddStarsOnScreen(words, state, front);
  return words;
}

std::string NewDescriptionLines(const std::string& description, const std::string& previous) {
  std::vector<std::string_view> before;
  for (std::string_view rest = previous; !rest.empty();) {
    const size_t end = std::min(rest.find('\n'), rest.size());
    before.push_back(rest.substr(0, end));
    rest.remove_prefix(std::min(end + 1, rest.size()));
  }
  std::string added;
  for (std::string_view rest = description; !rest.empty();) {
    const size_t end = std::min(rest.find('\n'), rest.size());
    const std::string_view line = rest.substr(0, end);
    rest.remove_prefix(std::min(end + 1, rest.size()));
    if (std::find(before.begin(), before.end(), line) != before.end()) continue;
    if (!added.empty()) added += '\n';
    added += line;
  }
  return added;
}
