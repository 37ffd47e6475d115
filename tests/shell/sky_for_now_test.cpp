// The start-up answered for a sky of this moment: the answers for fixed
// moments in zones west and east of Greenwich, and the sky they give
// beside the one of the same answers typed by hand.
#include "shell/sky_for_now.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>

#include "common/program_stop.h"
#include "device/device.h"
#include "program_run.h"

namespace {

struct NowCase {
  const char* name;
  int16_t zone;   // hours west of Greenwich
  long long utc;  // seconds since 1970-01-01 00:00 UTC
  char facing;
  const char* keys;
};

// The title's key, viewing mode 1 and the default place come first.
const NowCase kNowCases[] = {
    // 03:30 UTC on 15 March 2024 is the evening before in zone 8 (PST).
    {"EveningWestOfGreenwich", 8, 1710473400, '3',
     "{Enter}1132024{Enter}3{Enter}14{Enter}19.30{Enter}"},
    // 15:05 UTC on 1 July 2023 is past midnight in zone -10 (Sydney).
    {"PastMidnightEastOfGreenwich", -10, 1688223900, '1',
     "{Enter}1112023{Enter}7{Enter}2{Enter}01.05{Enter}"},
    // 03:59 UTC on New Year's Day is still 31 December in zone 5.
    {"NewYearsDayIsStillTheThirtyFirst", 5, 1735703940, '4',
     "{Enter}1142024{Enter}12{Enter}31{Enter}22.59{Enter}"},
    // 23:30 UTC on 31 December is already the new year in zone -1.
    {"TheThirtyFirstIsAlreadyTheNewYear", -1, 1735687800, '2',
     "{Enter}1122025{Enter}1{Enter}1{Enter}00.30{Enter}"},
    {"LeapDayAtGreenwich", 0, 1709208000, '3',
     "{Enter}1132024{Enter}2{Enter}29{Enter}12.00{Enter}"},
    // The ends of the year question's 16-bit range: 23:59 UTC on
    // 31 December 32767 and 00:00 UTC on 1 January -32768.
    {"TheLastYearTheQuestionTakes", 0, 971890963140, '3',
     "{Enter}11332767{Enter}12{Enter}31{Enter}23.59{Enter}"},
    {"TheFirstYearTheQuestionTakes", 0, -1096225401600, '3',
     "{Enter}113-32768{Enter}1{Enter}1{Enter}00.00{Enter}"},
    // The calendar holds past the 32 bits of seconds (03:14:07 UTC on
    // 19 January 2038), and before 1970, the seconds negative.
    {"PastThe32BitsOfSeconds", 0, 2147483700, '3',
     "{Enter}1132038{Enter}1{Enter}19{Enter}03.15{Enter}"},
    {"TheLastMinuteOfTheYear9999", 0, 253402300740, '3',
     "{Enter}1139999{Enter}12{Enter}31{Enter}23.59{Enter}"},
    {"AMinuteBefore1970", 0, -60, '3', "{Enter}1131969{Enter}12{Enter}31{Enter}23.59{Enter}"},
    {"NewYear1900IsStill1899WestOfGreenwich", 1, -2208988800, '3',
     "{Enter}1131899{Enter}12{Enter}31{Enter}23.00{Enter}"},
    // Gregorian: 1600 had a 29 February, 2100 has none.
    {"LeapDayOf1600", 0, -11670955200, '3', "{Enter}1131600{Enter}2{Enter}29{Enter}12.00{Enter}"},
    {"TheCenturyYear2100HasNoLeapDay", 1, 4107544200, '3',
     "{Enter}1132100{Enter}2{Enter}28{Enter}23.30{Enter}"},
};

class SkyForNowTest : public ::testing::TestWithParam<NowCase> {};

TEST_P(SkyForNowTest, AnswersTheDateAndClockOfTheZonesStandardTime) {
  const NowCase& c = GetParam();
  EXPECT_EQ(SkyForNowKeys(c.zone, c.utc, c.facing), c.keys);
}

INSTANTIATE_TEST_SUITE_P(Moments, SkyForNowTest, ::testing::ValuesIn(kNowCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A moment whose year in the zone lies beyond the year question's range
// stops before a key is typed: typed, the year would be refused and every
// answer after it would go to the question before.
TEST(SkyForNowTest, AYearBeyondTheQuestionsRangeStopsWithTheRangeCheck) {
  struct Case {
    int16_t zone;
    std::time_t utc;
    const char* said;
  };
  const Case cases[] = {
      // 00:59 on 1 January 32768 an hour east of Greenwich.
      {-1, 971890963140, ", 32768, is beyond the year question's range (-32768 to 32767)"},
      // 23:00 on 31 December -32769 an hour west.
      {1, -1096225401600, ", -32769, is beyond"},
      // A clock so far out that the calendar has no year for it.
      {0, std::numeric_limits<std::time_t>::max(), "standard time is beyond"},
  };
  for (const Case& c : cases) {
    try {
      const std::string keys = SkyForNowKeys(c.zone, c.utc, '3');
      ADD_FAILURE() << c.utc << " in zone " << c.zone << " typed " << keys;
    } catch (const ProgramStop& stop) {
      EXPECT_EQ(stop.exitCode, kExitRangeCheck) << c.utc;
      EXPECT_EQ(stop.message.rfind("Runtime error 201: --now: the year of this moment", 0), 0u)
          << stop.message;
      EXPECT_NE(stop.message.find(c.said), std::string::npos) << stop.message;
      EXPECT_NE(stop.message.find("no key was typed"), std::string::npos) << stop.message;
    }
  }
}

TEST(SkyForNowTest, CompassWordsGiveTheHorizonAnswers) {
  EXPECT_EQ(HorizonChoiceOf("north"), '1');
  EXPECT_EQ(HorizonChoiceOf("south"), '2');
  EXPECT_EQ(HorizonChoiceOf("east"), '3');
  EXPECT_EQ(HorizonChoiceOf("west"), '4');
  for (const char* other : {"", "up", "North", "e", "eastward"}) {
    EXPECT_EQ(HorizonChoiceOf(other), 0) << other;
  }
}

TEST(SkyForNowTest, GivesTheSkyOfTheSameAnswersTypedByHand) {
  // 04:45 UTC on 1 March 1989 in zone 8 (the test configuration's) is
  // 20.45 on 28 February, facing east.
  ProgramRun now(SkyForNowKeys(8, 604730700, '3'));
  ProgramRun byHand("x1131989{Enter}2{Enter}28{Enter}20.45{Enter}");
  ASSERT_EQ(now.exitCode, kExitScriptExhausted);  // at the menu bar
  ASSERT_EQ(byHand.exitCode, kExitScriptExhausted);
  EXPECT_TRUE(MenuBarOn(now, 0));
  EXPECT_EQ(now.state.calendarYear, 1989);
  EXPECT_EQ(now.state.dayOfMonth, 28);
  EXPECT_EQ(now.state.clockEntry, byHand.state.clockEntry);
  EXPECT_EQ(now.state.horizonAzimuth, byHand.state.horizonAzimuth);
  const Device& a = *now.device;
  const Device& b = *byHand.device;
  ASSERT_EQ(PageWidth(a), PageWidth(b));
  ASSERT_EQ(PageHeight(a), PageHeight(b));
  const size_t bytes = static_cast<size_t>(PageWidth(a)) * PageHeight(a);
  EXPECT_EQ(std::memcmp(PagePixels(a, 0), PagePixels(b, 0), bytes), 0);
}

}  // namespace
