// The constellation finder through the menu key "4" on the real sky: which
// names it lists (against an independent projection of the reference
// points), what it accepts as a number, the outline it traces, its label,
// and how it ends.
#include "screens/constellation_finder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/program_stop.h"
#include "device/console.h"
#include "device/graph.h"
#include "hosts/hosts.h"
#include "screens/constellation_files.h"
#include "shell/menu_bar.h"
#include "support/case_name.h"
#include "support/sky_run.h"
#include "support/sky_scene.h"
#include "support/temp_directory.h"

namespace {

// Orion rising in the east at 34° N on 1 December 1989, 20:00 Pacific time.
const SkyScene kOrionRising = Scene('1', 34, 1989, 12, 1, 20.00, 8, '3', 0);
// Straight up at 52° N at midnight on 21 December.
SkyScene Overhead(char adapter) {
  return Scene(adapter, 52, 1989, 12, 21, 0.00, 0, '1', 90);
}

constexpr double kMilliradianHours = 12.0 / M_PI / 1000.0;
constexpr double kMilliradianDegrees = 180.0 / M_PI / 1000.0;

// The names of vdome.cnm whose reference point the independent projection
// puts strictly inside the screen and in front, in file order.
std::vector<std::string> ExpectedList(const SkyRun& run) {
  const ObservingState& s = run.state;
  std::vector<std::string> names;
  for (const ConstellationRecord& record : ReadConstellationNames("vdome.cnm")) {
    const Expected e = run.Where(record.ra * kMilliradianHours, record.dec * kMilliradianDegrees);
    // A point within a hundredth of a pixel of the screen's edge could go
    // either way; the scenes here have none.
    for (double edge : {0.5, s.visibleMaxX - 0.5}) EXPECT_GT(std::abs(e.x - edge), 0.01);
    for (double edge : {0.5, s.visibleMaxY - 0.5}) EXPECT_GT(std::abs(e.y - edge), 0.01);
    const long x = std::lround(e.x), y = std::lround(e.y);
    if (e.front && x > 0 && x < s.visibleMaxX && y > 0 && y < s.visibleMaxY)
      names.push_back(record.name);
  }
  return names;
}

std::vector<std::string> ProgramList(const ObservingState& s) {
  return std::vector<std::string>(s.constellationList.begin() + 1,
                                  s.constellationList.begin() + 1 + s.constellationsListed);
}

// The record of `name` whose reference point stands at `altitude` and
// `azimuth` (degrees, from north through east) in the run's sky.
ConstellationRecord RecordAt(const SkyRun& run, const std::string& name, double altitude,
                             double azimuth) {
  const ObservingState& s = run.state;
  double ra = 0, dec = 0;
  HorizonToEquatorial(s.latitude.ToDouble(), s.projectionSiderealTime.ToDouble(), altitude, azimuth,
                      ra, dec);
  return {name, static_cast<int16_t>(std::lround(std::fmod(ra + 48, 24) / kMilliradianHours)),
          static_cast<int16_t>(std::lround(dec / kMilliradianDegrees))};
}

void WriteNames(const std::vector<ConstellationRecord>& records) {
  std::vector<unsigned char> bytes;
  for (const ConstellationRecord& record : records) {
    const auto encoded = EncodeConstellationRecord(record);
    bytes.insert(bytes.end(), encoded.begin(), encoded.end());
  }
  TempDirectory::Write("vdome.cnm", bytes);
}

// A vdome.cnm of `count` names whose reference points stand on a grid of
// altitudes and azimuths inside the view of kOrionRising (facing east),
// with a point below the horizon after every fifth, and an outline file
// for each: a square of about two degrees around its point. Names are
// "Crowd01" … in file order.
std::vector<std::string> WriteCrowdedNames(const SkyRun& run, int count) {
  std::vector<ConstellationRecord> records;
  std::vector<std::string> visible;
  auto add = [&](const std::string& name, double altitude, double azimuth) {
    records.push_back(RecordAt(run, name, altitude, azimuth));
    const int raMilli = records.back().ra, decMilli = records.back().dec;
    OutlineRecord outline;
    const int d = 17;  // about one degree
    const int corners[4][2] = {{raMilli - d, decMilli - d},
                               {raMilli + d, decMilli - d},
                               {raMilli + d, decMilli + d},
                               {raMilli - d, decMilli + d}};
    for (int j = 1; j <= 4; ++j) {
      const int* a = corners[j - 1];
      const int* b = corners[j % 4];
      outline.raStart[j] = static_cast<int16_t>(a[0]);
      outline.decStart[j] = static_cast<int16_t>(a[1]);
      outline.raEnd[j] = static_cast<int16_t>(b[0]);
      outline.decEnd[j] = static_cast<int16_t>(b[1]);
    }
    outline.segmentCount = 4;
    const auto bytes = EncodeOutlineRecord(outline);
    TempDirectory::Write(name, std::vector<unsigned char>(bytes.begin(), bytes.end()));
  };
  for (int i = 0; i < count; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "Crowd%02d", i + 1);
    add(name, 8 + 7 * (i / 6), 68 + 9 * (i % 6));
    visible.push_back(name);
    if (i % 5 == 4) add("Below" + std::to_string(i), -10, 90);
  }
  WriteNames(records);
  return visible;
}

int LineStep(const ObservingState& s) {
  return Trunc(Real48(s.lineHeight) * s.lineSpacing);
}

// True when `text` stands at dialog line `line`, column x of the box, as
// the 8×8 font draws it in white, left and top justified.
bool ShowsText(SkyRun& run, int x, int line, const std::string& text) {
  const ObservingState& s = run.state;
  return run.screen().ShowsTextAt(s.dialogLeft + x, s.dialogTop + line * LineStep(s), text);
}

// The label box for `label` as the finder places it near the bottom of the
// screen, in the 8-pixel font.
struct Box {
  int x1, y1, x2, y2;
};
Box LabelBox(const ObservingState& s, const std::string& label) {
  const int w = static_cast<int>(label.size()) * 8, h = 8;
  return {s.screenMaxX / 2 - w / 2 - 5, s.screenMaxY - 4 * h - 5, s.screenMaxX / 2 + w / 2 + 5,
          s.screenMaxY - 2 * h + 5};
}

// True when the label box shows `label` in constellationColour, centred in
// the box, nothing else inside its frame, and a dotted frame: about half
// the pixels of its top and bottom edges.
bool ShowsLabel(SkyRun& run, const std::string& label) {
  const ObservingState& s = run.state;
  const Box b = LabelBox(s, label);
  const int colour = s.constellationColour;
  const int w = static_cast<int>(label.size()) * 8;
  const int tx = (b.x1 + b.x2) / 2 - w / 2, ty = (b.y1 + b.y2) / 2 - 4;
  DevicePtr reference = CreateHeadlessDevice("", run.folder().string());
  InitGraph(*reference, s.graphDriver, s.graphMode, "");
  SetTextStyle(*reference, kDefaultFont, kHorizontalDirection, 1);
  SetTextJustify(*reference, kLeftText, kTopText);
  OutTextXY(*reference, tx, ty, label);
  int inked = 0;
  for (int y = b.y1 + 1; y < b.y2; ++y) {
    for (int x = b.x1 + 1; x < b.x2; ++x) {
      const bool want = PagePixels(*reference, 0)[y * PageWidth(*reference) + x] != 0;
      const int have = run.Pixel(x, y);
      if (want != (have == colour)) return false;
      if (!want && have != 0) return false;  // the box is cleared
      inked += want;
    }
  }
  const int width = b.x2 - b.x1 + 1;
  for (int y : {b.y1, b.y2}) {
    const int dots = run.CountPixels(b.x1, y, b.x2, y, colour);
    if (dots < width / 3 || dots > 2 * width / 3) return false;
  }
  return inked > 0;
}

void Dispatch(SkyRun& run) {
  DispatchMenuKey(run.state, run.device());
}

TEST(ConstellationList, NamesTheReferencePointsOnTheScreenInFileOrder) {
  for (const SkyScene& scene :
       {kOrionRising, Overhead('3'), Scene('3', -33, 1989, 6, 15, 22.00, -10, '2', 0),
        Scene('3', 40, 1989, 3, 10, 21.30, 5, '4', 45)}) {
    SkyRun run("4", scene);
    ASSERT_TRUE(run.RunUntilKeysRunOut([&] { Dispatch(run); }));
    std::vector<std::string> expected = ExpectedList(run);
    if (expected.size() > 21) expected.resize(21);  // the first 21 in file order
    EXPECT_EQ(ProgramList(run.state), expected);
    EXPECT_GT(expected.size(), 3u);
  }
}

TEST(ConstellationList, IsNumberedAtTheTabStopWithThePromptAfterABlankLine) {
  SkyRun run("4", kOrionRising);
  ASSERT_TRUE(run.RunUntilKeysRunOut([&] { Dispatch(run); }));
  const ObservingState& s = run.state;
  const int x = 2 * s.lineHeight;
  const int tab = x + 5 * 8;  // "15.  " in the 8-pixel font
  EXPECT_TRUE(ShowsText(run, x, 1, "CONSTELLATIONS VISIBLE: "));
  ASSERT_EQ(s.constellationsListed, 6);
  for (int n = 1; n <= 6; ++n) {
    EXPECT_TRUE(ShowsText(run, x, n + 2, std::to_string(n) + "."));
    EXPECT_TRUE(ShowsText(run, tab, n + 2, s.constellationList[n])) << n;
  }
  EXPECT_TRUE(ShowsText(run, x, 10, "SELECT BY NUMBER: "));
  // The menu bar is gone where the box does not cover it: the sky shows.
  EXPECT_EQ(run.CountPixels(s.menuLeft, s.menuTop, s.dialogLeft - 1, s.menuBottom, kYellow), 0);
}

TEST(ConstellationList, EmptyListRefusesEveryEntryAndOnlyEscapeLeaves) {
  SkyRun run("41{Enter}2{Enter}{Esc}z", kOrionRising, {"vdome.xyz"});
  WriteNames({{"Octans", 0, -1550}});  // below the horizon
  Dispatch(run);
  EXPECT_EQ(run.state.constellationsListed, 0);
  EXPECT_EQ(run.CountEvents("delay 100"), 2);
  EXPECT_EQ(run.state.menuChoice, kKeyEscape);
  EXPECT_EQ(ReadKey(run.device()), 'z');
}

TEST(ConstellationList, EmptyListShowsTheTitleTwoBlankLinesAndThePrompt) {
  SkyRun run("4", kOrionRising, {"vdome.xyz"});
  WriteNames({{"Octans", 0, -1550}});  // below the horizon
  ASSERT_TRUE(run.RunUntilKeysRunOut([&] { Dispatch(run); }));
  const ObservingState& s = run.state;
  const int x = 2 * s.lineHeight;
  EXPECT_TRUE(ShowsText(run, x, 1, "CONSTELLATIONS VISIBLE: "));
  EXPECT_TRUE(ShowsText(run, x, 4, "SELECT BY NUMBER: "));
  const int white = GetMaxColor(run.device());
  EXPECT_EQ(run.CountPixels(s.dialogLeft + 6, s.dialogTop + 2 * LineStep(s), s.dialogRight - 6,
                            s.dialogTop + 4 * LineStep(s) - 1, white),
            0);
}

struct EntryCase {
  const char* name;
  const char* keys;  // after "4"
  int refusals;      // flashes of "Incorrect Parameters.  Try Again."
  int chosen;        // the number whose label shows, 0 for none
};

class FinderEntryTest : public ::testing::TestWithParam<EntryCase> {};

// The keys run out while the chosen constellation's label shows (or while
// the prompt still waits): the label names the number taken.
TEST_P(FinderEntryTest, TakesOneOrTwoCharactersAsANumberOfTheList) {
  const EntryCase& c = GetParam();
  SkyRun run(std::string("4") + c.keys, kOrionRising);
  WriteCrowdedNames(run, 12);
  ASSERT_TRUE(run.RunUntilKeysRunOut([&] { Dispatch(run); }));
  ASSERT_EQ(run.state.constellationsListed, 12);
  EXPECT_EQ(run.CountEvents("delay 100"), c.refusals);
  EXPECT_EQ(run.CountEvents("sound 500"), c.chosen == 0 ? 0 : 1);
  if (c.chosen != 0) {
    char label[16];
    std::snprintf(label, sizeof label, "Crowd%02d", c.chosen);
    EXPECT_TRUE(ShowsLabel(run, label));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Entries, FinderEntryTest,
    ::testing::Values(EntryCase{"Zero", "0{Enter}", 1, 0}, EntryCase{"Letter", "a{Enter}", 1, 0},
                      EntryCase{"BlankThenDigit", " 7{Enter}", 0, 7},
                      EntryCase{"DigitThenBlank", "7 {Enter}", 1, 0},
                      EntryCase{"AboveTheCount", "22{Enter}", 1, 0},
                      EntryCase{"LeadingZero", "07{Enter}", 0, 7},
                      EntryCase{"PlusSign", "+7{Enter}", 0, 7},
                      EntryCase{"MinusSign", "-3{Enter}", 1, 0},
                      EntryCase{"ThirdDigitIgnored", "123{Enter}", 0, 12},
                      EntryCase{"FunctionKey", "{F1}{Enter}", 1, 0},
                      EntryCase{"RefusedThenTaken", "0{Enter}x{Enter}3{Enter}", 2, 3}),
    [](const auto& info) { return std::string(info.param.name); });

// The list's limit on each screen: as many names as leave the prompt and
// its refusal line inside the box (CGA 14, EGA 16, VGA the list's 21).
struct LimitCase {
  char adapter;
  int limit;
};

class ListLimitTest : public ::testing::TestWithParam<LimitCase> {};

TEST_P(ListLimitTest, ListsNoMoreNamesThanTheBoxHoldsWithItsPromptAndRefusal) {
  const LimitCase& c = GetParam();
  // One number too many, refused with its message still inside the box.
  const std::string tooFar = std::to_string(c.limit + 1);
  SkyRun run("4" + tooFar + "{Enter}", Scene(c.adapter, 34, 1989, 12, 1, 20.00, 8, '3', 0));
  std::vector<std::string> visible = WriteCrowdedNames(run, 30);
  ASSERT_TRUE(run.RunUntilKeysRunOut([&] { Dispatch(run); }));
  EXPECT_EQ(ExpectedList(run).size(), 30u);
  EXPECT_EQ(ListedNameLimit(run.state, run.device()), c.limit);
  EXPECT_EQ(run.state.constellationsListed, c.limit);
  visible.resize(c.limit);
  EXPECT_EQ(ProgramList(run.state), visible);
  EXPECT_EQ(run.CountEvents("delay 100"), 1);

  // The refusal's line lies above the inner frame, which is unbroken.
  const ObservingState& s = run.state;
  const int step = LineStep(s);
  const int messageTop = s.dialogTop + (c.limit + 5) * step;
  EXPECT_LT(messageTop + 7, s.dialogBottom - 5);
  const int frame = run.Pixel(s.dialogLeft + 5, s.dialogBottom - 5);
  EXPECT_EQ(run.CountPixels(s.dialogLeft + 5, s.dialogBottom - 5, s.dialogRight - 5,
                            s.dialogBottom - 5, frame),
            s.dialogRight - s.dialogLeft - 9);
}

INSTANTIATE_TEST_SUITE_P(Adapters, ListLimitTest,
                         ::testing::Values(LimitCase{'2', 14}, LimitCase{'1', 16},
                                           LimitCase{'3', 21}),
                         [](const auto& info) { return AdapterName(info.param.adapter); });

TEST(FinderOutline, MissingOutlineFileAnswersNoDataAndListsAgain) {
  SkyRun run("44{Enter}", kOrionRising);
  std::filesystem::remove(run.folder() / "Orion");
  ASSERT_TRUE(run.RunUntilKeysRunOut([&] { Dispatch(run); }));
  ASSERT_EQ(run.state.constellationList[4], "Orion");
  EXPECT_EQ(run.CountEvents("delay 600"), 1);
  EXPECT_EQ(run.CountEvents("sound 500"), 0);
  // The list is drawn afresh and its prompt waits again.
  const ObservingState& s = run.state;
  EXPECT_TRUE(ShowsText(run, 2 * s.lineHeight, 1, "CONSTELLATIONS VISIBLE: "));
  EXPECT_TRUE(ShowsText(run, 2 * s.lineHeight, 10, "SELECT BY NUMBER: "));
}

// --- The traced outline -------------------------------------------------

struct Segment {
  int raStart, decStart, raEnd, decEnd;  // thousandths of a radian
};

// Writes a vdome.cnm of one constellation "Testa Borealis" whose
// reference point is in view, and its outline file of these segments.
void WriteOutline(const SkyRun& run, const std::vector<Segment>& segments) {
  WriteNames({RecordAt(run, "Testa Borealis", 30, 0)});
  OutlineRecord outline;
  for (size_t j = 0; j < segments.size(); ++j) {
    outline.raStart[j + 1] = static_cast<int16_t>(segments[j].raStart);
    outline.decStart[j + 1] = static_cast<int16_t>(segments[j].decStart);
    outline.raEnd[j + 1] = static_cast<int16_t>(segments[j].raEnd);
    outline.decEnd[j + 1] = static_cast<int16_t>(segments[j].decEnd);
  }
  outline.segmentCount = static_cast<int16_t>(segments.size());
  const auto bytes = EncodeOutlineRecord(outline);
  TempDirectory::Write("Testa Borealis", std::vector<unsigned char>(bytes.begin(), bytes.end()));
}

struct Dot {
  long x, y;
};

// The dots of the segments by the independent projection: one per degree
// of arc, rounded, after the start up to the end, along the constant
// coordinate; only those strictly inside the screen and in front.
std::vector<Dot> ExpectedDots(const SkyRun& run, const std::vector<Segment>& segments) {
  const ObservingState& s = run.state;
  std::vector<Dot> dots;
  auto add = [&](double raMilli, double decMilli) {
    const Expected e = run.Where(raMilli * kMilliradianHours, decMilli * kMilliradianDegrees);
    const long x = std::lround(e.x), y = std::lround(e.y);
    if (e.front && x > 0 && x < s.visibleMaxX && y > 0 && y < s.visibleMaxY) dots.push_back({x, y});
  };
  for (const Segment& g : segments) {
    if (g.decStart == g.decEnd) {
      const long m = std::lround(std::abs(g.raEnd - g.raStart) / 1000.0 * 180.0 / M_PI);
      for (long i = 1; i <= m; ++i)
        add(g.raStart + (g.raEnd - g.raStart) * static_cast<double>(i) / m, g.decStart);
    }
    if (g.raStart == g.raEnd) {
      const long m = std::lround(std::abs(g.decEnd - g.decStart) / 1000.0 * 180.0 / M_PI);
      for (long i = 1; i <= m; ++i)
        add(g.raStart, g.decStart + (g.decEnd - g.decStart) * static_cast<double>(i) / m);
    }
  }
  return dots;
}

// The pixels of constellationColour outside the label box.
std::vector<Dot> TracedDots(const SkyRun& run) {
  const ObservingState& s = run.state;
  const Box b = LabelBox(s, "Testa");
  std::vector<Dot> dots;
  for (int y = 0; y <= s.screenMaxY; ++y)
    for (int x = 0; x <= s.screenMaxX; ++x)
      if (run.Pixel(x, y) == s.constellationColour &&
          (x < b.x1 || x > b.x2 || y < b.y1 || y > b.y2))
        dots.push_back({x, y});
  return dots;
}

bool Near(const Dot& a, const Dot& b) {
  return std::abs(a.x - b.x) <= 1 && std::abs(a.y - b.y) <= 1;
}

// Every traced pixel is within one pixel of an expected dot, and every
// expected dot clear of the label box within one pixel of a traced pixel.
void ExpectSameDots(const SkyRun& run, const std::vector<Dot>& traced,
                    const std::vector<Dot>& expected) {
  const Box b = LabelBox(run.state, "Testa");
  for (const Dot& t : traced) {
    bool found = false;
    for (const Dot& e : expected) found = found || Near(t, e);
    EXPECT_TRUE(found) << "a dot at " << t.x << "," << t.y << " where none belongs";
  }
  for (const Dot& e : expected) {
    if (e.x >= b.x1 - 1 && e.x <= b.x2 + 1 && e.y >= b.y1 - 1 && e.y <= b.y2 + 1) continue;
    bool found = false;
    for (const Dot& t : traced) found = found || Near(t, e);
    EXPECT_TRUE(found) << "no dot near " << e.x << "," << e.y;
  }
}

// Facing north at 34° N on 1 December 1989, 20:00 Pacific time: the pole
// stands 34° up in the middle of the picture.
const SkyScene kFacingNorth = Scene('1', 34, 1989, 12, 1, 20.00, 8, '1', 0);

struct TraceCase {
  const char* name;
  std::vector<Segment> segments;
  int dots;  // how many the trace has, -1 when many
};

class TraceTest : public ::testing::TestWithParam<TraceCase> {};

TEST_P(TraceTest, DotsLieWhereTheIndependentProjectionPutsThem) {
  const TraceCase& c = GetParam();
  SkyRun run("41{Enter}", kFacingNorth);
  WriteOutline(run, c.segments);
  ASSERT_TRUE(run.RunUntilKeysRunOut([&] { Dispatch(run); }));
  ASSERT_EQ(run.state.constellationsListed, 1);
  const std::vector<Dot> expected = ExpectedDots(run, c.segments);
  const std::vector<Dot> traced = TracedDots(run);
  ExpectSameDots(run, traced, expected);
  if (c.dots >= 0) {
    EXPECT_EQ(expected.size(), static_cast<size_t>(c.dots));
    EXPECT_EQ(traced.size(), static_cast<size_t>(c.dots));
  } else {
    EXPECT_GT(expected.size(), 10u) << "the outline is in view";
  }
  EXPECT_TRUE(ShowsLabel(run, "Testa"));
  EXPECT_EQ(run.CountEvents("sound 500"), 1);
}

// Near the pole: right ascension 3.0 rad is about 11.5 h.
INSTANTIATE_TEST_SUITE_P(
    Segments, TraceTest,
    ::testing::Values(TraceCase{"AlongDeclination", {{2500, 1200, 3200, 1200}}, -1},
                      TraceCase{"AlongRightAscension", {{3000, 900, 3000, 1250}}, -1},
                      TraceCase{"ClosedSquare",
                                {{2800, 1000, 3200, 1000},
                                 {3200, 1000, 3200, 1200},
                                 {3200, 1200, 2800, 1200},
                                 {2800, 1200, 2800, 1000}},
                                -1},
                      TraceCase{"StartEqualsEnd", {{3000, 1000, 3000, 1000}}, 0},
                      TraceCase{"ShorterThanHalfADegree", {{3000, 1000, 3000, 1008}}, 0},
                      TraceCase{"OneDotAtItsEnd", {{3000, 1000, 3000, 1020}}, 1},
                      TraceCase{"BothCoordinatesChange", {{3000, 1000, 3100, 1100}}, 0},
                      // Stored from 6.2 to 0.05 rad: the long way, through every value
                      // between them, a nearly closed ring around the pole.
                      TraceCase{"AcrossZeroHoursTheLongWay", {{6200, 1300, 50, 1300}}, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FinderOutline, LongWayRoundDrawsTheWholeRing) {
  SkyRun run("41{Enter}", kFacingNorth);
  WriteOutline(run, {{6200, 1300, 50, 1300}});
  ASSERT_TRUE(run.RunUntilKeysRunOut([&] { Dispatch(run); }));
  // 352 dots of the ring around the pole; the short way would be 7.
  EXPECT_GT(TracedDots(run).size(), 300u);
}

// --- Keys after the trace, and the end -----------------------------------

TEST(FinderLabel, FirstF1HidesTheLabelTheSecondShowsIt) {
  const std::vector<Segment> square = {{3000, 900, 3000, 1250}};
  SkyRun shown("41{Enter}", kFacingNorth);
  WriteOutline(shown, square);
  ASSERT_TRUE(shown.RunUntilKeysRunOut([&] { Dispatch(shown); }));
  SkyRun hidden("41{Enter}{F1}", kFacingNorth);
  WriteOutline(hidden, square);
  ASSERT_TRUE(hidden.RunUntilKeysRunOut([&] { Dispatch(hidden); }));
  SkyRun again("41{Enter};{F1}", kFacingNorth);  // ';' is F1's own code
  WriteOutline(again, square);
  ASSERT_TRUE(again.RunUntilKeysRunOut([&] { Dispatch(again); }));

  EXPECT_TRUE(ShowsLabel(shown, "Testa"));
  const Box b = LabelBox(hidden.state, "Testa");
  EXPECT_EQ(hidden.CountPixels(b.x1, b.y1, b.x2, b.y2, hidden.state.constellationColour), 0);
  // Hidden, the box shows the sky that was under it.
  for (int y = b.y1; y <= b.y2; ++y)
    for (int x = b.x1; x <= b.x2; ++x)
      if (hidden.Pixel(x, y) != shown.Pixel(x, y)) {
        ASSERT_EQ(shown.Pixel(x, y), shown.state.constellationColour) << x << "," << y;
        ASSERT_EQ(hidden.Pixel(x, y), 0) << x << "," << y;
      }
  EXPECT_EQ(again.Page(), shown.Page());
}

TEST(FinderLabel, AnotherKeyAfterTheLabelBringsTheListBackOverTheSky) {
  SkyRun run("41{Enter}{F1}{F1}x", kFacingNorth);
  WriteOutline(run, {{2500, 1200, 3200, 1200}});
  ASSERT_TRUE(run.RunUntilKeysRunOut([&] { Dispatch(run); }));
  const ObservingState& s = run.state;
  EXPECT_TRUE(ShowsText(run, 2 * s.lineHeight, 1, "CONSTELLATIONS VISIBLE: "));
  EXPECT_TRUE(ShowsText(run, 2 * s.lineHeight, 3, "1."));
  // The outline and the label are gone outside the box, and so is the
  // menu bar: the sky is the one saved on entry.
  int traced = 0;
  for (int y = 0; y <= s.screenMaxY; ++y)
    for (int x = 0; x <= s.screenMaxX; ++x)
      if (x < s.dialogLeft || x > s.dialogRight || y < s.dialogTop || y > s.dialogBottom)
        traced += run.Pixel(x, y) == s.constellationColour;
  EXPECT_EQ(traced, 0);
}

TEST(FinderEnd, EscapeRedrawsTheWholeSkyAndRestoresTheDrawingState) {
  for (const char* keys : {"4{Esc}", "41{Enter}{Esc}", "41{Enter}x{Esc}"}) {
    SkyRun run(std::string(keys) + "z", kFacingNorth);
    WriteOutline(run, {{2500, 1200, 3200, 1200}});
    Dispatch(run);
    EXPECT_EQ(run.state.menuChoice, kKeyEscape) << keys;
    EXPECT_EQ(ReadKey(run.device()), 'z');
    EXPECT_EQ(run.Page(), FreshPicture(run.state, kFacingNorth)) << keys;
    EXPECT_TRUE(run.state.upperHalfImage.empty() && run.state.labelImage.empty());
    // Solid lines in white again.
    EXPECT_EQ(GetColor(run.device()), kWhite);
    SetColor(run.device(), kRed);
    Line(run.device(), 10, 5, 40, 5);
    EXPECT_EQ(run.CountPixels(10, 5, 40, 5, kRed), 31) << keys;
  }
}

TEST(FinderFiles, StopWithTheRunTimeErrorNumbers) {
  struct StopCase {
    const char* name;
    const char* keys;
    std::function<void(const SkyRun&)> files;
    int code;
  };
  const StopCase cases[] = {
      {"no vdome.cnm", "4", [](const SkyRun&) { std::filesystem::remove("vdome.cnm"); }, 2},
      {"partial record", "4",
       [](const SkyRun&) { TempDirectory::Write("vdome.cnm", std::vector<unsigned char>(30, 1)); },
       100},
      {"short outline file", "41{Enter}",
       [](const SkyRun& run) {
         WriteOutline(run, {{3000, 900, 3000, 1250}});
         TempDirectory::Write("Testa Borealis", std::vector<unsigned char>(401, 0));
       },
       100},
  };
  for (const StopCase& c : cases) {
    SkyRun run(c.keys, kFacingNorth);
    c.files(run);
    int code = 0;
    try {
      Dispatch(run);
    } catch (const ProgramStop& stop) {
      code = stop.exitCode;
    }
    EXPECT_EQ(code, c.code) << c.name;
  }
}

TEST(FinderOutline, UnsafeNameIsAnsweredLikeAMissingFile) {
  SkyRun run("41{Enter}", kFacingNorth);
  WriteNames({RecordAt(run, "../vdome.xyz", 30, 0)});
  ASSERT_TRUE(run.RunUntilKeysRunOut([&] { Dispatch(run); }));
  EXPECT_EQ(run.CountEvents("delay 600"), 1);
  EXPECT_EQ(run.CountEvents("sound 500"), 0);
}

}  // namespace
