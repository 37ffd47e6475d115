#include "sky/sky_description.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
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

// A number with at most `decimals` decimals, trailing zeros dropped.
std::string Trimmed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  std::string out = text;
  if (out.find('.') != std::string::npos) {
    out.erase(out.find_last_not_of('0') + 1);
    if (out.back() == '.') out.pop_back();
  }
  if (out == "-0") out = "0";
  return out;
}

// The clock as the table shows it: hours, a colon and the minutes typed
// after the point (20.45 is 20:45).
std::string ClockWords(Real48 clock) {
  const int hours = Trunc(clock);
  const int minutes = Round((clock - Int(clock)) * 100_r);
  char text[32];
  std::snprintf(text, sizeof text, "%d:%02d", hours, minutes);
  return text;
}

std::string MomentAndPlace(const ObservingState& state) {
  std::string words = std::to_string(Trunc(state.dayValue)) + " " + state.monthName + " " +
                      std::to_string(state.year) + ", " + ClockWords(state.clockEntry) + ", zone " +
                      Trimmed(state.timeZone.ToDouble(), 2) + ", latitude ";
  const double latitude = state.latitude.ToDouble();
  words += Trimmed(std::fabs(latitude), 2) + (latitude < 0 ? " south" : " north");
  if (state.locationChoice == '1' && !state.defaultLocationName.empty())
    words += " (" + state.defaultLocationName + ")";
  words += DaylightSky(state) ? ". Day." : ". Night.";
  return words;
}

std::string ViewWords(const ObservingState& state) {
  const std::string facing = CompassName(state.horizonAzimuth);
  const double elevation = state.viewElevation.ToDouble();
  if (elevation >= kOverheadFrom) return "Overhead, facing " + facing + ".";
  if (elevation <= 0) return "Facing " + facing + ", from the horizon.";
  return "Facing " + facing + ", looking " + Trimmed(elevation, 1) + " degrees up.";
}

HorizonPlace PlaceOfSlot(const ObservingState& state, int slot) {
  return PlaceAboveHorizon(state, state.starX[slot], state.starY[slot], state.starZ[slot]);
}

HorizonPlace PlaceOfBody(const ObservingState& state, int body) {
  return PlaceOfSlot(state, state.starCount + body);
}

std::string SunWords(const ObservingState& state) {
  const HorizonPlace sun = PlaceOfBody(state, kSun);
  if (sun.altitude <= 0) return "The Sun is down.";
  return "The Sun is up, " + PlaceWords(sun.altitude, sun.azimuth) + ".";
}

std::string MoonWords(const ObservingState& state) {
  const HorizonPlace moon = PlaceOfBody(state, kMoon);
  std::string phase = state.phaseWord;
  std::transform(phase.begin(), phase.end(), phase.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  const std::string lit = std::to_string(Round(state.illuminatedFraction * 100_r)) + "% lit";
  const std::string look = phase + ", " + lit;
  if (moon.altitude <= 0) return "The Moon is down; it is " + look + ".";
  return "The Moon is up, " + PlaceWords(moon.altitude, moon.azimuth) + "; it is " + look + ".";
}

std::string BodiesOnScreen(const ObservingState& state) {
  std::string list;
  for (int body = kSun; body <= kPluto; ++body) {
    if (!BodyOnScreen(state, body)) continue;
    const HorizonPlace place = PlaceOfBody(state, body);
    if (!list.empty()) list += "; ";
    list += state.bodyName[body] + ", " + PlaceWords(place.altitude, place.azimuth);
  }
  if (list.empty()) return "No Sun, Moon or planet on the screen.";
  return "On the screen: " + list + ".";
}

std::string StarsOnScreen(const ObservingState& state, const FrontSlots& front) {
  // The sweep may meet a slot twice: each star counts once.
  std::vector<bool> seen(state.ringSize + 1, false);
  std::vector<int> bright;
  int stars = 0;
  for (int i = 0; i < front.count; ++i) {
    const FrontSlot& s = front.slots[i];
    if (s.slot < 1 || s.slot > state.starCount || seen[s.slot]) continue;
    seen[s.slot] = true;
    SkyPoint point;
    point.x = s.x;
    point.y = s.y;
    point.front = true;
    if (!PointOnScreen(state, point)) continue;
    ++stars;
    if (state.starMagnitude[s.slot].ToDouble() < kNamedStarsBrighterThan) bright.push_back(s.slot);
  }
  std::stable_sort(bright.begin(), bright.end(),
                   [&](int a, int b) { return state.starMagnitude[a] < state.starMagnitude[b]; });
  std::vector<std::string> named;
  std::string list;
  for (int slot : bright) {
    const std::string name = BrightStarName(state, slot);
    if (name.empty() || std::find(named.begin(), named.end(), name) != named.end()) continue;
    named.push_back(name);
    const HorizonPlace place = PlaceOfSlot(state, slot);
    if (!list.empty()) list += "; ";
    list += name + ", " + PlaceWords(place.altitude, place.azimuth);
    if (static_cast<int>(named.size()) == kMostNamedStars) break;
  }
  const std::string count = std::to_string(stars) + (stars == 1 ? " star" : " stars");
  if (list.empty()) return "No bright star on the screen; " + count + " in all.";
  return "Bright stars on the screen: " + list + "; " + count + " in all.";
}

}  // namespace

std::string HeightWords(double altitude) {
  if (altitude < 0) return "below the horizon";
  if (altitude < kLowBelow) return "low";
  if (altitude < kHighFrom) return "half-way up";
  return "high";
}

std::string PlaceWords(double altitude, double azimuth) {
  return HeightWords(altitude) + " in the " + CompassPointOf(azimuth);
}

std::string BrightStarName(const ObservingState& state, int slot) {
  if (slot < 1 || slot > state.starCount) return "";
  if (!(state.starMagnitude[slot].ToDouble() < kNamedStarsBrighterThan)) return "";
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
  return nearest >= 0 ? kNamedStars[nearest].name : "";
}

std::string DescribeSky(const ObservingState& state, const FrontSlots& front) {
  return MomentAndPlace(state) + "\n" + ViewWords(state) + "\n" + SunWords(state) + "\n" +
         MoonWords(state) + "\n" + BodiesOnScreen(state) + "\n" + StarsOnScreen(state, front);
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
