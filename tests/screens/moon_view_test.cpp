// The Moon view over a plain stand-in for the sky: the disc's place and
// size, the outlines on the lit part, the seas tinted by phase word, and
// the sky given back after the key; a missing moon.dat.
#include "screens/moon_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "common/program_stop.h"
#include "device/console.h"
#include "device/device.h"
#include "device/graph.h"
#include "screens/moon_seas.h"
#include "screens/outline_mapping.h"
#include "screens_fixture.h"
#include "shell/menu_bar.h"

namespace {

constexpr double kPi = 3.14159;

// A Moon by hand: the Sun and the Moon on the equator, so that the bright
// limb's turn is 0 for every phase word and the lit part lies to the right
// (waxing) or the left (waning) of the disc, by the elongation in radians.
struct Phase {
  const char* word;
  double elongation;
};

// "7" at the menu, then `keys`.
class MoonViewRun {
 public:
  MoonViewRun(const std::string& keys, char graphicsChoice, const Phase& phase,
              bool withMoonFile = true)
      : folder(withMoonFile ? std::vector<std::string>{"moon.dat"} : kNoDataFiles),
        screen("7" + keys, graphicsChoice) {
    ObservingState& s = screen.state;
    ShowPatternSky(screen);
    s.raHours[kSun] = 0_r;
    s.raHours[kMoon] = Real48(phase.elongation / kPi * 12);
    s.decDegrees[kSun] = s.decDegrees[kMoon] = 0_r;
    s.moonElongation = Real48(phase.elongation);
    s.phaseWord = phase.word;
    withBar = PageCopy(screen.device());
    PutImage(screen.device(), s.menuLeft, s.menuTop, s.menuImage.data(), kCopyPut);
    sky = PageCopy(screen.device());
    DrawMenuBar(s, screen.device());
    try {
      DispatchMenuKey(s, screen.device());
      ended = true;
    } catch (const ProgramStop& stop) {
      exitCode = stop.exitCode;
      message = stop.message;
    }
  }

  // The disc's centre on the screen: the middle of the dialog box.
  int CentreX() const { return screen.state.dialogLeft + 201; }  // (520 - 118) div 2
  int CentreY() const {
    const ObservingState& s = screen.state;
    return s.dialogTop + (s.dialogBottom - s.dialogTop) / 2;
  }
  int Pixel(int x, int y) {
    SetViewPort(screen.device(), 0, 0, screen.state.screenMaxX, screen.state.screenMaxY, kClipOn);
    return GetPixel(screen.device(), x, y);
  }

  // Pixels of `colour` strictly inside the disc (two pixels clear of its
  // outline), on the side of the vertical diameter that `side` names (-1
  // left, +1 right, 0 both), two pixels clear of it.
  int InsideDisc(int colour, int side) {
    SetViewPort(screen.device(), 0, 0, screen.state.screenMaxX, screen.state.screenMaxY, kClipOn);
    const double rx = 128, ry = 130 * Aspect() - 2;
    int count = 0;
    for (int y = CentreY() - 130; y <= CentreY() + 130; ++y) {
      for (int x = CentreX() - 130; x <= CentreX() + 130; ++x) {
        const double u = (x - CentreX()) / rx, v = (y - CentreY()) / ry;
        if (u * u + v * v >= 1) continue;
        if (side * (x - CentreX()) < 2 && side != 0) continue;
        count += Pixel(x, y) == colour;
      }
    }
    return count;
  }
  double Aspect() {
    int xasp = 0, yasp = 0;
    GetAspectRatio(screen.device(), xasp, yasp);
    return static_cast<double>(xasp) / yasp;
  }

  RunFolder folder;
  Screen screen;
  std::vector<unsigned char> withBar, sky;
  bool ended = false;
  int exitCode = -1;
  std::string message;
};

// Where the seas are on the screen: the seed points of the Moon view's
// table, mapped as the outlines are (the first vertex of moon.dat, at
// file point (312, 193), anchors the mapping), then moved as the view
// moves each for its fill.
struct Sea {
  const char* name;
  int point;  // P1 … P6
  int shift;  // pixels to the right
};
const Sea kSeas[] = {
    {"Oceanus Procellarum", 1, 5}, {"Mare Fecunditatis", 2, -15}, {"Mare Crisium", 3, -5},
    {"Mare Crisium", 4, 5},        {"Mare Vaporum", 5, -10},      {"Mare Nubium", 6, -10},
};

std::array<int, 2> SeaOnScreen(const ObservingState& s, const Sea& sea) {
  OutlineMapping m = MoonViewMapping(s);
  AnchorOutlineMapping(m, 312, 193);
  int x = 0, y = 0;
  MapOutlinePoint(m, kSeaPoints[sea.point].x, kSeaPoints[sea.point].y, x, y);
  return {s.dialogLeft + x + sea.shift, s.dialogTop + y};
}

// Nearly the whole disc lit, so that every seed of a word lands on the lit
// part: which seas come out light blue (colour 9) and which stay white.
struct TintCase {
  Phase phase;
  std::vector<const char*> tinted;
};
const TintCase kTints[] = {
    {{"Waxing", kPi - 0.1}, {"Mare Fecunditatis", "Mare Crisium", "Mare Vaporum", "Mare Nubium"}},
    {{"Full", kPi - 0.05}, {"Mare Fecunditatis", "Mare Crisium"}},
    {{"Waning", kPi + 0.1}, {"Oceanus Procellarum", "Mare Crisium"}},
    {{"New", 0.05}, {}},
};

TEST(MoonViewSeas, EachPhaseWordTintsItsOwnSeas) {
  for (const TintCase& c : kTints) {
    SCOPED_TRACE(c.phase.word);
    MoonViewRun run("", '1', c.phase);
    EXPECT_EQ(run.exitCode, kExitScriptExhausted);
    SavePicture(run.screen, std::string("moon-") + c.phase.word);
    for (const Sea& sea : kSeas) {
      const auto [x, y] = SeaOnScreen(run.screen.state, sea);
      bool tinted = false;
      for (const char* name : c.tinted) tinted |= std::string(name) == sea.name;
      // A new Moon is not lit at all: its seas stay dark.
      const int expected = tinted ? kLightBlue : c.tinted.empty() ? kBlack : kWhite;
      EXPECT_EQ(run.Pixel(x, y), expected) << sea.name << " P" << sea.point;
    }
    const int blue = run.InsideDisc(kLightBlue, 0);
    if (c.tinted.empty()) {
      EXPECT_EQ(blue, 0);
      // Only the terminator, close to the limb: nothing is filled.
      EXPECT_LT(run.InsideDisc(kWhite, 0), 300);
    } else {
      EXPECT_GT(blue, 500);
    }
    // No tint outside the disc.
    const ObservingState& st = run.screen.state;
    EXPECT_EQ(run.screen.CountPixels(st.dialogLeft, st.dialogTop, st.dialogRight, st.dialogBottom,
                                     kLightBlue),
              blue);
  }
}

// moon.dat is read each time the view opens. A file of only its first
// vertex draws no outline, so the first seed on the lit half floods the
// whole lit region, bounded by the dark background.
TEST(MoonViewSeas, FileReadAfreshAndABareReferencePointFloodsTheLitHalf) {
  MoonViewRun run("x7", '1', {"Waxing", kPi / 2});
  ASSERT_TRUE(run.ended);
  run.folder.WriteFile("moon.dat", "312\r\n193\r\n");
  ObservingState& s = run.screen.state;
  try {
    DispatchMenuKey(s, run.screen.device());
    FAIL() << "the view ended without its key";
  } catch (const ProgramStop& stop) {
    EXPECT_EQ(stop.exitCode, kExitScriptExhausted);
  }
  EXPECT_EQ(run.InsideDisc(kBlack, +1), 0);
  EXPECT_EQ(run.InsideDisc(kWhite, +1), 0);
  EXPECT_GT(run.InsideDisc(kLightBlue, +1), 10000);
  EXPECT_EQ(run.InsideDisc(kLightBlue, -1), 0);
}

class MoonViewOnAdapter : public ::testing::TestWithParam<char> {};

// A quarter Moon: the right half lit. The disc is centred in the box with
// the radius 520 div 4 = 130 across and 130 × the aspect down; the
// outlines show as dark lines on the lit half and not at all on the dark.
TEST_P(MoonViewOnAdapter, DiscInTheMiddleOfTheBoxWithOutlinesOnTheLitHalf) {
  MoonViewRun run("", GetParam(), {"Waxing", kPi / 2});
  SavePicture(run.screen, "moon-quarter-" + AdapterName(GetParam()));
  const int white = run.screen.White();
  const int cx = run.CentreX(), cy = run.CentreY();
  EXPECT_EQ(run.Pixel(cx + 130, cy), white);
  EXPECT_EQ(run.Pixel(cx - 130, cy), white);
  EXPECT_EQ(run.Pixel(cx + 131, cy), 0);
  EXPECT_EQ(run.Pixel(cx - 131, cy), 0);
  // Up the dark half, next to the vertical diameter, to the outline.
  int top = cy;
  while (top > cy - 140 && run.Pixel(cx - 3, top) != white) --top;
  EXPECT_NEAR(cy - top, 130 * run.Aspect(), 1.0);
  // The dark half holds nothing; the lit half is lit, crossed by outlines.
  EXPECT_EQ(run.InsideDisc(white, -1), 0);
  EXPECT_GT(run.InsideDisc(white, +1), 2000);
  EXPECT_GT(run.InsideDisc(kBlack, +1), 100);
}

// Any key ends the view, and the sky is back under the box; with the bar
// drawn again the screen is the one from before the key.
TEST_P(MoonViewOnAdapter, OneKeyGivesBackTheSky) {
  for (const char* keys : {"xz", "{F1}z"}) {
    MoonViewRun run(keys, GetParam(), {"Waxing", kPi / 2});
    EXPECT_TRUE(run.ended) << keys;
    EXPECT_TRUE(PageCopy(run.screen.device()) == run.sky) << keys;
    DrawMenuBar(run.screen.state, run.screen.device());
    EXPECT_TRUE(PageCopy(run.screen.device()) == run.withBar) << keys;
    EXPECT_EQ(GetColor(run.screen.device()), run.screen.White());
    // A function key is one key: its scan code answers nothing after.
    EXPECT_EQ(ReadKey(run.screen.device()), 'z') << keys;
  }
}

// Without moon.dat the program stops with 2, after the disc is drawn and
// before any outline.
TEST_P(MoonViewOnAdapter, MissingMoonFileStopsWithTwoAfterTheDisc) {
  MoonViewRun run("x", GetParam(), {"Waxing", kPi / 2}, false);
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.message, "Runtime error 2: moon.dat: file not found");
  EXPECT_EQ(run.Pixel(run.CentreX() + 130, run.CentreY()), run.screen.White());
  EXPECT_GT(run.InsideDisc(run.screen.White(), +1), 2000);
  EXPECT_EQ(run.InsideDisc(kBlack, +1), 0);
}

// The program as a user runs it: with moon.dat, "7", a key and "9" end
// with 0; without it, or with one too large to be read (2 GB, sparse), the
// run ends when "7" is pressed, with the line in the events log (the text
// screen) and its exit code.
TEST(MoonViewProgram, AMissingOrOversizedMoonFileEndsTheRun) {
  const std::string keys = "x1111989{Enter}2{Enter}28{Enter}20.45{Enter}7x9";
  const struct {
    const char* what;
    void (*make)();
    int code;
    const char* line;  // in the events log, "" for none
  } cases[] = {
      {"present", [] {}, 0, ""},
      {"missing", [] { std::filesystem::remove("moon.dat"); }, 2,
       "text Runtime error 2: moon.dat: file not found"},
      {"2 GB", [] { std::filesystem::resize_file("moon.dat", uintmax_t{2} << 30); }, 201,
       "text Runtime error 201: moon.dat: more than 1048576 bytes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RunFolder folder({"vdome.xyz", "mface.dat", "moon.dat"});
    folder.WriteConfig(ConfigFor('1'));
    c.make();
    const int code = RunCommand(BinPath("vdome-headless") + " - " + folder.path(), keys, nullptr);
    const std::string log = folder.ReadFile("events.log");
    EXPECT_EQ(code, c.code);
    if (*c.line != '\0') {
      EXPECT_NE(log.find(c.line), std::string::npos) << log;
    } else {
      EXPECT_EQ(log.find("Runtime error"), std::string::npos) << log;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Adapters, MoonViewOnAdapter, ::testing::Values('1', '2', '3'),
                         [](const auto& info) { return AdapterName(info.param); });

}  // namespace
