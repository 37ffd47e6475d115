/*
 * Checks where the engine puts the Sun, Moon and planets, first as right ascension and
 * declination, then as points on a sphere of radius 3. The ApparentPositions tests run the whole
 * computation through Computed and read the finished state, while the PlaceBodyInSky tests fill in
 * a few fields by hand and call the placement directly. Body k takes slot starCount + k, so the
 * star count must be set before a body is placed.
 */
#include "astro/apparent_positions.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine_fixture.h"

namespace {

struct Equatorial {
  int body;
  double raHours;
  double raTolerance;
  double decDegrees;
  double decTolerance;
};

// At d = 0 to three significant digits (half a unit of the third digit).
const Equatorial kAtJ2000[] = {
    {kSun, 18.8, 0.05, -23.0, 0.05},     {kMoon, 14.8, 0.05, -10.9, 0.05},
    {kMercury, 18.1, 0.05, -24.4, 0.05}, {kVenus, 16.0, 0.05, -18.5, 0.05},
    {kMars, 22.0, 0.05, -13.2, 0.05},    {kJupiter, 1.59, 0.005, 8.60, 0.005},
    {kSaturn, 2.58, 0.005, 12.6, 0.05},  {kUranus, 21.2, 0.05, -17.0, 0.05},
    {kNeptune, 20.4, 0.05, -19.2, 0.05}, {kPluto, 16.8, 0.05, -11.3, 0.05},
};

TEST(ApparentPositions, RightAscensionsAndDeclinationsAtJ2000) {
  ObservingState s = Computed(kJ2000);
  for (const Equatorial& e : kAtJ2000) {
    EXPECT_NEAR(s.raHours[e.body].ToDouble(), e.raHours, e.raTolerance) << e.body;
    EXPECT_NEAR(s.decDegrees[e.body].ToDouble(), e.decDegrees, e.decTolerance) << e.body;
  }
}

TEST(ApparentPositions, ObliquityAndNutationAtJ2000) {
  ObservingState s = Computed(kJ2000);
  EXPECT_NEAR(Degrees(s.engine.obliquity), 23.4, 0.05);
  // Dividing by the radians in one arcsecond turns the nutation back into arcseconds, the unit of
  // the expected -13.9.
  EXPECT_NEAR(s.engine.nutationInLongitude.ToDouble() / s.engine.arcsecToRadian.ToDouble(), -13.9,
              0.05);
}

TEST(ApparentPositions, OnlyThePlanetsGetTheNutation) {
  ObservingState s = Computed(kFeb1989);
  // Compared exactly because the nutation is tiny: -13.9 arcseconds, its value at J2000, is about
  // -7e-5 radian, which a loose tolerance would hide.
  EXPECT_EQ(s.engine.geoLongitude[kSun], s.engine.seriesLongitude[kSun]);
  EXPECT_EQ(s.engine.geoLongitude[kMoon], s.engine.seriesLongitude[kMoon]);
  EXPECT_EQ(s.engine.geoLatitude[kSun], 0_r);
  EXPECT_EQ(s.engine.geoLatitude[kMoon], s.engine.seriesLatitude[kMoon]);
}

TEST(ApparentPositions, BodiesAreWrittenAfterTheStarsOnTheSphere) {
  ObservingState s = Computed(kFeb1989);
  for (int k = kSun; k <= kPluto; ++k) {
    int n = s.starCount + k;
    double x = s.starX[n].ToDouble(), y = s.starY[n].ToDouble(), z = s.starZ[n].ToDouble();
    EXPECT_NEAR(std::sqrt(x * x + y * y + z * z), 3.0, 1e-9) << k;
    EXPECT_EQ(s.starMagnitude[n], s.bodyMagnitude[k]) << k;
    double dec = s.decDegrees[k].ToDouble() * 3.14159 / 180;
    // The y axis points south, so a northern declination gives a negative y.
    EXPECT_NEAR(y, -3 * std::sin(dec), 1e-4) << k;
  }
  EXPECT_EQ(s.starX[s.starCount], 0_r);  // the last star is left alone
}

struct SlotCase {
  double raHours, decDegrees;
  double x, y, z;
};

TEST(PlaceBodyInSky, AxesOfTheStarFrame) {
  const SlotCase cases[] = {
      {0, 0, 3, 0, 0},   {0, 90, 0, -3, 0},
      {0, -90, 0, 3, 0}, {6, 0, 0, 0, -3},  // z = −3 cos δ sin α
      {12, 0, -3, 0, 0},
  };
  for (const SlotCase& c : cases) {
    ObservingState s;
    s.starCount = 0;
    s.bodyMagnitude[kSun] = -26_r;
    s.raHours[kSun] = Real48(c.raHours);
    s.decDegrees[kSun] = Real48(c.decDegrees);
    PlaceBodyInSky(s, kSun);
    // With pi as 3.14159, 12 h falls about 2.7e-6 radian short of a half turn. That moves z by
    // about 8e-6, within the tolerance.
    EXPECT_NEAR(s.starX[1].ToDouble(), c.x, 2e-5) << c.raHours << " " << c.decDegrees;
    EXPECT_NEAR(s.starY[1].ToDouble(), c.y, 2e-5) << c.raHours << " " << c.decDegrees;
    EXPECT_NEAR(s.starZ[1].ToDouble(), c.z, 2e-5) << c.raHours << " " << c.decDegrees;
  }
}

TEST(PlaceBodyInSky, AFullCatalogueStillLeavesTheBodiesTheirSlots) {
  ObservingState s;
  s.starCount = kMaxStars;
  s.raHours[kPluto] = 1_r;
  PlaceBodyInSky(s, kPluto);
  // Pluto's slot, kMaxStars + kPluto, is the last one, kSkySlots. At 1 h and declination 0 its x
  // is 3 cos 15°, about 2.9, so a zero means nothing was written.
  EXPECT_NE(s.starX[kSkySlots], 0_r);
}

// A slot number past the arrays is not written (it would land in the
// next array's first slots).
TEST(PlaceBodyInSky, NoSlotPastTheArrays) {
  ObservingState s;
  s.starCount = kMaxStars + 5;
  // Both angles are non-zero so that a stray write would show: y would be about -0.52 and z about
  // -0.76.
  s.raHours[kPluto] = 1_r;
  s.decDegrees[kPluto] = 10_r;
  PlaceBodyInSky(s, kPluto);
  for (int i = 0; i <= 5; ++i) {
    EXPECT_EQ(s.starY[i], 0_r) << i;
    EXPECT_EQ(s.starZ[i], 0_r) << i;
    EXPECT_EQ(s.starMagnitude[i], 0_r) << i;
  }
  EXPECT_EQ(s.starCount, kMaxStars + 5);
}

}  // namespace
