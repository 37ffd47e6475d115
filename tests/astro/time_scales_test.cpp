#include "astro/time_scales.h"

#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "support/case_name.h"

namespace {

struct TimeCase {
  const char* what;
  Moment moment;
  double julianDay;
  double julianDayAt0h;
  double localSiderealTime;  // hours
  double siderealTolerance;
};

// Julian Days to 1e-5 day (about 1 s, the format's resolution near 2.4e6).
const TimeCase kTimeCases[] = {
    {"J2000.0", {2000, 1, 1, 12.00, 0}, 2451545.0, 2451544.5, 18.697, 0.001},
    // 4.75 h UT on 1 March 1989.
    {"1989 February 28 20.45 PST",
     {1989, 2, 28, 20.45, 8},
     2447586.5 + 4.75 / 24,
     2447586.5,
     7.35,
     0.01},
    {"1582 October 15, Gregorian", {1582, 10, 15, 12.00, 0}, 2299161.0, 2299160.5, 13.572, 0.001},
    {"1582 October 4, Julian", {1582, 10, 4, 12.00, 0}, 2299160.0, 2299159.5, 13.506, 0.001},
    // 31 December 23.30 at zone 1 is 1 January 0.30 UT of the next year.
    {"year-end carry", {1999, 12, 31, 23.30, 1}, 2451544.5 + 0.5 / 24, 2451544.5, 6.166, 0.001},
    // 02.00 at zone −5: UT −3 h, the date is not moved back.
    {"early hour east of Greenwich",
     {2000, 1, 10, 2.00, -5},
     2451553.5 - 3.0 / 24,
     2451553.5,
     9.248,
     0.001},
    // 30 April (a day past the month) is 1 May for the sidereal time.
    {"31 April", {2001, 4, 31, 12.00, 0}, 2452031.0, 2452030.5, 2.632, 0.001},
};

class TimeScales : public testing::TestWithParam<TimeCase> {};

TEST_P(TimeScales, JulianDaysAndSiderealTime) {
  const TimeCase& c = GetParam();
  ObservingState s = StateFor(c.moment);
  ComputeSiderealTime(s);
  EXPECT_NEAR(s.julianDay.ToDouble(), c.julianDay, 1e-5);
  EXPECT_NEAR(s.engine.julianDayAt0h.ToDouble(), c.julianDayAt0h, 1e-5);
  EXPECT_NEAR(s.localSiderealTime.ToDouble(), c.localSiderealTime, c.siderealTolerance);
  EXPECT_EQ(s.viewSiderealTime, s.localSiderealTime);
  EXPECT_EQ(s.year, c.moment.year);
}

INSTANTIATE_TEST_SUITE_P(Moments, TimeScales, testing::ValuesIn(kTimeCases),
                         [](const auto& info) { return CaseName(info.param.what); });

TEST(TimeScales, UniversalDateOfTheYearEndCarry) {
  ObservingState s = StateFor({1999, 12, 31, 23.30, 1});
  ComputeSiderealTime(s);
  EXPECT_EQ(s.engine.utYear, 2000);
  EXPECT_EQ(s.engine.utMonth, 1);
  EXPECT_EQ(s.engine.utDayOfMonth, 1_r);
  EXPECT_NEAR(s.engine.utHours.ToDouble(), 0.5, 1e-9);
}

TEST(TimeScales, EarlyHourEastOfGreenwichKeepsANegativeHour) {
  ObservingState s = StateFor({2000, 1, 10, 2.00, -5});
  ComputeSiderealTime(s);
  EXPECT_NEAR(s.engine.utHours.ToDouble(), -3.0, 1e-9);
  EXPECT_EQ(s.engine.utDayOfMonth, 10_r);
}

// The fraction of a typed day is part of the moment: a day past the end
// of the month is carried on its whole day and keeps its fraction.
TEST(TimeScales, FractionOfTheTypedDayIsKeptAcrossTheMonthEnd) {
  ObservingState lateFebruary = StateFor({1989, 2, 28.5, 0.00, 0});
  ComputeSiderealTime(lateFebruary);
  EXPECT_EQ(lateFebruary.engine.utMonth, 2);
  EXPECT_NEAR(lateFebruary.julianDay.ToDouble(), 2447586.0, 1e-5);  // 1989 Feb 28, 12 h

  ObservingState pastApril = StateFor({2001, 4, 31.5, 0.00, 0});
  ComputeSiderealTime(pastApril);
  EXPECT_EQ(pastApril.engine.utMonth, 5);
  EXPECT_NEAR(pastApril.engine.utDayOfMonth.ToDouble(), 1.5, 1e-9);
  EXPECT_NEAR(pastApril.julianDay.ToDouble(), 2452031.0, 1e-5);  // 2001 May 1, 12 h
}

TEST(TimeScales, SiderealTimeStaysInADayAtTheZoneExtremes) {
  for (double zone : {-12.0, 12.0}) {
    for (double clock : {0.00, 0.01, 12.00, 23.59}) {
      ObservingState s = StateFor({2024, 3, 20, clock, zone});
      ComputeSiderealTime(s);
      EXPECT_GE(s.localSiderealTime.ToDouble(), 0.0) << zone << " " << clock;
      EXPECT_LE(s.localSiderealTime.ToDouble(), 24.0) << zone << " " << clock;
    }
  }
}

struct DayCountCase {
  Moment moment;
  double d;  // days from J2000.0
  double T;  // centuries from 1900.0
};

const DayCountCase kDayCountCases[] = {
    {{2000, 1, 1, 12.00, 0}, 0.0, 1.0},
    {{1989, 2, 28, 20.45, 8}, 2447586.5 + 4.75 / 24 - 2451545.0, 0.8916},
    // A date past its month's end is the later date: 30 February 1989 is 2 March.
    {{1989, 2, 30, 0.00, 0}, 2447587.5 - 2451545.0, 0.8916},
    {{1900, 1, 0.5, 0.00, 0}, 2415020.0 - 2451545.0, 0.0},
};

TEST(DayCount, DaysFromJ2000AndCenturiesFrom1900) {
  for (const DayCountCase& c : kDayCountCases) {
    ObservingState s = StateFor(c.moment);
    ComputeSiderealTime(s);
    ComputeDayCount(s);
    EXPECT_NEAR(s.engine.d.ToDouble(), c.d, 1e-5) << c.moment.year << "-" << c.moment.day;
    EXPECT_NEAR(s.engine.T.ToDouble(), c.T, 1e-4) << c.moment.year << "-" << c.moment.day;
  }
}

TEST(DayCount, UniversalDayOfTheMonthHasNoCalendarCarry) {
  ObservingState s = StateFor({1989, 2, 28, 20.45, 8});
  ComputeDayCount(s);
  EXPECT_NEAR(s.utDay.ToDouble(), 28 + 28.75 / 24, 1e-9);
}

TEST(DayCount, RecomputingGivesTheSameDayAndLeavesTheClockAlone) {
  ObservingState s = StateFor({1989, 2, 28, 20.45, 8});
  ComputeSiderealTime(s);
  ComputeDayCount(s);
  Real48 first = s.engine.d;
  Real48 hours = s.hourValue, minutes = s.minuteValue;
  ComputeSiderealTime(s);
  ComputeDayCount(s);
  EXPECT_EQ(s.engine.d, first);
  EXPECT_EQ(s.hourValue, hours);
  EXPECT_EQ(s.minuteValue, minutes);
}

}  // namespace
