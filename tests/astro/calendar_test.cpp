// Month names and lengths.
#include "astro/calendar.h"

#include <gtest/gtest.h>

namespace {

// Only the remainder by 4 counts, also below zero: -4 leaves 0 and gets 29 days, while -3 leaves
// -3 and gets 28.
TEST(MonthLengthTest, EveryFourthYearHasTwentyNineFebruaryDays) {
  EXPECT_EQ(MonthLength(2, 1989), 28);
  EXPECT_EQ(MonthLength(2, 1992), 29);
  EXPECT_EQ(MonthLength(2, 1900), 29);  // no exception for century years
  EXPECT_EQ(MonthLength(2, -4), 29);
  EXPECT_EQ(MonthLength(2, -3), 28);
  for (int m : {4, 6, 9, 11}) EXPECT_EQ(MonthLength(m, 1989), 30);
  for (int m : {1, 3, 5, 7, 8, 10, 12}) EXPECT_EQ(MonthLength(m, 1989), 31);
}

// 0 and 13 lie just outside the two ends, so the number must be range-checked before it picks a
// name.
TEST(MonthNameTest, NamesOnlyTheTwelveMonths) {
  EXPECT_EQ(MonthName(1), "January");
  EXPECT_EQ(MonthName(2), "February");
  EXPECT_EQ(MonthName(9), "September");
  EXPECT_EQ(MonthName(12), "December");
  EXPECT_EQ(MonthName(0), "");
  EXPECT_EQ(MonthName(13), "");
  EXPECT_EQ(MonthName(-1), "");
}

}  // namespace
