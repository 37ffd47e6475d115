#include "astro/sun_rise_set.h"

#include <gtest/gtest.h>

#include "engine_fixture.h"

namespace {

struct RiseSetCase {
  const char* what;
  Moment moment;
  double sunrise, sunset, dayLength;  // sidereal hours
  double tolerance;
};

const RiseSetCase kCases[] = {
    {"J2000 at 34", {2000, 1, 1, 12.00, 0, 34}, 13.9, 23.6, 9.78, 0.05},
    // c = 0 at the equator: a half-arc of exactly 6 h.
    {"equator", {1989, 2, 28, 20.45, 8, 0}, 16.805, 4.805, 12.0, 0.001},
    // The sunset wraps past 24.
    {"1989 at 34", {1989, 2, 28, 20.45, 8, 34}, 17.1, 4.46, 11.3, 0.05},
    // Midnight Sun: both times are the local sidereal time.
    {"70 north in June", {1989, 6, 21, 12.00, 0, 70}, 5.98, 5.98, 0.0, 0.01},
    // Polar night: local sidereal time plus and minus one hour.
    {"70 north in December", {1989, 12, 21, 12.00, 0, 70}, 19.0, 17.0, 22.0, 0.01},
    // At the poles the tangent of the latitude is large but finite.
    {"north pole in January", {2000, 1, 1, 12.00, 0, 90}, 19.697, 17.697, 22.0, 0.001},
    {"south pole in January", {2000, 1, 1, 12.00, 0, -90}, 18.697, 18.697, 0.0, 0.001},
};

TEST(SunRiseSetTimes, LatitudesFromThePoleToTheEquator) {
  for (const RiseSetCase& c : kCases) {
    ObservingState s = Computed(c.moment);
    EXPECT_NEAR(s.sunriseSiderealTime.ToDouble(), c.sunrise, c.tolerance) << c.what;
    EXPECT_NEAR(s.sunsetSiderealTime.ToDouble(), c.sunset, c.tolerance) << c.what;
    EXPECT_NEAR(s.dayLength.ToDouble(), c.dayLength, c.tolerance) << c.what;
  }
}

// The sky's daylight test: t = LST − sunrise (plus 24 if negative) is day
// when t ≤ dayLength.
bool Daylit(const ObservingState& s) {
  double t = s.localSiderealTime.ToDouble() - s.sunriseSiderealTime.ToDouble();
  if (t < 0) t += 24;
  return t <= s.dayLength.ToDouble();
}

TEST(SunRiseSetTimes, PolarCasesAnswerTheDaylightTest) {
  EXPECT_TRUE(Daylit(Computed({1989, 6, 21, 12.00, 0, 70})));
  EXPECT_FALSE(Daylit(Computed({1989, 12, 21, 12.00, 0, 70})));
  EXPECT_TRUE(Daylit(Computed({1989, 6, 21, 0.00, 0, 90})));
  EXPECT_FALSE(Daylit(Computed({1989, 6, 21, 0.00, 0, -90})));
}

// A Sun exactly on the equator gives c = 0 even at a pole.
TEST(SunRiseSetTimes, SunOnTheEquatorAtThePole) {
  ObservingState s;
  s.latitude = 90_r;
  s.raHours[kSun] = 0_r;
  s.decDegrees[kSun] = 0_r;
  s.localSiderealTime = 3_r;
  SunRiseSetTimes(s);
  EXPECT_NEAR(s.dayLength.ToDouble(), 12.0, 1e-9);
  EXPECT_NEAR(s.sunriseSiderealTime.ToDouble(), 18.0, 1e-6);
  EXPECT_NEAR(s.sunsetSiderealTime.ToDouble(), 6.0, 1e-6);
}

}  // namespace
