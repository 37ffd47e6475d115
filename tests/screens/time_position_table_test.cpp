// The time and position table, read back from the screen: the 8×8 cells
// at the table's columns (text from 2 line heights in) and its line steps.
#include "screens/time_position_table.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "common/program_stop.h"
#include "device/console.h"
#include "device/device.h"
#include "device/graph.h"
#include "screen_text.h"
#include "screens_fixture.h"
#include "shell/menu_bar.h"

namespace {

// After the menu bar is drawn a line is 8 pixels high; the table's lines
// are Trunc(8 × 1.7) = 13 pixels apart on EGA and Trunc(8 × 1.2) = 9 on
// CGA and VGA, the first at one step below the box's top, 16 pixels in.
struct Layout {
  char graphicsChoice;
  int step;
  int firstBodyLine;  // the Sun's line: one blank line after the legend, two on EGA
};
const Layout kLayouts[] = {{'1', 13, 9}, {'2', 9, 8}, {'3', 9, 8}};

// What line `line` (1 = the date line) of the open table reads, `cells`
// characters from its left edge (46 reach just short of the inner frame).
std::string TableLine(Screen& screen, const Layout& layout, int line, int cells = 46) {
  const ObservingState& s = screen.state;
  return ReadScreenText(screen.device(), s.dialogLeft + 16, s.dialogTop + line * layout.step, cells,
                        screen.White());
}

// Runs the table with `keys` (not ending in Escape), leaving it on the
// screen when the keys run out.
void ShowUntilKeysRunOut(Screen& screen) {
  try {
    ShowTimeAndPositionTable(screen.state, screen.device());
    FAIL() << "the table ended without Escape";
  } catch (const ProgramStop& stop) {
    EXPECT_EQ(stop.exitCode, kExitScriptExhausted);
  }
}

std::string Trimmed(std::string text) {
  return text.erase(text.find_last_not_of(' ') + 1);
}

class TableOnAdapter : public ::testing::TestWithParam<Layout> {};

// 28 February 1989, 20.45 Pacific standard time: 1 March 1989 at 4.75 h UT
// is Julian Day 2447586.5 + 4.75 / 24 = 2447586.698, and the sidereal time
// of the zone's meridian about 7.35 h, that is 7 h 21 min. The Sun stands
// near 22 h 46 min and −7° 40′, and the Moon wanes eight days after full.
TEST_P(TableOnAdapter, WorkedMomentReadsOnTheScreen) {
  const Layout& layout = GetParam();
  RunFolder folder({"vdome.xyz"});
  Screen screen("ab{F1}", layout.graphicsChoice);
  ShowRealSky(screen, {layout.graphicsChoice, 34.05_r, 1989, 2_r, 28_r, 20.45_r, 8_r, '2', 0_r});
  // Whatever the questions left here, the table takes them afresh.
  screen.state.hourOfDay = 3;
  screen.state.minuteValue = 7_r;
  screen.state.dayOfMonth = 1;
  ShowUntilKeysRunOut(screen);
  SavePicture(screen, "table-" + AdapterName(layout.graphicsChoice));
  EXPECT_EQ(screen.state.hourOfDay, 20);
  EXPECT_EQ(Round(screen.state.minuteValue), 45);
  EXPECT_EQ(screen.state.dayOfMonth, 28);

  EXPECT_EQ(Trimmed(TableLine(screen, layout, 1)),
            "DATE: February 28,1989  Julian Day: 2447586.70");
  EXPECT_EQ(Trimmed(TableLine(screen, layout, 2)), "TIME: Solar  20:45(Zone  8)  Sidereal  7:21");
  EXPECT_EQ(Trimmed(TableLine(screen, layout, 3)), "");
  EXPECT_EQ(Trimmed(TableLine(screen, layout, 4)), " OBJECT   RIGHT ASCENSION   DECLINATION");
  EXPECT_EQ(TableLine(screen, layout, 5, 41), std::string(40, '-') + " ");
  EXPECT_EQ(TableLine(screen, layout, 6, 38), "            h  m s            o  ' \"  ");
  for (int line = 7; line < layout.firstBodyLine; ++line) {
    EXPECT_EQ(Trimmed(TableLine(screen, layout, line)), "") << "line " << line;
  }
  const char* const names[] = {"Sun",     "Moon",   "Mercury", "Venus",   "Mars",
                               "Jupiter", "Saturn", "Uranus",  "Neptune", "Pluto"};
  const std::regex row(R"(([A-Za-z]+) +\d\d \d\d \d\d {9}[-+ ]\d\d \d\d \d\d)");
  for (int k = 0; k < 10; ++k) {
    const std::string text = Trimmed(TableLine(screen, layout, layout.firstBodyLine + k));
    std::smatch match;
    ASSERT_TRUE(std::regex_match(text, match, row)) << text;
    EXPECT_EQ(match[1].str(), names[k]);
    EXPECT_EQ(text.size(), 38u) << text;
  }
  const std::string sun = TableLine(screen, layout, layout.firstBodyLine, 38);
  EXPECT_EQ(sun.substr(12, 4), "22 4") << sun;
  EXPECT_EQ(sun.substr(29, 3), "-07") << sun;
  EXPECT_EQ(Trimmed(TableLine(screen, layout, layout.firstBodyLine + 10)), "");
  const std::string moon = Trimmed(TableLine(screen, layout, layout.firstBodyLine + 11));
  EXPECT_TRUE(std::regex_match(moon, std::regex(R"( MOON: Waning   0\.\d\d Illuminated)"))) << moon;
  // Nothing below the Moon line inside the inner frame.
  const ObservingState& s = screen.state;
  const int belowMoon = s.dialogTop + (layout.firstBodyLine + 12) * layout.step;
  EXPECT_EQ(screen.CountPixels(s.dialogLeft + 6, belowMoon, s.dialogRight - 6, s.dialogBottom - 6,
                               screen.White()),
            0);
}

INSTANTIATE_TEST_SUITE_P(Adapters, TableOnAdapter, ::testing::ValuesIn(kLayouts),
                         [](const auto& info) { return AdapterName(info.param.graphicsChoice); });

// A state made by hand for the values a real moment rarely gives.
struct RowCase {
  int body;
  double ra, dec;
  const char* row;  // the 38 columns
};
const RowCase kRows[] = {
    {1, 22.5, -9.75, "Sun         22 30 00         -09 45 00"},
    // Exactly 0 has no sign.
    {2, 0.0, 0.0, "Moon        00 00 00          00 00 00"},
    {3, 12.25, -0.5, "Mercury     12 15 00         -00 30 00"},
    // Seconds of 59.5 or more show as 60, the minutes unchanged.
    {4, 5 + 59 / 60.0 + 59.7 / 3600, 10 + 20 / 60.0 + 59.6 / 3600,
     "Venus       05 59 60         +10 20 60"},
    {5, 23.999, 45.123, "Mars        23 59 56         +45 07 23"},
    {6, 0.0001, 89.99999, "Jupiter     00 00 00         +89 59 60"},
    {7, 6 + 30 / 60.0 + 29.4 / 3600, -89.99999, "Saturn      06 30 29         -89 59 60"},
    // The smallest declinations keep their sign.
    {8, 18.0, 0.00001, "Uranus      18 00 00         +00 00 00"},
    {9, 3 + 1.5 / 60, -0.00001, "Neptune     03 01 30         -00 00 00"},
    {10, 9.5, 1 / 3600.0, "Pluto       09 30 00         +00 00 01"},
};

// A moment without a real date behind it: the table shows the state.
void SetHandMadeMoment(ObservingState& s) {
  s.viewingMode = '1';
  s.month = 5;  // the table names the month from its number: May
  s.dayValue = 5.75_r;
  s.year = 2000;
  s.julianDay = 2451670.2449_r;
  s.clockEntry = 9.05_r;
  s.timeZone = 8_r;
  s.localSiderealTime = 7.35_r;
  s.phaseWord = "Waxing";
  s.illuminatedFraction = 0.875_r;
  for (const RowCase& c : kRows) {
    s.raHours[c.body] = Real48(c.ra);
    s.decDegrees[c.body] = Real48(c.dec);
  }
}

TEST_P(TableOnAdapter, RowsShowTwoDigitPartsAndSecondsThatAreNotCarried) {
  const Layout& layout = GetParam();
  Screen screen("", layout.graphicsChoice);
  ShowPatternSky(screen);
  SetHandMadeMoment(screen.state);
  ShowUntilKeysRunOut(screen);
  EXPECT_EQ(Trimmed(TableLine(screen, layout, 1)), "DATE: May 5,2000  Julian Day: 2451670.24");
  EXPECT_EQ(Trimmed(TableLine(screen, layout, 2)), "TIME: Solar  9: 5(Zone  8)  Sidereal  7:21");
  for (const RowCase& c : kRows) {
    EXPECT_EQ(TableLine(screen, layout, layout.firstBodyLine + c.body - 1, 39),
              std::string(c.row) + " ");
  }
  EXPECT_EQ(Trimmed(TableLine(screen, layout, layout.firstBodyLine + 11)),
            " MOON: Waxing   0.88 Illuminated");
}

struct TimeCase {
  double clock, zone, sidereal;
  const char* line;
};
const TimeCase kTimes[] = {
    {9.05, 8, 7.35, "TIME: Solar  9: 5(Zone  8)  Sidereal  7:21"},
    // Sidereal minutes of 59.5 or more show as 60, the hour unchanged.
    {20.45, -5, 7 + 59.7 / 60, "TIME: Solar  20:45(Zone -5)  Sidereal  7:60"},
    {0.0, 10, 23.999, "TIME: Solar  0: 0(Zone 10)  Sidereal  23:60"},
    {23.59, 0, 0.0, "TIME: Solar  23:59(Zone  0)  Sidereal  0: 0"},
    {12.30, -12, 12.5, "TIME: Solar  12:30(Zone-12)  Sidereal  12:30"},
};

struct MoonCase {
  const char* phaseWord;
  double illuminated;
  const char* line;
};
const MoonCase kMoons[] = {
    {"Full", 1.0, " MOON: Full   1.00 Illuminated"},
    {"New", 0.004, " MOON: New   0.00 Illuminated"},
    {"Waning", 0.87, " MOON: Waning   0.87 Illuminated"},
};

TEST(TableLines, TimeLineShowsTheClockAsEnteredAndTheSiderealMinutesRounded) {
  for (const TimeCase& c : kTimes) {
    Screen screen("", '1');
    ShowPatternSky(screen);
    SetHandMadeMoment(screen.state);
    screen.state.clockEntry = Real48(c.clock);
    screen.state.timeZone = Real48(c.zone);
    screen.state.localSiderealTime = Real48(c.sidereal);
    ShowUntilKeysRunOut(screen);
    EXPECT_EQ(Trimmed(TableLine(screen, kLayouts[0], 2)), c.line);
  }
}

TEST(TableLines, MoonLineShowsTheFractionWithTwoDecimals) {
  for (const MoonCase& c : kMoons) {
    Screen screen("", '2');
    ShowPatternSky(screen);
    SetHandMadeMoment(screen.state);
    screen.state.phaseWord = c.phaseWord;
    screen.state.illuminatedFraction = Real48(c.illuminated);
    ShowUntilKeysRunOut(screen);
    EXPECT_EQ(Trimmed(TableLine(screen, kLayouts[1], kLayouts[1].firstBodyLine + 11)), c.line);
  }
}

// The periodic mode moves the clock on between pictures: the date and time
// lines, and the note whole on the line after them (right after the time
// the box's edge would cut it after its first letter). Nothing else is
// written.
TEST_P(TableOnAdapter, PeriodicModeShowsOnlyTheTwoLinesAndTheNote) {
  const Layout& layout = GetParam();
  Screen screen("", layout.graphicsChoice);
  ShowPatternSky(screen);
  SetHandMadeMoment(screen.state);
  screen.state.viewingMode = '2';
  screen.state.clockEntry = 20.45_r;
  const std::vector<unsigned char> before = PageCopy(screen.device());
  ShowUntilKeysRunOut(screen);
  EXPECT_EQ(Trimmed(TableLine(screen, layout, 1)), "DATE: May 5,2000  Julian Day: 2451670.24");
  EXPECT_EQ(Trimmed(TableLine(screen, layout, 2, 47)),
            "TIME: Solar  20:45(Zone  8)  Sidereal  7:21");
  EXPECT_EQ(Trimmed(TableLine(screen, layout, 3)), "  NO SOLAR SYSTEM DATA AVAILABLE");
  const ObservingState& s = screen.state;
  EXPECT_EQ(screen.CountPixels(s.dialogLeft + 6, s.dialogTop + 4 * layout.step, s.dialogRight - 6,
                               s.dialogBottom - 6, screen.White()),
            0);
  // Outside the box the screen is as it was, but for the menu bar, which
  // the table took away.
  const std::vector<unsigned char> after = PageCopy(screen.device());
  const int width = PageWidth(screen.device());
  int changedOutside = 0;
  for (int y = 0; y <= s.screenMaxY; ++y) {
    for (int x = 0; x <= s.screenMaxX; ++x) {
      const bool inBox =
          x >= s.dialogLeft && x <= s.dialogRight && y >= s.dialogTop && y <= s.dialogBottom;
      const bool inBar = x >= s.menuLeft && x <= s.menuRight && y >= s.menuTop && y <= s.menuBottom;
      if (!inBox && !inBar) changedOutside += before[y * width + x] != after[y * width + x];
    }
  }
  EXPECT_EQ(changedOutside, 0);
}

// "3" at the menu: the table until Escape, whatever keys come first; then
// the sky is back under the box, and with the bar drawn again the screen
// is the one from before the key, pixel for pixel.
TEST_P(TableOnAdapter, EscapeGivesBackTheScreenFromBeforeTheKey) {
  const Layout& layout = GetParam();
  RunFolder folder({"vdome.xyz"});
  Screen screen("3ab{F1}{Enter}{Esc}z", layout.graphicsChoice);
  ShowRealSky(screen, {layout.graphicsChoice, 34.05_r, 1989, 2_r, 28_r, 20.45_r, 8_r, '2', 0_r});
  ObservingState& s = screen.state;
  const std::vector<unsigned char> withBar = PageCopy(screen.device());
  PutImage(screen.device(), s.menuLeft, s.menuTop, s.menuImage.data(), kCopyPut);
  const std::vector<unsigned char> sky = PageCopy(screen.device());
  DrawMenuBar(s, screen.device());

  DispatchMenuKey(s, screen.device());
  EXPECT_EQ(s.menuChoice, kKeyEscape);
  EXPECT_TRUE(PageCopy(screen.device()) == sky);
  DrawMenuBar(s, screen.device());
  EXPECT_TRUE(PageCopy(screen.device()) == withBar);
  EXPECT_EQ(ReadKey(screen.device()), 'z');
}

}  // namespace
