// The options list of menu key "2": its lines and marks, the keys it takes
// and ignores, the questions each choice asks and in which order, and the
// sky drawn after the changes, compared with a fresh start that was given
// the new values from the beginning.
#include "shell/change_parameters.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "common/program_stop.h"
#include "device/console.h"
#include "device/device.h"
#include "device/graph.h"
#include "hosts/hosts.h"
#include "program_run.h"
#include "support/screen_fixture.h"

namespace {

// --- The list on the screen ----------------------------------------------------

// The lines of the list as the user reads them, and the texts whose width
// places each mark (two of them spelt otherwise than their labels).
// Written out here on purpose rather than taken from the program's table
// in change_parameters.cpp: they are the screen's own texts, transcribed
// independently, misspellings ("Latitiude", "Horizion") included, so that
// an edit of the program's table (a label put right, a mark moved by a
// character) fails here instead of passing with it.
struct EntryLine {
  const char* label;
  const char* markPlace;
};

const EntryLine kEntryLines[] = {
    {"    1:Change All Parameters", "    1:Change All Parameters "},
    {"    2:Change Year", "    2:Change Year "},
    {"    3:Change Month", "    3:Change Month "},
    {"    4:Change Day", "    4:Change Day "},
    {"    5:Change Hour", "    5:Change Hour "},
    {"    6:Change Time Zone", "    6:Change Time Zone "},
    {"    7:Change Horizon", "    7:Change Horizion "},
    {"    8:Change Latitiude", "    8:Change Latitude "},
};
const char* const kPrompt = "INPUT ALL DESIRED CHANGES THEN INPUT \"9\" ";

// The box of `text` at screen point (x, y), left/top justified in the
// built-in font, holds exactly the text drawn alone in `colour` on black
// (as the screen keeps that colour: on two colours every colour but black
// is the one colour).
bool ShowsTextInColour(Screen& screen, int x, int y, const std::string& text, int colour) {
  DevicePtr reference = CreateHeadlessDevice("", "/tmp");
  InitGraph(*reference, screen.state.graphDriver, screen.state.graphMode, "");
  SetColor(*reference, colour);
  OutTextXY(*reference, x, y, text);
  const int w = TextWidth(*reference, text), h = TextHeight(*reference, text);
  SetViewPort(screen.device(), 0, 0, GetMaxX(screen.device()), GetMaxY(screen.device()), 1);
  int inked = 0;
  for (int row = y; row < y + h; ++row) {
    for (int column = x; column < x + w; ++column) {
      const int want = GetPixel(*reference, column, row);
      if (want != GetPixel(screen.device(), column, row)) return false;
      inked += want != kBlack;
    }
  }
  return inked > 0;
}

// The list's lines at their places: (left, top) is the corner of the
// viewport it was drawn in; `marked` lists the entries that carry " **".
void ExpectList(Screen& screen, int left, int top, const std::string& marked) {
  const ObservingState& s = screen.state;
  const int x = left + s.textX, step = screen.LineStep();
  for (int entry = 1; entry <= 8; ++entry) {
    const EntryLine& line = kEntryLines[entry - 1];
    const int y = top + entry * step;
    EXPECT_TRUE(screen.ShowsTextAt(x, y, line.label)) << line.label;
    const int markX = x + 8 * static_cast<int>(std::strlen(line.markPlace));
    const bool isMarked = marked.find(static_cast<char>('0' + entry)) != std::string::npos;
    EXPECT_EQ(screen.ShowsTextAt(markX, y, " **"), isMarked) << "mark of entry " << entry;
  }
  EXPECT_TRUE(screen.ShowsTextAt(x, top + 10 * step, "    9:End Changes"));
  EXPECT_TRUE(ShowsTextInColour(screen, x, top + 12 * step, kPrompt, kRed));
}

// A screen with the sky of a computed moment behind the dialog box, as the
// menu leaves it when "2" is pressed.
struct OptionsScreen : Screen {
  explicit OptionsScreen(const std::string& keys, char graphicsChoice = '1')
      : Screen(keys, graphicsChoice) {
    state.firstRun = false;
    state.calendarYear = state.year = 1989;
    state.month = 2;
    state.monthValue = 2_r;
    state.dayValue = state.utDay = 28_r;
    state.clockEntry = 20.45_r;
    state.hourValue = 20_r;
    state.minuteValue = 45_r;
    state.timeZone = 8_r;
    state.latitude = 34.05_r;
    state.horizonAzimuth = 90_r;
  }
};

TEST(OptionsListTest, FirstDrawnInTheBoxThenInItsInsideWithTheMarks) {
  // Each entry key draws the list again inside the frame, six pixels
  // further in; "3" pressed twice is marked once. The lines stand wider
  // apart on EGA than on CGA and VGA.
  for (const char graphicsChoice : {'1', '2', '3'}) {
    for (const char* keys : {"{Esc}", "3", "37", "3738"}) {
      OptionsScreen screen(keys, graphicsChoice);
      try {
        ChangeParameters(screen.state, screen.device());
        FAIL() << "the list ended without 9";
      } catch (const ProgramStop& stop) {
        EXPECT_EQ(stop.exitCode, kExitScriptExhausted);
      }
      const ObservingState& s = screen.state;
      std::string marked;
      for (const char* k = keys; *k; ++k) {
        if (*k >= '1' && *k <= '8') marked += *k;
      }
      SCOPED_TRACE(std::string(keys) + " on card " + graphicsChoice);
      if (marked.empty()) {
        ExpectList(screen, s.dialogLeft, s.dialogTop, "");
      } else {
        ExpectList(screen, s.dialogLeft + 6, s.dialogTop + 6, marked);
      }
      for (int entry = 1; entry <= 9; ++entry) {
        EXPECT_EQ(s.changeFlags[entry], marked.find(char('0' + entry)) != std::string::npos ? 1 : 2)
            << entry;
      }
      // The dialog's double frame stays; only its inside was cleared.
      const int frame = GetPixel(screen.device(), s.dialogLeft, s.dialogTop);
      EXPECT_NE(frame, kBlack);
      EXPECT_EQ(screen.CountPixels(s.dialogLeft, s.dialogTop, s.dialogRight, s.dialogTop, frame),
                s.dialogRight - s.dialogLeft + 1);
      EXPECT_EQ(screen.CountPixels(s.dialogLeft + 5, s.dialogTop + 5, s.dialogRight - 5,
                                   s.dialogTop + 5, frame),
                s.dialogRight - s.dialogLeft - 9);
    }
  }
}

TEST(OptionsListTest, NineEndsTheListAndAsksNothingWhenNothingIsMarked) {
  OptionsScreen screen("0x{F1}{Up}{Esc}{Enter}9z");
  ChangeParameters(screen.state, screen.device());
  EXPECT_EQ(ReadKey(screen.device()), 'z');
  for (int entry = 1; entry <= 9; ++entry) EXPECT_EQ(screen.state.changeFlags[entry], 2);
  EXPECT_EQ(GetColor(screen.device()), kWhite);
  // The positions were computed and the sky drawn: the done tone sounded.
  EXPECT_EQ(screen.CountEvents(" sound "), 1);
  EXPECT_NEAR(screen.state.julianDay.ToDouble(), 2447586.697917, 1e-5);
}

TEST(ApplyChangesTest, EverythingAnewStartsTheViewAtTheHorizonAgain) {
  struct ElevationCase {
    int entry;
    const char* keys;  // the questions of the entry, answered
    Real48 elevation;  // after the changes, from a view tilted by 30
  };
  for (const ElevationCase& c :
       {ElevationCase{1, "1111990{Enter}2{Enter}28{Enter}20.45{Enter}z", 0_r},
        ElevationCase{2, "1990{Enter}z", 30_r}}) {
    OptionsScreen screen(c.keys);
    ObservingState& s = screen.state;
    s.locationChoice = '1';
    s.viewElevation = 30_r;
    for (int entry = 1; entry <= 9; ++entry) s.changeFlags[entry] = entry == c.entry ? 1 : 2;
    ApplyChanges(s, screen.device());
    EXPECT_EQ(s.viewElevation, c.elevation) << "entry " << c.entry;
    EXPECT_EQ(s.calendarYear, 1990);
    EXPECT_EQ(ReadKey(screen.device()), 'z');
  }
}

// --- The whole program ---------------------------------------------------------

// A start-up answered with mode 1 and the given place, horizon, moment and
// zone; the place is another latitude, so the zone is asked.
struct Moment {
  const char* latitude = "34";
  const char* horizon = "2";  // south, where the ecliptic stands
  const char* year = "1989";
  const char* month = "2";
  const char* day = "28";
  const char* clock = "20.45";
  const char* zone = "8";
};

std::string StartKeys(const Moment& m) {
  return std::string("x12") + m.latitude + "{Enter}" + m.horizon + m.year + "{Enter}" + m.month +
         "{Enter}" + m.day + "{Enter}" + m.clock + "{Enter}" + m.zone + "{Enter}";
}

// The start-up with the default place (zone 8 from the configuration).
const std::string kDefaultStart = "x1111989{Enter}2{Enter}28{Enter}20.45{Enter}";

std::vector<unsigned char> Page(const ProgramRun& run, int page) {
  const unsigned char* p = PagePixels(*run.device, page);
  return std::vector<unsigned char>(p, p + PageWidth(*run.device) * PageHeight(*run.device));
}

// Both runs wait at the menu bar over the same sky, day or night alike
// (the background is the colour pixel value 0 shows, not a pixel value),
// and saved the same sky from under the bar.
void ExpectSameSkyAtTheMenu(const ProgramRun& changed, const ProgramRun& fresh) {
  EXPECT_EQ(changed.exitCode, kExitScriptExhausted);
  EXPECT_EQ(fresh.exitCode, kExitScriptExhausted);
  EXPECT_TRUE(MenuBarOn(changed, 0));
  EXPECT_TRUE(Page(changed, 0) == Page(fresh, 0)) << "the skies differ";
  EXPECT_EQ(DisplayedColour(*changed.device, kBlack), DisplayedColour(*fresh.device, kBlack))
      << "one sky by day, the other by night";
  EXPECT_TRUE(changed.state.menuImage == fresh.state.menuImage);
}

struct ChangeCase {
  const char* name;
  const char* list;     // the keys after "2", ending the list
  const char* answers;  // the questions they ask, answered
  Moment fresh;         // the start-up that gives the same sky
};

void PrintTo(const ChangeCase& c, std::ostream* os) {
  *os << c.name;
}

class ChangeTest : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(ChangeTest, SkyIsThatOfAFreshStartWithTheNewValues) {
  const ChangeCase& c = GetParam();
  ProgramRun changed(StartKeys(Moment{}) + "2" + c.list + c.answers);
  ProgramRun fresh(StartKeys(c.fresh));
  ExpectSameSkyAtTheMenu(changed, fresh);
  // The change shows: the sky before it was another.
  ProgramRun before(StartKeys(Moment{}));
  EXPECT_FALSE(Page(before, 0) == Page(fresh, 0));
  EXPECT_EQ(changed.state.julianDay, fresh.state.julianDay);
  EXPECT_EQ(changed.state.latitude, fresh.state.latitude);
  EXPECT_EQ(changed.state.horizonAzimuth, fresh.state.horizonAzimuth);
}

Moment With(const char* Moment::*field, const char* value) {
  Moment m;
  m.*field = value;
  return m;
}

const ChangeCase kChangeCases[] = {
    {"Year", "29", "1990{Enter}", With(&Moment::year, "1990")},
    {"Month", "39", "7{Enter}", With(&Moment::month, "7")},
    {"Day", "49", "15.5{Enter}", With(&Moment::day, "15.5")},
    {"HourIntoDaylight", "59", "9.30{Enter}", With(&Moment::clock, "9.30")},
    {"Zone", "69", "-3{Enter}", With(&Moment::zone, "-3")},
    {"Horizon", "79", "3", With(&Moment::horizon, "3")},
    {"Latitude", "89", "2-33{Enter}", With(&Moment::latitude, "-33")},
    // Whatever the order of marking, the horizon comes before the place
    // and the date questions in their own order after them.
    {"SeveralAtOnce", "85627349", "42-60{Enter}2001{Enter}11{Enter}3{Enter}6.5{Enter}5{Enter}",
     Moment{"-60", "4", "2001", "11", "3", "6.5", "5"}},
    {"AllAtOnce", "1", "12-10{Enter}21995{Enter}6{Enter}21{Enter}12{Enter}-5{Enter}",
     Moment{"-10", "2", "1995", "6", "21", "12", "-5"}},
    // The latitude marked, then everything: the full sequence, with the
    // place asked again at the end of its place questions; then, after the
    // date, the place, the horizon and the marked place once more. The sky
    // is that of the latitude typed last: at 19.00 on 21 June the Sun is
    // still up at 60 degrees north, long set at 40 south.
    {"LatitudeThenAll", "81",
     "1260{Enter}2260{Enter}1995{Enter}6{Enter}21{Enter}19{Enter}5{Enter}"
     "2-30{Enter}3"
     "2-40{Enter}",
     Moment{"-40", "3", "1995", "6", "21", "19", "5"}},
    // The horizon marked, then everything: the horizon asked twice in the
    // full sequence, then the place and the horizon twice after the date.
    {"HorizonThenAll", "71",
     "12-40{Enter}23"
     "1989{Enter}2{Enter}28{Enter}20.45{Enter}8{Enter}"
     "2-50{Enter}41",
     Moment{"-50", "1", "1989", "2", "28", "20.45", "8"}},
    // A rejected answer is asked again, as at start-up.
    {"RejectedAnswerAskedAgain", "49", "32{Enter}0{Enter}1{Enter}", With(&Moment::day, "1")},
};

INSTANTIATE_TEST_SUITE_P(Entries, ChangeTest, ::testing::ValuesIn(kChangeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ChangeRunTest, NineWithNothingMarkedRedrawsTheSameSky) {
  ProgramRun run(kDefaultStart + "{snap before}2{snap list}9{snap after}");
  EXPECT_EQ(run.exitCode, kExitScriptExhausted);
  const RgbImage before = run.Snapshot("before"), list = run.Snapshot("list");
  const RgbImage after = run.Snapshot("after");
  ASSERT_EQ(before.width, 640);
  EXPECT_NE(before.rgb, list.rgb);
  EXPECT_EQ(before.rgb, after.rgb);
  // Computed and drawn again: the start-up chirp, the first sky's tone
  // and the tone of the second picture.
  EXPECT_EQ(run.Events(" sound "), 3);
}

TEST(ChangeRunTest, TwoThenOneAsksTheYearAgainAfterEverything) {
  // All questions, then the year a second time; the sky is that of the
  // second year.
  ProgramRun changed(kDefaultStart + "221" + "111" + "1990{Enter}3{Enter}1{Enter}12{Enter}" +
                     "1991{Enter}");
  ProgramRun fresh("x1111991{Enter}3{Enter}1{Enter}12{Enter}");
  ExpectSameSkyAtTheMenu(changed, fresh);
  EXPECT_EQ(changed.state.calendarYear, 1991);
}

TEST(ChangeRunTest, HorizonAskedBeforeThePlaceWhateverTheOrderOfMarking) {
  // West, then another latitude; asked the other way round the "4" would
  // be ignored by the place question and the horizon never answered.
  ProgramRun changed(kDefaultStart + "2879" + "42-20{Enter}");
  ProgramRun fresh("x12-20{Enter}41989{Enter}2{Enter}28{Enter}20.45{Enter}8{Enter}");
  ExpectSameSkyAtTheMenu(changed, fresh);
  EXPECT_EQ(changed.state.horizonAzimuth, 0_r);
  EXPECT_EQ(changed.state.latitude, -20_r);
}

TEST(ChangeRunTest, EntryPressedTwiceIsMarkedAndAskedOnce) {
  ProgramRun changed(kDefaultStart + "22{snap once}2{snap twice}9" + "1990{Enter}");
  ProgramRun fresh("x1111990{Enter}2{Enter}28{Enter}20.45{Enter}");
  ExpectSameSkyAtTheMenu(changed, fresh);
  const RgbImage once = changed.Snapshot("once"), twice = changed.Snapshot("twice");
  ASSERT_EQ(once.width, 640);
  EXPECT_EQ(once.rgb, twice.rgb);
}

TEST(ChangeRunTest, ZoneOfTheDefaultPlaceIsTakenWithoutAQuestion) {
  ProgramRun run(kDefaultStart + "{snap before}269{snap after}");
  EXPECT_EQ(run.exitCode, kExitScriptExhausted);
  EXPECT_TRUE(MenuBarOn(run, 0));
  EXPECT_EQ(run.state.timeZone, 8_r);
  EXPECT_EQ(run.Snapshot("before").rgb, run.Snapshot("after").rgb);
}

TEST(ChangeRunTest, OtherKeysOnlyWriteThePromptAgain) {
  ProgramRun run(kDefaultStart + "2{snap list}0aZ{F1}{F10}{Up}{Esc}{Enter}{Backspace}{snap keys}9");
  EXPECT_EQ(run.exitCode, kExitScriptExhausted);
  EXPECT_TRUE(MenuBarOn(run, 0));
  const RgbImage list = run.Snapshot("list");
  ASSERT_EQ(list.width, 640);
  EXPECT_EQ(list.rgb, run.Snapshot("keys").rgb);
}

// Pixels of the date box's top edge, row 5 from x 209 to 429, in `colour`.
int DateBoxEdge(const RgbImage& image, unsigned colour) {
  int n = 0;
  for (int x = 209; x <= 429; ++x) n += image.Colour(x, 5) == colour;
  return n;
}

TEST(ChangeRunTest, AllChoosingThePeriodicModeStartsItAndEscapeReturnsToTheMenu) {
  // Entry 1: periodic updates every 2 hours, the default place, facing
  // north, 28 February 1989 at 20.45. One picture, Escape, then the list
  // again with nothing marked: the mode does not start a second time.
  ProgramRun run(kDefaultStart + "21" + "22{Enter}11" +
                 "1989{Enter}2{Enter}28{Enter}20.45{Enter}{snap periodic}{Esc}{snap menu}29");
  EXPECT_EQ(run.exitCode, kExitScriptExhausted);
  EXPECT_EQ(run.state.viewingMode, '1');
  EXPECT_EQ(run.state.clockEntry, 20.45_r + 2_r);
  // The periodic picture has its yellow date box at the top.
  const RgbImage periodic = run.Snapshot("periodic");
  ASSERT_EQ(periodic.width, 640);
  const unsigned yellow = DisplayedColour(*run.device, kYellow);
  EXPECT_GE(DateBoxEdge(periodic, yellow), 200);
  // Back at the menu with no date box, and again after the second "2 9",
  // drawn on the page the periodic mode showed last.
  const RgbImage menu = run.Snapshot("menu");
  ASSERT_EQ(menu.width, 640);
  EXPECT_LT(DateBoxEdge(menu, yellow), 20);
  EXPECT_TRUE(MenuBarOn(run, 1));
  EXPECT_LT(run.Count(1, 209, 5, 429, 5, kYellow), 20);
}

}  // namespace
