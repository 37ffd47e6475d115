// The whole program on the headless device: the start-up answered, the
// first sky with the menu bar, the menu keys, the periodic mode, the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "common/program_stop.h"
#include "device/console.h"
#include "device/device.h"
#include "device/graph.h"
#include "hosts/hosts.h"
#include "program_run.h"
#include "shell/main_program.h"
#include "shell/periodic_mode.h"
#include "state/observing_state.h"
#include "support/rgb_image.h"
#include "support/run_folder.h"

namespace {

// The title key, mode 1, the default place, then a date and time.
const std::string kTitleKey = "x";
const std::string kDate = "1989{Enter}2{Enter}28{Enter}20.45{Enter}";

struct StartCase {
  const char* name;
  char graphicsChoice;
  std::string answers;  // after the title key
  Real48 latitude, azimuth, zone;
  int menuTop;
};

class StartUpTest : public ::testing::TestWithParam<StartCase> {};

TEST_P(StartUpTest, EndsOnTheSkyWithTheMenuBar) {
  const StartCase& c = GetParam();
  ProgramRun run(kTitleKey + c.answers);
  EXPECT_EQ(run.exitCode, kExitScriptExhausted);  // waiting for a menu key
  const ObservingState& s = run.state;
  EXPECT_FALSE(s.firstRun);
  EXPECT_EQ(s.latitude, c.latitude);
  EXPECT_EQ(s.horizonAzimuth, c.azimuth);
  EXPECT_EQ(s.timeZone, c.zone);
  EXPECT_EQ(s.calendarYear, 1989);
  EXPECT_EQ(s.menuTop, c.menuTop);
  EXPECT_EQ(s.lineHeight, 8);
  EXPECT_TRUE(MenuBarOn(run, 0));
  // The dialog box is gone: its yellow double frame was cleared away.
  EXPECT_LT(run.Count(0, s.dialogLeft, s.dialogTop, s.dialogRight, s.dialogTop, kYellow),
            (s.dialogRight - s.dialogLeft) / 2);
}

const StartCase kStartCases[] = {
    {"DefaultPlaceFacingNorth", '1', "111" + kDate, 34.05_r, 90_r, 8_r, 309},
    {"DefaultPlaceFacingSouth", '1', "112" + kDate, 34.05_r, -90_r, 8_r, 309},
    {"DefaultPlaceFacingEast", '1', "113" + kDate, 34.05_r, -180_r, 8_r, 309},
    {"TypedLatitudeAndZoneFacingWest", '1', "1251.5{Enter}4" + kDate + "-1{Enter}", 51.5_r, 0_r,
     -1_r, 309},
};

INSTANTIATE_TEST_SUITE_P(Answers, StartUpTest, ::testing::ValuesIn(kStartCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StartUpTest, CgaLayout) {
  ProgramRun run(kTitleKey + "111" + kDate, '2');
  EXPECT_EQ(run.exitCode, kExitScriptExhausted);
  EXPECT_EQ(run.state.menuLeft, 42);
  EXPECT_EQ(run.state.menuTop, 159);
  EXPECT_EQ(run.state.menuRight, 596);
  EXPECT_EQ(run.state.menuBottom, 189);
  EXPECT_EQ(run.state.lineHeight, 8);
}

TEST(MenuRunTest, OneHidesTheBarAndNineEndsWithExitZero) {
  ProgramRun hidden(kTitleKey + "111" + kDate + "1ab");
  EXPECT_EQ(hidden.exitCode, kExitScriptExhausted);
  EXPECT_FALSE(MenuBarOn(hidden, 0));
  const ObservingState& s = hidden.state;
  // No trace of the frame: the sky is back over the whole rectangle.
  EXPECT_LT(hidden.Count(0, s.menuLeft, s.menuTop, s.menuRight, s.menuTop, s.frameColour),
            (s.menuRight - s.menuLeft) / 2);

  ProgramRun shown(kTitleKey + "111" + kDate + "1ab{Esc}x8");
  EXPECT_EQ(shown.exitCode, kExitScriptExhausted);
  EXPECT_TRUE(MenuBarOn(shown, 0));

  ProgramRun ended(kTitleKey + "111" + kDate + "1{Esc}8q9");
  EXPECT_EQ(ended.exitCode, 0);
  EXPECT_EQ(ended.state.menuChoice, '9');
  EXPECT_FALSE(GraphStarted(*ended.device));
}

// --- The periodic mode -------------------------------------------------------

// Mode 2 with an interval, the default place facing north, then a date and
// 20.45 as the time.
std::string Periodic(const std::string& interval, const std::string& year,
                     const std::string& clock = "20.45", const std::string& month = "2",
                     const std::string& day = "28") {
  return kTitleKey + "2" + interval + "{Enter}11" + year + "{Enter}" + month + "{Enter}" + day +
         "{Enter}" + clock + "{Enter}";
}

// The date box's outer frame, (209, 5) to (429, 29), is drawn before the
// sky: a star may cover a few of its pixels.
constexpr int kDateBoxEdge = 2 * 221 - 20;

bool DateBoxOn(const ProgramRun& run, int page) {
  return run.Count(page, 209, 5, 429, 5, kYellow) + run.Count(page, 209, 29, 429, 29, kYellow) >=
             kDateBoxEdge &&
         run.Count(page, 208, 5, 208, 5, kYellow) == 0;
}

// Every pixel of `text` drawn at (x, y) in the built-in font is white on
// the page (stars may add further white pixels around it).
bool TextInked(const ProgramRun& run, int page, int x, int y, const std::string& text) {
  DevicePtr reference = CreateHeadlessDevice("", run.folder.path());
  InitGraph(*reference, run.state.graphDriver, run.state.graphMode, "");
  SetColor(*reference, kWhite);
  OutTextXY(*reference, x, y, text);
  const int width = PageWidth(*reference);
  const unsigned char* want = PagePixels(*reference, 0);
  const unsigned char* have = PagePixels(*run.device, page);
  int inked = 0;
  for (int i = 0; i < width * PageHeight(*reference); ++i) {
    if (want[i] == 15) {
      if (have[i] != 15) return false;
      ++inked;
    }
  }
  return inked > 0;
}

// The same on a snapshot: every pixel of the text shows white.
bool TextInked(const ProgramRun& run, const RgbImage& image, int x, int y,
               const std::string& text) {
  DevicePtr reference = CreateHeadlessDevice("", run.folder.path());
  InitGraph(*reference, run.state.graphDriver, run.state.graphMode, "");
  SetColor(*reference, kWhite);
  OutTextXY(*reference, x, y, text);
  const unsigned white = DisplayedColour(*reference, kWhite);
  const int width = PageWidth(*reference);
  const unsigned char* want = PagePixels(*reference, 0);
  if (image.width != width) return false;
  int inked = 0;
  for (int i = 0; i < width * PageHeight(*reference); ++i) {
    if (want[i] == 15) {
      if (image.Colour(i % width, i / width) != white) return false;
      ++inked;
    }
  }
  return inked > 0;
}

bool DateBoxOn(const ProgramRun& run, const RgbImage& image) {
  const unsigned yellow = DisplayedColour(*run.device, kYellow);
  if (image.width != PageWidth(*run.device)) return false;
  int edge = 0;
  for (int x = 209; x <= 429; ++x)
    edge += (image.Colour(x, 5) == yellow) + (image.Colour(x, 29) == yellow);
  return edge >= kDateBoxEdge && image.Colour(208, 5) != yellow && image.Colour(430, 5) != yellow;
}

TEST(PeriodicRunTest, FirstPictureIsOneIntervalAfterTheStartUpAndEscapeEndsAfterIt) {
  ProgramRun run(Periodic("2", "1989") + "{snap first}{Esc}");
  EXPECT_EQ(run.exitCode, kExitScriptExhausted);  // at the menu
  EXPECT_EQ(run.state.viewingMode, '1');
  EXPECT_EQ(run.state.clockEntry, 20.45_r + 2_r);  // exactly one picture
  EXPECT_EQ(run.state.month, 2);
  EXPECT_EQ(run.state.dayValue, 28_r);
  const RgbImage first = run.Snapshot("first");
  EXPECT_TRUE(DateBoxOn(run, first));
  EXPECT_TRUE(TextInked(run, first, 319 - 88, 13, "February 28 1989 22:00"));
  EXPECT_EQ(run.Events("snap first"), 1);
  EXPECT_TRUE(MenuBarOn(run, 1));  // the last sky, with the menu over it, on the page shown
}

// Lines of what was said that begin with `start`.
int LinesSaidBeginningWith(const ProgramRun& run, const std::string& start) {
  int count = 0;
  for (size_t at = 0; at < run.said.size();) {
    const size_t end = std::min(run.said.find('\n', at), run.said.size());
    count += run.said.compare(at, start.size(), start) == 0;
    at = end + 1;
  }
  return count;
}

TEST(PeriodicRunTest, EachPictureSaysWhatChangedAndTheSkyAfterEscapeIsSaidWhole) {
  // The start's sky, two periodic pictures two hours apart, and the sky
  // left after Escape.
  ProgramRun run(Periodic("2", "1989") + "a{Esc}");
  ASSERT_EQ(run.exitCode, kExitScriptExhausted) << run.said;
  // Every picture says its moment.
  for (const char* moment :
       {"28 February 1989, 20:45,", "28 February 1989, 22:45,", "1 March 1989, 0:45,"}) {
    EXPECT_NE(run.said.find(moment), std::string::npos) << moment << "\n" << run.said;
  }
  // The view stays the same: said by the start's sky and by the sky after
  // Escape, not by the periodic pictures between.
  const int pictures = LinesSaidBeginningWith(run, "28 February 1989, ") +
                       LinesSaidBeginningWith(run, "1 March 1989, ");
  EXPECT_EQ(LinesSaidBeginningWith(run, "Facing "), 2) << run.said;
  EXPECT_GT(pictures, 2) << run.said;
}

TEST(PeriodicRunTest, ChosenAnewInTheOptionsItsFirstSkyIsSaidWhole) {
  // The start's sky for one date; the options' "everything anew" choose
  // the periodic mode from the same moment: that sky is drawn again and
  // said whole, as the start's sky is, before the mode's pictures say what
  // changed.
  ProgramRun run(kTitleKey + "111" + kDate + "21" + "22{Enter}11" + kDate + "a{Esc}");
  ASSERT_EQ(run.exitCode, kExitScriptExhausted) << run.said;
  EXPECT_EQ(LinesSaidBeginningWith(run, "28 February 1989, 20:45,"), 2) << run.said;
  // The start's sky, the options' sky and the sky left after Escape.
  EXPECT_EQ(LinesSaidBeginningWith(run, "Facing "), 3) << run.said;
}

struct CarryCase {
  const char* name;
  const char* year;
  int month, day;
};

class PeriodicCarryTest : public ::testing::TestWithParam<CarryCase> {};

TEST_P(PeriodicCarryTest, SecondPictureCarriesIntoMarchOnlyWhenFebruaryIsOver) {
  const CarryCase& c = GetParam();
  ProgramRun run(Periodic("2", c.year) + "a{snap second}{Esc}");
  EXPECT_EQ(run.exitCode, kExitScriptExhausted);
  EXPECT_EQ(run.state.clockEntry, 20.45_r + 2_r + 2_r - 24_r);
  EXPECT_EQ(run.state.month, c.month);
  EXPECT_EQ(Trunc(run.state.dayValue), c.day);
  // The key after the first picture wrote its date over the shown page,
  // in the text cells of column 1 and column 75 of row 1.
  EXPECT_EQ(run.Events(" text 2/28"), 1);
  EXPECT_EQ(run.Events(" text 22:00"), 1);
  EXPECT_TRUE(TextInked(run, 1, 0, 0, "2/28"));
  EXPECT_TRUE(TextInked(run, 1, 74 * 8, 0, "22:00"));
  // The second picture, as shown.
  const std::string date =
      std::string(c.month == 3 ? "March 1" : "February 29") + " " + c.year + " 0:00";
  const RgbImage second = run.Snapshot("second");
  EXPECT_TRUE(DateBoxOn(run, second));
  EXPECT_TRUE(TextInked(run, second, 319 - static_cast<int>(date.size()) * 4, 13, date));
}

INSTANTIATE_TEST_SUITE_P(Years, PeriodicCarryTest,
                         ::testing::Values(CarryCase{"NotDivisibleByFour", "1989", 3, 1},
                                           CarryCase{"DivisibleByFour", "1992", 2, 29}),
                         [](const auto& info) { return std::string(info.param.name); });

struct PictureCase {
  const char* name;
  const char *interval, *year, *month, *day, *clock;
  int picture;       // the periodic picture looked at, from 1
  const char* text;  // what its date box shows
};

class PeriodicPictureTest : public ::testing::TestWithParam<PictureCase> {};

TEST_P(PeriodicPictureTest, DateBoxOfTheNthPicture) {
  const PictureCase& c = GetParam();
  // A key after each earlier picture, a snapshot after the one wanted.
  std::string keys = Periodic(c.interval, c.year, c.clock, c.month, c.day);
  for (int i = 1; i < c.picture; ++i) keys += "a";
  ProgramRun run(keys + "{snap shot}{Esc}");
  EXPECT_EQ(run.exitCode, kExitScriptExhausted);
  const RgbImage shot = run.Snapshot("shot");
  const std::string text = c.text;
  EXPECT_TRUE(DateBoxOn(run, shot));
  EXPECT_TRUE(TextInked(run, shot, 319 - static_cast<int>(text.size()) * 4, 13, text)) << text;
}

const PictureCase kPictureCases[] = {
    {"TwoHoursFirst", "2", "1989", "2", "28", "20.45", 1, "February 28 1989 22:00"},
    {"TwoHoursCarry1989", "2", "1989", "2", "28", "20.45", 2, "March 1 1989 0:00"},
    {"TwoHoursLeapDay1992", "2", "1992", "2", "28", "20.45", 2, "February 29 1992 0:00"},
    {"YearCarry", "2", "1989", "12", "31", "23", 1, "January 1 1990 1:00"},
    {"FortyDaysFirst", "960", "1989", "1", "10", "12", 1, "February 19 1989 12:00"},
    {"FortyDaysSecond", "960", "1989", "1", "10", "12", 2, "March 31 1989 12:00"},
    {"FortyDaysThird", "960", "1989", "1", "10", "12", 3, "April 40 1989 12:00"},
    {"DailyThroughLeapDay", "24", "1991", "12", "31", "21", 60, "February 29 1992 21:00"},
    {"DailyAfterLeapDay", "24", "1991", "12", "31", "21", 61, "March 1 1992 21:00"},
    {"HalfAnHourInHundredths", "0.5", "1989", "2", "28", "20.45", 1, "February 28 1989 20:00"},
};

INSTANTIATE_TEST_SUITE_P(Pictures, PeriodicPictureTest, ::testing::ValuesIn(kPictureCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PeriodicRunTest, PicturesAlternateBetweenThePagesAndFOneHidesTheBox) {
  // Three pictures: page 1, page 0, page 1; then the last sky on page 1.
  ProgramRun shown(Periodic("2", "1989") + "aa{Esc}");
  ProgramRun hidden(Periodic("2", "1989") + "{F1}{F1}{Esc}");
  EXPECT_TRUE(DateBoxOn(shown, 0)) << "the second picture, on page 0, has its box";
  EXPECT_FALSE(DateBoxOn(hidden, 0)) << "after F1 the second picture has none";
  EXPECT_EQ(shown.state.clockEntry, hidden.state.clockEntry);
  EXPECT_EQ(hidden.state.updateKey, kKeyEscape);
  // F1 is any other key: it too writes the date on the text screen.
  EXPECT_EQ(hidden.Events(" text 2/28"), 1);
}

TEST(PeriodicRunTest, CricketsAtNightOnlyWhenWanted) {
  // One run of the chirps is 2 × 60 bursts of 8 tones of 5 ms.
  auto chirps = [](const std::string& keys, char crickets) {
    ProgramRun run(keys, '1', crickets);
    EXPECT_EQ(run.exitCode, kExitScriptExhausted);
    return run.EventsEnding(" delay 5");
  };
  // Night: the start-up picture, the first periodic one and the last sky
  // chirp; a key adds its own chirps and another picture.
  const int perRun = chirps(Periodic("2", "1989") + "{Esc}", 'y') / 3;
  EXPECT_GT(perRun, 0);
  EXPECT_EQ(chirps(Periodic("2", "1989") + "a{Esc}", 'y'), 5 * perRun);
  EXPECT_EQ(chirps(Periodic("2", "1989") + "a{Esc}", 'n'), 0);
  EXPECT_EQ(chirps(Periodic("2", "1989", "10") + "a{Esc}", 'y'), 0) << "by day";
}

TEST(PeriodicRunTest, OnePageCgaScreenDrawsWhereItShows) {
  ProgramRun run(Periodic("2", "1989") + "a{snap second}{Esc}9", '2');
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.state.clockEntry, 20.45_r + 2_r + 2_r - 24_r);
  EXPECT_EQ(run.state.month, 3);
  // The box in the colour in force (white on two colours), the date in it.
  const RgbImage second = run.Snapshot("second");
  ASSERT_EQ(second.height, 200);
  const unsigned white = DisplayedColour(*run.device, kWhite);
  int edge = 0;
  for (int x = 209; x <= 429; ++x) edge += second.Colour(x, 5) == white;
  EXPECT_GE(edge, 200);
}

TEST(PeriodicRunTest, HugeIntervalEndsAndKeepsARealDate) {
  ProgramRun run(Periodic("1E30", "1989") + "aaa{Esc}9");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_GE(run.state.clockEntry, 0_r);
  EXPECT_LT(run.state.clockEntry, 24_r);
  EXPECT_LE(run.state.dayValue.ToDouble(), kLargestDayValue);
}

// --- The runner program --------------------------------------------------------

TEST(HeadlessRunnerTest, StartUpAnsweredThenNineEndsWithExitZero) {
  RunFolder folder;
  folder.WriteConfig(ConfigFor('1'));
  const std::string keys = kTitleKey + "111" + kDate + "{snap sky}89";
  EXPECT_EQ(RunCommand(BinPath("vdome-headless") + " - " + folder.path(), keys, nullptr), 0);
  RgbImage sky, last;
  ASSERT_TRUE(ReadPng(folder.path() + "/sky.png", sky));
  ASSERT_TRUE(ReadPng(folder.path() + "/final.png", last));
  // "8" only drew the bar again, "9" ended at once: the same picture.
  EXPECT_EQ(sky.rgb, last.rgb);
  // The bar's top edge, one colour from end to end, not the black sky.
  const unsigned edge = sky.Colour(42, 309);
  EXPECT_NE(edge, 0u);
  for (int x = 42; x <= 596; ++x) ASSERT_EQ(sky.Colour(x, 309), edge) << x;
}

TEST(HeadlessRunnerTest, HugeIntervalRunsAndEnds) {
  RunFolder folder;
  folder.WriteConfig(ConfigFor('1'));
  EXPECT_EQ(RunCommand(BinPath("vdome-headless") + " - " + folder.path(),
                       Periodic("1E30", "1989") + "a{Esc}9", nullptr),
            0);
}

}  // namespace
