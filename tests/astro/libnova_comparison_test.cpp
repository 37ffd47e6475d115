// The engine against libnova, an independent ephemeris (VSOP87, ELP 2000
// and Meeus's Pluto, precessed from J2000.0 to the equinox of date): right ascension and
// declination of all ten bodies at 300 moments spread over 1900–2100.
//
// The engine's low-precision series give mean-equinox places without
// aberration or light time, so the differences measure the series'
// truncation; each body's bound is the largest difference measured over
// these moments with a margin, so a broken term or table shows at once.
#include <gtest/gtest.h>
#include <libnova/julian_day.h>
#include <libnova/jupiter.h>
#include <libnova/lunar.h>
#include <libnova/mars.h>
#include <libnova/mercury.h>
#include <libnova/neptune.h>
#include <libnova/pluto.h>
#include <libnova/precession.h>
#include <libnova/saturn.h>
#include <libnova/sidereal_time.h>
#include <libnova/solar.h>
#include <libnova/uranus.h>
#include <libnova/venus.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine_fixture.h"

namespace {

using Reference = void (*)(double, ln_equ_posn*);
const Reference kReference[kBodyCount + 1] = {
    nullptr,
    ln_get_solar_equ_coords,
    ln_get_lunar_equ_coords,
    ln_get_mercury_equ_coords,
    ln_get_venus_equ_coords,
    ln_get_mars_equ_coords,
    ln_get_jupiter_equ_coords,
    ln_get_saturn_equ_coords,
    ln_get_uranus_equ_coords,
    ln_get_neptune_equ_coords,
    ln_get_pluto_equ_coords,
};
const char* const kName[kBodyCount + 1] = {"",       "Sun",     "Moon",    "Mercury",
                                           "Venus",  "Mars",    "Jupiter", "Saturn",
                                           "Uranus", "Neptune", "Pluto"};

// Largest separation allowed, arcminutes: the largest measured over the
// 300 moments (in brackets; see the README's table) with a margin of
// about a quarter.
const double kBoundArcmin[kBodyCount + 1] = {
    0,
    1.25,  // Sun      (0.98)
    2.0,   // Moon     (1.62)
    4.5,   // Mercury  (3.48)
    2.5,   // Venus    (1.91)
    2.6,   // Mars     (2.06)
    0.9,   // Jupiter  (0.72)
    1.0,   // Saturn   (0.77)
    0.9,   // Uranus   (0.73)
    2.3,   // Neptune  (1.84)
    28.0,  // Pluto   (22.69)
};

double SeparationArcmin(double ra1Deg, double dec1Deg, double ra2Deg, double dec2Deg) {
  const double r = M_PI / 180;
  double a1 = ra1Deg * r, d1 = dec1Deg * r, a2 = ra2Deg * r, d2 = dec2Deg * r;
  double x = std::cos(d1) * std::cos(a1) - std::cos(d2) * std::cos(a2);
  double y = std::cos(d1) * std::sin(a1) - std::cos(d2) * std::sin(a2);
  double z = std::sin(d1) - std::sin(d2);
  double chord = std::sqrt(x * x + y * y + z * z);
  return 2 * std::asin(chord / 2) / r * 60;
}

TEST(LibnovaComparison, AllTenBodiesFrom1900To2100) {
  const int kMoments = 300;
  const double kFirst = 2415020.5;  // 1900 January 0.5 … 2100 December 31
  const double kSpan = 2488434.5 - kFirst;
  std::vector<double> errors[kBodyCount + 1];
  for (int i = 0; i < kMoments; ++i) {
    // Uneven steps so that the moments fall at all hours and phases.
    double jd = kFirst + (i + 0.5) / kMoments * kSpan + 0.37 * std::sin(i * 1.7);
    ln_date date;
    ln_get_date(jd, &date);
    double clock = date.hours + date.minutes / 100.0;
    ObservingState s = Computed({date.years, static_cast<double>(date.months),
                                 static_cast<double>(date.days), clock, 0, 0});
    for (int k = kSun; k <= kPluto; ++k) {
      // libnova's places are referred to J2000.0; precess them to the
      // equinox of date, the engine's frame.
      ln_equ_posn atJ2000, reference;
      kReference[k](s.julianDay.ToDouble(), &atJ2000);
      ln_get_equ_prec(&atJ2000, s.julianDay.ToDouble(), &reference);
      // The engine's hours and degrees with its own π of 3.14159 cancel out.
      errors[k].push_back(SeparationArcmin(s.raHours[k].ToDouble() * 15, s.decDegrees[k].ToDouble(),
                                           reference.ra, reference.dec));
    }
  }
  std::printf("| Body | Median (′) | Largest (′) |\n|---|---|---|\n");
  for (int k = kSun; k <= kPluto; ++k) {
    std::vector<double> e = errors[k];
    std::sort(e.begin(), e.end());
    double median = e[e.size() / 2];
    double largest = e.back();
    std::printf("| %s | %.2f | %.2f |\n", kName[k], median, largest);
    EXPECT_LE(largest, kBoundArcmin[k]) << kName[k];
  }
}

// The calendar and sidereal time against libnova's at the same moments,
// in zones across the world: the Julian Day to a second, the day count
// to the Julian Day, and the local sidereal time (Greenwich mean sidereal
// time minus the zone) to a second of time.
TEST(LibnovaComparison, JulianDayAndSiderealTimeFrom1900To2100) {
  const int kMoments = 300;
  for (int i = 0; i < kMoments; ++i) {
    double jd = 2415020.5 + (i + 0.5) / kMoments * 73414.0 + 0.37 * std::sin(i * 1.7);
    double zone = (i % 25) - 12;
    ln_date date;
    ln_get_date(jd - zone / 24, &date);  // the local date and clock
    double clock = date.hours + date.minutes / 100.0;
    ObservingState s = Computed({date.years, static_cast<double>(date.months),
                                 static_cast<double>(date.days), clock, zone, 0});
    double expected = ln_get_julian_day(&date) + zone / 24 - date.seconds / 86400;
    EXPECT_NEAR(s.julianDay.ToDouble(), expected, 2e-5) << i;
    EXPECT_NEAR(s.engine.d.ToDouble(), s.julianDay.ToDouble() - 2451545.0, 2e-5) << i;
    double lst = ln_get_mean_sidereal_time(s.julianDay.ToDouble()) - zone;
    lst -= 24 * std::floor(lst / 24);
    double difference = std::fabs(s.localSiderealTime.ToDouble() - lst);
    EXPECT_LT(std::min(difference, 24 - difference), 1.0 / 3600) << i;
  }
}

}  // namespace
