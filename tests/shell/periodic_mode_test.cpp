// The periodic clock: the interval added, whole days carried into the date,
// at most one month per picture; and the date box.
#include "shell/periodic_mode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "device/graph.h"
#include "support/screen_fixture.h"

namespace {

// What the state must hold after one AdvanceClock. The day is compared truncated, so a fraction in
// dayValue goes unchecked, while the clock must match exactly.
struct Shown {
  int month;
  int day;  // Trunc(dayValue)
  int year;
  Real48 clock;
};

struct ClockCase {
  const char* name;
  int year, month;
  Real48 day, clock, interval;
  std::vector<Shown> pictures;  // after each AdvanceClock
};

class AdvanceClockTest : public ::testing::TestWithParam<ClockCase> {};

TEST_P(AdvanceClockTest, PicturesShowTheCarriedDate) {
  const ClockCase& c = GetParam();
  ObservingState state;
  state.calendarYear = state.year = static_cast<int16_t>(c.year);
  state.month = static_cast<int16_t>(c.month);
  state.dayValue = c.day;
  state.clockEntry = c.clock;
  state.updateInterval = c.interval;
  for (size_t i = 0; i < c.pictures.size(); ++i) {
    AdvanceClock(state);
    const Shown& want = c.pictures[i];
    EXPECT_EQ(state.month, want.month) << "picture " << i + 1;
    EXPECT_EQ(Trunc(state.dayValue), want.day) << "picture " << i + 1;
    EXPECT_EQ(state.calendarYear, want.year) << "picture " << i + 1;
    EXPECT_EQ(state.clockEntry, want.clock) << "picture " << i + 1;
    // The month carry moves calendarYear and leaves year as it was, so the copy has to be made
    // before the next picture, or the two would part after a December.
    state.year = state.calendarYear;  // as the next computation does
  }
}

// Expected clocks are written as Real48 steps, such as 22.45 + 2 - 24, because rounding can leave
// a result whose last bits differ from a literal 0.45, and the comparison is exact. In the
// forty-day case 960 hours add 40 days each time: 10 January becomes 50 - 31 = 19 February, then
// 59 - 28 = 31 March, then 71 - 31 = 40 April, which stays because a picture takes off one month
// at most.
const ClockCase kClockCases[] = {
    {"February1989CarriesAtDay29",
     1989,
     2,
     28_r,
     20.45_r,
     2_r,
     {{2, 28, 1989, 22.45_r + 0_r}, {3, 1, 1989, 22.45_r + 2_r - 24_r}}},
    {"February1992WaitsForDay30",
     1992,
     2,
     28_r,
     20.45_r,
     2_r,
     {{2, 28, 1992, 22.45_r}, {2, 29, 1992, 22.45_r + 2_r - 24_r}}},
    {"DecemberCarriesIntoTheNextYear", 1989, 12, 31_r, 23_r, 2_r, {{1, 1, 1990, 1_r}}},
    {"FortyDaysOneMonthPerPicture",
     1989,
     1,
     10_r,
     12_r,
     960_r,
     {{2, 19, 1989, 12_r}, {3, 31, 1989, 12_r}, {4, 40, 1989, 12_r}}},
    {"HalfAnHourIsAddedToTheHundredths",
     1989,
     5,
     3_r,
     20.45_r,
     0.5_r,
     {{5, 3, 1989, 20.45_r + 0.5_r}}},
};

INSTANTIATE_TEST_SUITE_P(Intervals, AdvanceClockTest, ::testing::ValuesIn(kClockCases),
                         [](const auto& info) { return std::string(info.param.name); });

// One hundred daily steps from 1 December reach 10 March: picture 90 is 29 February and picture 91
// is 1 March, so both flags must be set by the end.
TEST(AdvanceClockTest, DailyFromDecember1991PassesTwentyNinthFebruary1992) {
  ObservingState state;
  state.calendarYear = state.year = 1991;
  state.month = 12;
  state.dayValue = 1_r;
  state.clockEntry = 21_r;
  state.updateInterval = 24_r;
  bool sawLeapDay = false, sawFirstMarch = false;
  for (int picture = 0; picture < 100; ++picture) {
    AdvanceClock(state);
    state.year = state.calendarYear;
    EXPECT_EQ(state.clockEntry, 21_r);
    if (state.month == 2 && state.dayValue == 29_r) sawLeapDay = true;
    if (state.month == 3 && state.dayValue == 1_r) {
      sawFirstMarch = true;
      EXPECT_TRUE(sawLeapDay);
    }
    EXPECT_LE(state.dayValue, 31_r);
  }
  EXPECT_TRUE(sawLeapDay);
  EXPECT_TRUE(sawFirstMarch);
  EXPECT_EQ(state.calendarYear, 1992);
}

// The clock as subtracting 24 at a time leaves it, for values where that
// ends quickly.
Real48 SubtractDaysOneByOne(Real48 clock) {
  while (clock >= 24_r) clock = clock - 24_r;
  return clock;
}

// Both sides start from the same rounded sum, start + interval, so a difference can only come from
// how the days are taken off. For example 5.3 + 25.5 = 30.8 leaves 6.8, and 0 + 24 leaves 0, not
// 24. The largest interval costs the helper over 41,000 subtractions.
TEST(AdvanceClockTest, WholeDaysRemovedAtOnceGiveTheSameClock) {
  const Real48 starts[] = {0_r, 0.01_r, 5.3_r, 20.45_r, 23.99_r};
  const Real48 intervals[] = {0.5_r, 2_r,       3.7_r,       24_r,         25.5_r,
                              960_r, 8760.25_r, 123456.78_r, 1e6_r + 0.3_r};
  for (Real48 start : starts) {
    for (Real48 interval : intervals) {
      ObservingState state;
      state.year = state.calendarYear = 1990;
      state.month = 6;
      state.dayValue = 1_r;
      state.clockEntry = start;
      state.updateInterval = interval;
      AdvanceClock(state);
      EXPECT_EQ(state.clockEntry, SubtractDaysOneByOne(start + interval))
          << start.ToDouble() << " + " << interval.ToDouble();
    }
  }
}

TEST(AdvanceClockTest, HugeIntervalEndsWithAValidClockAndABoundedDay) {
  for (Real48 interval : {1e15_r, 1e30_r, 1.7e38_r}) {
    ObservingState state;
    state.year = state.calendarYear = 1989;
    state.month = 2;
    state.dayValue = 28_r;
    state.clockEntry = 20.45_r;
    state.updateInterval = interval;
    for (int picture = 0; picture < 50; ++picture) {
      // AdvanceClock overwrites the clock, and the check below needs the old value to form the
      // full sum. std::fmod is exact, so it adds no rounding of its own.
      const Real48 before = state.clockEntry;
      AdvanceClock(state);
      state.year = state.calendarYear;
      // Exactly the remainder of the whole sum by 24 hours.
      EXPECT_EQ(state.clockEntry.ToDouble(), std::fmod((before + interval).ToDouble(), 24.0));
      EXPECT_GE(state.clockEntry, 0_r);
      EXPECT_LT(state.clockEntry, 24_r);
      // 1e15 hours are about 4.2e13 days, and a picture removes one month at most, so without a
      // bound the day would grow from picture to picture until its whole part was no longer exact.
      EXPECT_LE(state.dayValue.ToDouble(), kLargestDayValue);
      EXPECT_GT(state.dayValue, 0_r);
    }
    // The date box's whole day is still an exact whole number.
    EXPECT_EQ(static_cast<double>(Trunc(state.dayValue)), Int(state.dayValue).ToDouble());
    EXPECT_GE(state.month, 1);
    EXPECT_LE(state.month, 12);
  }
}

// NextMonth subtracts the length it is handed, here 31, and keeps the fraction: 33.5 becomes 2.5.
// December wraps to month 1 and raises calendarYear alone.
TEST(NextMonthTest, LosesTheLengthOfTheMonthLeft) {
  ObservingState state;
  state.year = 1989;
  state.calendarYear = 1989;
  state.month = 12;
  state.dayValue = 33.5_r;
  NextMonth(state, 31);
  EXPECT_EQ(state.month, 1);
  EXPECT_EQ(state.calendarYear, 1990);
  EXPECT_EQ(state.year, 1989);
  EXPECT_EQ(state.dayValue, 2.5_r);
}

struct DateBoxCase {
  const char* monthName;
  Real48 day;
  int year;
  Real48 clock;
  const char* text;  // as the box shows it: whole day, whole hour, ":00"
};

TEST(DateBoxTest, FramedBoxWithTheDateCentred) {
  // The box prints the date as it stands: day 40 is not carried into May, and a clock of 20.95
  // stays at hour 20 rather than becoming 21:35.
  const DateBoxCase cases[] = {
      {"March", 1.75_r, 1989, 0.45_r, "March 1 1989 0:00"},
      {"May", 3_r, 1989, 20.45_r + 0.5_r, "May 3 1989 20:00"},  // 20 h 95 min
      {"April", 40_r, 1989, 12_r, "April 40 1989 12:00"},
  };
  for (char graphicsChoice : {'1', '3'}) {
    for (const DateBoxCase& c : cases) {
      Screen screen("", graphicsChoice);
      ObservingState& s = screen.state;
      s.monthName = c.monthName;
      s.dayValue = c.day;
      s.year = static_cast<int16_t>(c.year);
      s.clockEntry = c.clock;
      DrawDateBox(s, screen.device());
      // With the 8×8 font on 640 pixels: (209, 5) to (429, 29), yellow.
      EXPECT_EQ(screen.CountPixels(209, 5, 429, 5, kYellow), 221);
      EXPECT_EQ(screen.CountPixels(209, 29, 429, 29, kYellow), 221);
      EXPECT_EQ(screen.CountPixels(214, 10, 424, 10, kYellow), 211);
      EXPECT_EQ(screen.CountPixels(208, 0, 208, 40, kYellow), 0);
      // Centred on the inner viewport (215, 11)-(423, 23).
      const int w = TextWidth(screen.device(), c.text);
      const int cx = 215 + (429 - 6 - 209 - 6) / 2;  // (x2 - 6 - x1 - 6) div 2 into it
      // cx works out at 215 + 104 = 319. "March 1 1989 0:00" has 17 characters, 136 pixels, so it
      // starts at x 251; half of the font's 8 rows above the middle row 17 puts its top at 13.
      EXPECT_TRUE(screen.ShowsTextAt(cx - w / 2, 17 - 4, c.text)) << c.text;
      EXPECT_EQ(GetColor(screen.device()), kWhite);
    }
  }
}

}  // namespace
