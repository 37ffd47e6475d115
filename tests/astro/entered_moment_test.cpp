// A moment entered as the questions enter it, and its parts.
#include "astro/entered_moment.h"

#include <gtest/gtest.h>

#include "support/case_name.h"

namespace {

// One typed month, day and clock reading, followed by the parts EnterMoment should derive from
// them.
struct MomentCase {
  Real48 month, day, clock;
  int roundedMonth;
  const char* monthName;
  int dayOfMonth;
  int hourOfDay;
  double minutes;  // the digits after the point, as minutes
};

class EnterMomentTest : public ::testing::TestWithParam<MomentCase> {};

// The typed values must survive unrounded beside the derived parts: for month 11.5, monthValue
// stays 11.5 while month becomes 12 and the name follows the rounded number.
TEST_P(EnterMomentTest, KeepsTheTypedValuesAndDerivesTheParts) {
  const MomentCase c = GetParam();
  ObservingState s;
  EnterMoment(s, 1989, c.month, c.day, c.clock, 8_r);
  EXPECT_EQ(s.year, 1989);
  EXPECT_EQ(s.calendarYear, 1989);
  EXPECT_EQ(s.monthValue, c.month);
  EXPECT_EQ(s.month, c.roundedMonth);
  EXPECT_EQ(s.monthName, c.monthName);
  EXPECT_EQ(s.utDay, c.day);
  EXPECT_EQ(s.dayValue, c.day);
  EXPECT_EQ(s.dayOfMonth, c.dayOfMonth);
  EXPECT_EQ(s.clockEntry, c.clock);
  EXPECT_EQ(s.clockEntryCopy, c.clock);
  EXPECT_EQ(s.hourValue, Real48(c.hourOfDay));
  EXPECT_EQ(s.hourOfDay, c.hourOfDay);
  // The minutes need a tolerance because 20.45 has no exact binary form, so the fraction times 100
  // is only close to 45.
  EXPECT_NEAR(s.minuteValue.ToDouble(), c.minutes, 1e-6);
  EXPECT_EQ(s.timeZone, 8_r);
}

INSTANTIATE_TEST_SUITE_P(Moments, EnterMomentTest,
                         ::testing::Values(
                             // A fractional month rounds, half up; a fractional day keeps its
                             // fraction; minutes are the digits after the point, unchecked.
                             MomentCase{2_r, 28_r, 20.45_r, 2, "February", 28, 20, 45},
                             MomentCase{11.5_r, 5.5_r, 20.75_r, 12, "December", 5, 20, 75},
                             MomentCase{3.4_r, 31_r, 0_r, 3, "March", 31, 0, 0},
                             MomentCase{1_r, 1_r, 23.99_r, 1, "January", 1, 23, 99}),
                         [](const auto& info) {
                           // GoogleTest needs each case name to be unique and made of letters,
                           // digits or underscores, so the numbers go through NumberName.
                           const MomentCase& c = info.param;
                           return "Month" + NumberName(c.month.ToDouble()) + "_Day" +
                                  NumberName(c.day.ToDouble()) + "_Clock" +
                                  NumberName(c.clock.ToDouble());
                         });

TEST(SetMomentPartsTest, FollowsADateAdvancedWithoutTheQuestions) {
  ObservingState s;
  EnterMoment(s, 1989, 2_r, 28_r, 20.45_r, 8_r);
  s.month = 3;
  s.dayValue = 1.5_r;
  s.clockEntry = 4.3_r;
  SetMomentParts(s);
  EXPECT_EQ(s.monthName, "March");
  EXPECT_EQ(s.dayOfMonth, 1);
  EXPECT_EQ(s.hourValue, 4_r);
  EXPECT_EQ(s.hourOfDay, 4);
  EXPECT_NEAR(s.minuteValue.ToDouble(), 30, 1e-6);
}

}  // namespace
