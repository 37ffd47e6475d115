// Every answer the date, time, zone and latitude questions accept must
// give a full computation: no division by zero, no square root of a
// negative, no endless loop (any of which would stop the program), and
// the sidereal time and daylight in 0 .. 24 hours, the illuminated
// fraction in 0 .. 1, and every body's right ascension in 0 .. 24 hours and
// declination in -90 .. 90 degrees.
#include <gtest/gtest.h>

#include "common/program_stop.h"
#include "engine_fixture.h"

namespace {

TEST(EngineEdges, AcceptedAnswersAtTheirLimitsGiveValuesInRange) {
  const int years[] = {-32768, -4713, 0, 1, 1582, 2000, 32767};
  const double months[] = {1, 2, 2.4, 12};
  const double days[] = {0.01, 1, 28.5, 31};
  const double clocks[] = {0.00, 12.00, 23.99};
  const double zones[] = {-12, 0, 12};
  const double latitudes[] = {-90, 0, 90};
  for (int year : years)
    for (double month : months)
      for (double day : days)
        for (double clock : clocks)
          for (double zone : zones)
            for (double latitude : latitudes) {
              Moment m{year, month, day, clock, zone, latitude};
              ObservingState s;
              try {
                s = Computed(m);
              } catch (const ProgramStop& stop) {
                ADD_FAILURE() << year << "-" << month << "-" << day << " " << clock << " zone "
                              << zone << " lat " << latitude << ": " << stop.message;
                continue;
              }
              ASSERT_GE(s.localSiderealTime, 0_r);
              ASSERT_LE(s.localSiderealTime, 24_r);
              ASSERT_GE(s.dayLength, 0_r);
              ASSERT_LE(s.dayLength, 24_r);
              ASSERT_GE(s.illuminatedFraction, 0_r);
              ASSERT_LE(s.illuminatedFraction, 1_r);
              for (int k = kSun; k <= kPluto; ++k) {
                ASSERT_GE(s.raHours[k], 0_r) << year << " body " << k;
                ASSERT_LE(s.raHours[k], 24_r) << year << " body " << k;
                ASSERT_GE(s.decDegrees[k], -90_r) << year << " body " << k;
                ASSERT_LE(s.decDegrees[k], 90_r) << year << " body " << k;
              }
            }
}

// The last day of the largest year carries into the next year without
// wrapping round to the most negative one.
TEST(EngineEdges, YearEndCarryOfTheLargestYear) {
  ObservingState s = StateFor({32767, 12, 31, 23.30, 1});
  ComputeSiderealTime(s);
  EXPECT_EQ(s.engine.utYear, 32768);
  ObservingState before = StateFor({32767, 12, 31, 22.30, 1});
  ComputeSiderealTime(before);
  EXPECT_NEAR(s.julianDay.ToDouble() - before.julianDay.ToDouble(), 1.0 / 24, 1e-3);
}

}  // namespace
