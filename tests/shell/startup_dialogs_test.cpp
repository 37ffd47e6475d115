// The start-up questions: what each accepts, rejects with the flash, or
// asks again silently, and where the lines and answers stand.
#include "shell/startup_dialogs.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "device/console.h"
#include "device/graph.h"
#include "screens/dialog_box.h"
#include "support/screen_fixture.h"

namespace {

using Ask = void (*)(ObservingState&, Device&);

struct AnswerCase {
  const char* name;
  Ask ask;
  const char* keys;
  char locationChoice;  // as left by the place question
  int flashes;
  std::function<void(const ObservingState&)> check;
};

class AnswerTest : public ::testing::TestWithParam<AnswerCase> {};

// Each case runs its question alone in a newly opened box. A question that stops early or reads
// too far leaves a different next key, and one that rejects too often or too seldom logs a
// different number of flash delays.
TEST_P(AnswerTest, AcceptsRejectsOrAsksAgain) {
  const AnswerCase& c = GetParam();
  // The question must end exactly at its valid answer: the 'z' stays.
  Screen screen(std::string(c.keys) + "z");
  // This must be set before the question runs, because AskTimeZone depends on it: with '1' it asks
  // nothing and takes the zone of the default place, with '2' it asks.
  screen.state.locationChoice = c.locationChoice;
  OpenDialogBox(screen.state, screen.device());
  c.ask(screen.state, screen.device());
  EXPECT_EQ(screen.CountEvents("delay 100"), c.flashes);
  c.check(screen.state);
  EXPECT_EQ(ReadKey(screen.device()), 'z');
}

// In the latitude cases the first key picks the place and the rest is the number: "290.5" is
// choice 2, then 90.5, which is beyond the limit and flashes. The field takes five characters, so
// 45.123 is cut to 45.12. Backspace discards the whole entry with a flash, even when nothing has
// been typed, which is why two of them after 45 count as two flashes.
const AnswerCase kAnswerCases[] = {
    {"ModeIgnoresOtherKeys", AskViewingMode, "x3{Esc}{F1}2", '1', 0,
     [](const ObservingState& s) {
       EXPECT_EQ(s.viewingMode, '2');
       EXPECT_EQ(s.textY, 17);  // back to line 1
     }},
    {"IntervalZeroAndNegativeAskedSilently", AskUpdateInterval, "0{Enter}-5{Enter}2{Enter}", '1', 0,
     [](const ObservingState& s) { EXPECT_EQ(s.updateInterval, 2_r); }},
    {"IntervalNotANumberFlashes", AskUpdateInterval, "x{Enter}{Enter}3{Enter}0.5{Enter}", '1', 2,
     [](const ObservingState& s) { EXPECT_EQ(s.updateInterval, 0.5_r); }},
    {"IntervalHuge", AskUpdateInterval, "1E30{Enter}", '1', 0,
     [](const ObservingState& s) { EXPECT_EQ(s.updateInterval, Real48(1e30)); }},
    {"DefaultPlace", AskLocation, "x31", '2', 0,
     [](const ObservingState& s) {
       // The case starts with locationChoice '2', so finding '1' shows that the key set it. No
       // number is typed: the latitude comes with the default place.
       EXPECT_EQ(s.locationChoice, '1');
       EXPECT_EQ(s.latitude, 34.05_r);
     }},
    {"LatitudeNinety", AskLocation, "290{Enter}", '1', 0,
     [](const ObservingState& s) {
       EXPECT_EQ(s.locationChoice, '2');
       EXPECT_EQ(s.latitude, 90_r);
     }},
    {"LatitudeMinusNinety", AskLocation, "2-90{Enter}", '1', 0,
     [](const ObservingState& s) { EXPECT_EQ(s.latitude, -90_r); }},
    {"LatitudeBeyondNinetyFlashes", AskLocation, "290.5{Enter}45{Enter}", '1', 1,
     [](const ObservingState& s) { EXPECT_EQ(s.latitude, 45_r); }},
    {"LatitudeSixthCharacterDropped", AskLocation, "245.123{Enter}", '1', 0,
     [](const ObservingState& s) { EXPECT_EQ(s.latitude, 45.12_r); }},
    {"LatitudeBackspaceCancels", AskLocation, "245{Backspace}{Backspace}30{Enter}", '1', 2,
     [](const ObservingState& s) { EXPECT_EQ(s.latitude, 30_r); }},
    {"LatitudeFullAndCancelledStillRejected", AskLocation, "212.00{Backspace}12{Enter}", '1', 1,
     [](const ObservingState& s) { EXPECT_EQ(s.latitude, 12_r); }},
    {"HorizonNorth", AskHorizon, "x051", '1', 0,
     [](const ObservingState& s) {
       // 'x', '0' and '5' pass without a flash before '1' is taken. The choice is turned into an
       // azimuth: north 90, south -90, east -180, west 0.
       EXPECT_EQ(s.horizonChoice, '1');
       EXPECT_EQ(s.horizonAzimuth, 90_r);
     }},
    {"HorizonSouth", AskHorizon, "2", '1', 0,
     [](const ObservingState& s) { EXPECT_EQ(s.horizonAzimuth, -90_r); }},
    {"HorizonEast", AskHorizon, "3", '1', 0,
     [](const ObservingState& s) { EXPECT_EQ(s.horizonAzimuth, -180_r); }},
    {"HorizonWest", AskHorizon, "4", '1', 0,
     [](const ObservingState& s) { EXPECT_EQ(s.horizonAzimuth, 0_r); }},
    {"YearNotANumberFlashes", AskYear, "12x{Enter}1989{Enter}", '1', 1,
     [](const ObservingState& s) {
       // The answer fills both year fields, so they start out equal; the date carry later moves
       // calendarYear alone. The value must fit 16 bits: 40000 is refused, while -500 passes.
       EXPECT_EQ(s.year, 1989);
       EXPECT_EQ(s.calendarYear, 1989);
     }},
    {"YearBareEnterFlashes", AskYear, "{Enter}1992{Enter}", '1', 1,
     [](const ObservingState& s) { EXPECT_EQ(s.calendarYear, 1992); }},
    {"YearBeyondSixteenBitsFlashes", AskYear, "40000{Enter}-500{Enter}", '1', 1,
     [](const ObservingState& s) { EXPECT_EQ(s.calendarYear, -500); }},
    {"MonthFractionsOutsideFlash", AskMonth, "0.5{Enter}12.5{Enter}3.4{Enter}", '1', 2,
     [](const ObservingState& s) {
       // monthValue keeps what was typed, while month is the rounded number that goes with the
       // name: 3.4 gives 3, and 11.5 gives 12.
       EXPECT_EQ(s.month, 3);
       EXPECT_EQ(s.monthValue, 3.4_r);
       EXPECT_EQ(s.monthName, "March");
     }},
    {"MonthRoundsHalfUp", AskMonth, "11.5{Enter}", '1', 0,
     [](const ObservingState& s) {
       EXPECT_EQ(s.month, 12);
       EXPECT_EQ(s.monthName, "December");
     }},
    {"DayThirtyOne", AskDay, "31{Enter}", '1', 0,
     [](const ObservingState& s) { EXPECT_EQ(s.dayValue, 31_r); }},
    {"DayThirtyTwoFlashes", AskDay, "32{Enter}5{Enter}", '1', 1,
     [](const ObservingState& s) { EXPECT_EQ(s.dayValue, 5_r); }},
    {"DayZeroAskedSilently", AskDay, "0{Enter}-1{Enter}5.5{Enter}", '1', 0,
     [](const ObservingState& s) {
       // Zero and negative days are asked again without a flash, unlike 32, which flashes. The
       // fraction survives in utDay and dayValue, while dayOfMonth drops it.
       EXPECT_EQ(s.utDay, 5.5_r);
       EXPECT_EQ(s.dayValue, 5.5_r);
       EXPECT_EQ(s.dayOfMonth, 5);
     }},
    {"TimeJustBeforeMidnight", AskTime, "23.99{Enter}", '1', 0,
     [](const ObservingState& s) { EXPECT_EQ(s.clockEntry, 23.99_r); }},
    {"TimeTwentyFourFlashes", AskTime, "24{Enter}20.75{Enter}", '1', 1,
     [](const ObservingState& s) {
       // The two digits after the point are minutes, not a fraction of an hour, and a value above
       // 59 is accepted: 20.75 splits into hour 20 and minutes 75.
       EXPECT_EQ(s.clockEntry, 20.75_r);
       EXPECT_EQ(s.clockEntryCopy, 20.75_r);
       EXPECT_EQ(s.hourValue, 20_r);
       EXPECT_EQ(s.hourOfDay, 20);
       EXPECT_EQ(s.minuteValue, 75_r);
     }},
    {"ZoneTyped", AskTimeZone, "13{Enter}-12.5{Enter}-12{Enter}", '2', 2,
     [](const ObservingState& s) { EXPECT_EQ(s.timeZone, -12_r); }},
    {"ZoneOfTheDefaultPlaceNotAsked", AskTimeZone, "", '1', 0,
     [](const ObservingState& s) {
       // The zone is filled in without a prompt, so the script holds no key but the final 'z' and
       // the text position does not move.
       EXPECT_EQ(s.timeZone, 8_r);
       EXPECT_EQ(s.textY, 17);  // unchanged
     }},
};

INSTANTIATE_TEST_SUITE_P(Questions, AnswerTest, ::testing::ValuesIn(kAnswerCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Screen x of an echo after `widthText` in the inner viewport.
int EchoX(Screen& screen, const char* widthText) {
  // The inner viewport starts 6 pixels inside the box, just past the second frame at 5. With
  // dialogLeft 118 and textX 20 an echo begins at 144 plus the prompt's width. Tests that draw in
  // the box's own viewport take the 6 off again.
  return screen.state.dialogLeft + 6 + screen.state.textX + TextWidth(screen.device(), widthText);
}

// The script is read as 1 for the mode, 2 for the place, 34 for the latitude, 2 for the horizon,
// then 1989, 2, 28, 20.45 and 8. The one-key choices take no Enter; typed numbers need one.
TEST(DialogLinesTest, StartUpAnswersStandOnTheirLines) {
  // Mode 1, another latitude, facing south, then the date, time and zone.
  Screen screen("1234{Enter}21989{Enter}2{Enter}28{Enter}20.45{Enter}8{Enter}");
  RunStartupDialogs(screen.state, screen.device());
  const int s = screen.LineStep();
  ASSERT_EQ(s, 17);  // lineHeight 10 × 1.7 on EGA at start-up
  EXPECT_TRUE(screen.ShowsTextAt(EchoX(screen, "    YEAR: "), screen.InnerLineY(1), "1989"));
  EXPECT_TRUE(screen.ShowsTextAt(EchoX(screen, "    MONTH (NUMBER): "), screen.InnerLineY(2), "2"));
  EXPECT_TRUE(screen.ShowsTextAt(EchoX(screen, "    DAY: "), screen.InnerLineY(3), "28"));
  const int timeX = screen.state.dialogLeft + 6 + screen.state.textX;
  EXPECT_TRUE(screen.ShowsTextAt(timeX, screen.InnerLineY(4), "    TIME "));
  EXPECT_TRUE(
      screen.ShowsTextAt(timeX, screen.InnerLineY(5), "    HOUR.MINUTES ON 24 HR STANDARD): "));
  // The echo starts one character beyond the prompt's end.
  EXPECT_TRUE(screen.ShowsTextAt(EchoX(screen, "    (HOUR.MINUTES ON 24 HR STANDARD): "),
                                 screen.InnerLineY(5), "20.45"));
  EXPECT_TRUE(
      screen.ShowsTextAt(EchoX(screen, "    TIME ZONE (PST=8): "), screen.InnerLineY(6), "8"));
  EXPECT_EQ(screen.state.textY, 7 * s);
  EXPECT_EQ(screen.state.latitude, 34_r);
  EXPECT_EQ(screen.state.horizonAzimuth, -90_r);
  EXPECT_EQ(screen.state.timeZone, 8_r);
}

TEST(DialogLinesTest, ViewingOptionsInTheOpenBox) {
  Screen screen("1");
  OpenDialogBox(screen.state, screen.device());
  AskViewingMode(screen.state, screen.device());
  // Still the box's own viewport, not the inner one.
  const int x = screen.state.dialogLeft + screen.state.textX;
  const int top = screen.state.dialogTop;
  const int s = screen.LineStep();
  EXPECT_TRUE(screen.ShowsTextAt(x, top + 2 * s, "             VIEWING OPTIONS "));
  EXPECT_TRUE(screen.ShowsTextAt(x, top + 5 * s, "        1.SKY FOR A SPECIFIC DATE"));
  EXPECT_TRUE(screen.ShowsTextAt(x, top + 6 * s, "        2.PERIODIC UPDATES AT SPECIFIED"));
  EXPECT_TRUE(screen.ShowsTextAt(x, top + 7 * s, "          TIME INTERVALS"));
  EXPECT_TRUE(screen.ShowsTextAt(x, top + 9 * s, "        SELECT MODE BY NUMBER: "));
}

TEST(DialogLinesTest, PlaceDialogSevenLinesLowerAfterTheIntervalDialog) {
  Screen screen("22{Enter}1");
  OpenDialogBox(screen.state, screen.device());
  AskViewingMode(screen.state, screen.device());
  AskUpdateInterval(screen.state, screen.device());
  const int x = screen.state.dialogLeft + 6 + screen.state.textX;
  EXPECT_TRUE(screen.ShowsTextAt(x, screen.InnerLineY(2), "            UPDATE PARAMETERS"));
  EXPECT_TRUE(
      screen.ShowsTextAt(x, screen.InnerLineY(5), "  TIME INTERVAL IN HOURS BETWEEN DISPLAYS: "));
  EXPECT_TRUE(
      screen.ShowsTextAt(x, screen.InnerLineY(7), "  [All intervals greater than one day should"));
  EXPECT_TRUE(screen.ShowsTextAt(x, screen.InnerLineY(8), "   be in multiples of 24] "));
  AskLocation(screen.state, screen.device());
  EXPECT_TRUE(screen.ShowsTextAt(x, screen.InnerLineY(8), "         LOCATION OF OBSERVER"));
  EXPECT_TRUE(screen.ShowsTextAt(x, screen.InnerLineY(10), "        1. Home"));
  EXPECT_TRUE(screen.ShowsTextAt(x, screen.InnerLineY(11), "        2. ANOTHER LATITUDE"));
  EXPECT_TRUE(screen.ShowsTextAt(x, screen.InnerLineY(13), "       SELECT LOCATION BY NUMBER: "));
}

// Day 0 is asked again without erasing, so the 7 lands on top of the 0 and the mixed pixels do not
// pass as a 7. Day 32 flashes, which clears the echo, and the 7 stands alone.
TEST(DialogLinesTest, SilentReaskKeepsTheOldEchoAndAFlashErasesIt) {
  {
    Screen screen("0{Enter}7{Enter}");
    OpenDialogBox(screen.state, screen.device());
    AskDay(screen.state, screen.device());
    const int x = EchoX(screen, "    DAY: ") - 6;  // the box viewport, not the inner one
    EXPECT_FALSE(screen.ShowsTextAt(x, screen.state.dialogTop + 17, "7")) << "0 still under 7";
  }
  {
    Screen screen("32{Enter}7{Enter}");
    OpenDialogBox(screen.state, screen.device());
    AskDay(screen.state, screen.device());
    const int x = EchoX(screen, "    DAY: ") - 6;  // the box viewport, not the inner one
    EXPECT_TRUE(screen.ShowsTextAt(x, screen.state.dialogTop + 17, "7"));
  }
}

TEST(DialogLinesTest, HorizonPromptWrittenAgainForEveryKey) {
  Screen screen("xy1");
  OpenDialogBox(screen.state, screen.device());
  AskHorizon(screen.state, screen.device());
  const int x = screen.state.dialogLeft + screen.state.textX;
  const int top = screen.state.dialogTop, s = screen.LineStep();
  EXPECT_TRUE(screen.ShowsTextAt(x, top + s, "            HORIZON"));
  EXPECT_TRUE(screen.ShowsTextAt(x, top + 3 * s, "        1. FACING NORTH "));
  EXPECT_TRUE(screen.ShowsTextAt(x, top + 4 * s, "        2. FACING SOUTH "));
  EXPECT_TRUE(screen.ShowsTextAt(x, top + 6 * s, "        3. FACING EAST "));
  EXPECT_TRUE(screen.ShowsTextAt(x, top + 7 * s, "        4. FACING WEST "));
  EXPECT_TRUE(screen.ShowsTextAt(x, top + 9 * s, "       SELECT HORIZON BY NUMBER: "));
}

// With firstRun false the flags decide what is asked. The script gives 12 for the day and 5 for
// the zone: a question asked without its flag would swallow one of these answers, and the reverse
// order would leave 5 in the day.
TEST(ChangeFlagsTest, OnlyFlaggedQuestionsAreAskedInTheirOrder) {
  // Later: the day (flag 4) and the zone (flag 6) only; the zone is typed
  // because the place is another latitude.
  Screen screen("12{Enter}5{Enter}z");
  ObservingState& s = screen.state;
  s.firstRun = false;
  s.locationChoice = '2';
  s.changeFlags[kChangeDay] = kEntryChosen;
  s.changeFlags[kChangeTimeZone] = kEntryChosen;
  OpenDialogBox(s, screen.device());
  AskDateAndTime(s, screen.device());
  EXPECT_EQ(s.dayValue, 12_r);
  EXPECT_EQ(s.timeZone, 5_r);
  EXPECT_EQ(ReadKey(screen.device()), 'z');
}

// The horizon comes before the place here, the reverse of the start-up order. The keys are 3 for
// east, 2 for another latitude, then 45. Asked the other way round, the place question would pass
// over the '3' and take "245", leaving the horizon nothing but the 'z'.
TEST(ChangeFlagsTest, HorizonBeforePlace) {
  Screen screen("3245{Enter}z");
  ObservingState& s = screen.state;
  s.firstRun = false;
  s.changeFlags[kChangeHorizon] = kEntryChosen;
  s.changeFlags[kChangeLatitude] = kEntryChosen;
  OpenDialogBox(s, screen.device());
  AskPlaceAndHorizon(s, screen.device());
  EXPECT_EQ(s.horizonChoice, '3');
  EXPECT_EQ(s.latitude, 45_r);
  EXPECT_EQ(ReadKey(screen.device()), 'z');
}

}  // namespace
