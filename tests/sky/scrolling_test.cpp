// Scrolling through the menu key "6" on the real sky: the turns and tilts
// the keys make, the compass label, the redrawn picture against an
// independent projection, and the end with Escape.
#include "sky/scrolling.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "device/console.h"
#include "device/graph.h"
#include "hosts/hosts.h"
#include "shell/menu_bar.h"
#include "sky/compass.h"
#include "support/sky_run.h"
#include "support/sky_scene.h"

namespace {

// 34° N on 1 December 1989, 20:00 Pacific time, in each facing direction.
SkyScene Evening(char facing, double elevation = 0, char adapter = '1') {
  return Scene(adapter, 34, 1989, 12, 1, 20.00, 8, facing, elevation);
}

void Dispatch(SkyRun& run) {
  DispatchMenuKey(run.state, run.device());
}

// Sky pictures since the first one, each ending with its 500 ms tone.
int PicturesRedrawn(const SkyRun& run) {
  return run.CountEvents("delay 500") - 1;
}

// True when the menu-bar area shows `text` centred on the screen's middle
// column at row y, in white in the 8×8 font, and nothing else in white on
// the rows of that line between the menu bar's ends.
bool ShowsCentredLine(SkyRun& run, int y, const std::string& text) {
  const ObservingState& s = run.state;
  DevicePtr reference = CreateHeadlessDevice("", run.folder().string());
  InitGraph(*reference, s.graphDriver, s.graphMode, "");
  SetTextStyle(*reference, kDefaultFont, kHorizontalDirection, 1);
  SetTextJustify(*reference, kLeftText, kTopText);
  const int w = static_cast<int>(text.size()) * 8;
  const int x = s.screenMaxX / 2 - w / 2;
  OutTextXY(*reference, x, y, text);
  const int white = GetMaxColor(run.device());
  for (int row = y; row < y + 8; ++row) {
    for (int column = x; column < x + w; ++column) {
      const bool want = PagePixels(*reference, 0)[row * PageWidth(*reference) + column] != 0;
      // A star of the sky may stand in the gaps of the letters.
      if (want && run.Pixel(column, row) != white) return false;
    }
  }
  return true;
}

// True when the screen shows only the saved sky under the bar in the
// 8 × 8 cell centred on the middle column at row y: nothing is written there.
bool ShowsOnlySky(SkyRun& run, int y) {
  const ObservingState& s = run.state;
  const int width = s.menuRight - s.menuLeft + 1;
  // The saved image: a header of 8 bytes, then one byte per pixel.
  const unsigned char* sky = s.menuImage.data() + 8;
  for (int row = y; row < y + 8; ++row)
    for (int x = s.screenMaxX / 2 - 4; x < s.screenMaxX / 2 + 4; ++x)
      if (run.Pixel(x, row) != sky[(row - s.menuTop) * width + (x - s.menuLeft)]) return false;
  return true;
}

const char* const kSixteenFromNorth[] = {
    "north",     "north northeast", "northeast", "east northeast",  "east",      "east southeast",
    "southeast", "south southeast", "south",     "south southwest", "southwest", "west southwest",
    "west",      "west northwest",  "northwest", "north northwest",
};

TEST(ScrollLabel, SixteenRightTurnsNameTheSixteenPointsAndComeBackExactly) {
  // One pass per key: the keys run out while the label of the k-th turn
  // shows.
  std::string keys = "6";
  for (int k = 0; k <= 16; ++k) {
    SkyRun run(keys, Evening('1'));
    ASSERT_TRUE(run.RunUntilKeysRunOut([&] { Dispatch(run); }));
    const ObservingState& s = run.state;
    const std::string name = kSixteenFromNorth[k % 16];
    EXPECT_TRUE(ShowsCentredLine(run, s.menuTop + s.lineHeight, "\x1b" + name + "\x1a")) << k;
    EXPECT_TRUE(ShowsCentredLine(run, s.menuTop, "\x18")) << k;
    // A step of 22.5°, exactly: -270 + 22.5 k, brought into (-315, 45].
    double expected = -270.0 + 22.5 * k;
    if (expected > 45) expected -= 360;
    if (k == 0) expected = 90;  // no key handled yet
    EXPECT_EQ(s.horizonAzimuth.ToDouble(), expected) << k;
    EXPECT_EQ(PicturesRedrawn(run), k) << "one picture per key";
    keys += "{Right}";
  }
}

// An azimuth is named by the facing that looks toward its nearest point:
// every point of the circle, either side of each point's middle, and a
// turn beyond.
TEST(ScrollLabel, AnAzimuthIsNamedByItsNearestCompassPoint) {
  for (int k = 0; k < 16; ++k) {
    const std::string name = kSixteenFromNorth[k];
    for (double off : {-11.0, 0.0, 11.0, 360.0}) {
      EXPECT_EQ(CompassPointOf(22.5 * k + off), name) << "azimuth " << 22.5 * k + off;
    }
  }
}

struct TurnCase {
  const char* name;
  char facing;  // of the dialog: '1' north … '4' west
  const char* keys;
  double azimuth;
  const char* label;
};

class ScrollTurnTest : public ::testing::TestWithParam<TurnCase> {};

TEST_P(ScrollTurnTest, TurnsByCompassPoints) {
  const TurnCase& c = GetParam();
  SkyRun run(std::string("6") + c.keys, Evening(c.facing));
  ASSERT_TRUE(run.RunUntilKeysRunOut([&] { Dispatch(run); }));
  const ObservingState& s = run.state;
  EXPECT_EQ(s.horizonAzimuth.ToDouble(), c.azimuth);
  EXPECT_TRUE(
      ShowsCentredLine(run, s.menuTop + s.lineHeight, std::string("\x1b") + c.label + "\x1a"));
}

INSTANTIATE_TEST_SUITE_P(
    WorkedValues, ScrollTurnTest,
    ::testing::Values(TurnCase{"NorthLeft", '1', "{Left}", 67.5 - 360, "north northwest"},
                      TurnCase{"NorthRight", '1', "{Right}", 90 + 22.5 - 360, "north northeast"},
                      TurnCase{"WestRight", '4', "{Right}", 22.5, "west northwest"},
                      TurnCase{"NorthwestRight", '4', "{Right}{Right}M", 67.5 - 360,
                               "north northwest"},
                      TurnCase{"NorthAnyKey", '1', "a{Up}", -270, "north"},
                      TurnCase{"CapitalLetters", '2', "KKM", -112.5, "south southeast"},
                      TurnCase{"EastLeftTwice", '3', "{Left}{Left}", -225, "northeast"},
                      TurnCase{"SouthLeftToWest", '2', "{Right}{Right}{Right}{Right}", 0, "west"}),
    [](const auto& info) { return std::string(info.param.name); });

struct TiltCase {
  const char* name;
  double startElevation;
  const char* keys;
  double elevation;
  int pictures;  // sky pictures drawn in the mode
};

class ScrollTiltTest : public ::testing::TestWithParam<TiltCase> {};

TEST_P(ScrollTiltTest, TiltsBetweenTheHorizonAndOverhead) {
  const TiltCase& c = GetParam();
  SkyRun run(std::string("6") + c.keys, Evening('2', c.startElevation));
  ASSERT_TRUE(run.RunUntilKeysRunOut([&] { Dispatch(run); }));
  const ObservingState& s = run.state;
  EXPECT_EQ(s.viewElevation.ToDouble(), c.elevation);
  EXPECT_EQ(s.horizonAzimuth.ToDouble(), -90);
  EXPECT_EQ(PicturesRedrawn(run), c.pictures);
  // The arrows: up while the view can rise, down while it is above the
  // horizon; from 67.5 the label speaks of the overhead view.
  const int upRow = s.menuTop, downRow = s.menuTop + 2 * s.lineHeight;
  if (c.elevation < 67) {
    EXPECT_TRUE(ShowsCentredLine(run, upRow, "\x18"));
  } else {
    EXPECT_TRUE(ShowsOnlySky(run, upRow));
  }
  if (c.elevation > 0) {
    EXPECT_TRUE(ShowsCentredLine(run, downRow, "\x19"));
  } else {
    EXPECT_TRUE(ShowsOnlySky(run, downRow));
  }
  const std::string text = c.elevation >= 67 ? "overhead (facing south)" : "south";
  EXPECT_TRUE(ShowsCentredLine(run, s.menuTop + s.lineHeight, "\x1b" + text + "\x1a"));
}

INSTANTIATE_TEST_SUITE_P(
    Elevations, ScrollTiltTest,
    ::testing::Values(TiltCase{"UpOnce", 0, "{Up}", 22.5, 1},
                      TiltCase{"UpToOverheadLabel", 0, "{Up}{Up}{Up}", 67.5, 3},
                      TiltCase{"UpToOverhead", 0, "HHHH", 90, 4},
                      TiltCase{"UpAtOverheadRedrawsOnly", 90, "{Up}", 90, 1},
                      TiltCase{"DownAtTheHorizonRedrawsOnly", 0, "{Down}", 0, 1},
                      TiltCase{"DownFromOverhead", 90, "P{Down}", 45, 2},
                      TiltCase{"OtherKeysArePassedOver", 0, "xy{F1}{Up}", 22.5, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScrollLabel, SixteenTurnsEitherWayFromSouthEndOnItsOwnValue) {
  for (const char* key : {"{Right}", "{Left}"}) {
    std::string keys = "6";
    for (int k = 0; k < 16; ++k) keys += key;
    SkyRun run(keys, Evening('2'));
    ASSERT_TRUE(run.RunUntilKeysRunOut([&] { Dispatch(run); }));
    EXPECT_EQ(run.state.horizonAzimuth.ToDouble(), -90) << key;
  }
}

TEST(ScrollLabel, LongestLabelIsThirtyFiveCharacters) {
  SkyRun run("6{Left}{Up}{Up}{Up}", Evening('1'));
  ASSERT_TRUE(run.RunUntilKeysRunOut([&] { Dispatch(run); }));
  const ObservingState& s = run.state;
  const std::string line = "\x1boverhead (facing north northwest)\x1a";
  ASSERT_EQ(line.size(), 35u);
  EXPECT_TRUE(ShowsCentredLine(run, s.menuTop + s.lineHeight, line));
  EXPECT_EQ(CompassLabelText(s.horizonAzimuth, s.viewElevation), line.substr(1, 33));
}

// After each turn or tilt the picture is the sky for the same instant from
// the new view: every bright star stands where the independent projection
// puts it, within one pixel.
TEST(ScrollPicture, StarsStandWhereTheNewViewPutsThem) {
  for (const char* keys :
       {"{Right}", "{Left}{Left}{Left}", "{Up}", "{Right}{Up}{Up}", "{Up}{Up}{Up}{Up}"}) {
    SkyRun run(std::string("6") + keys, Evening('3'));
    ASSERT_TRUE(run.RunUntilKeysRunOut([&] { Dispatch(run); }));
    const ObservingState& s = run.state;
    int checked = 0;
    for (int slot = 1; slot <= s.starCount; ++slot) {
      if (!(s.starMagnitude[slot] < 3_r)) continue;  // figures of seven pixels and more
      // Back from the slot to right ascension and declination.
      const double x = s.starX[slot].ToDouble(), y = s.starY[slot].ToDouble(),
                   z = s.starZ[slot].ToDouble();
      const double dec = std::atan2(-y, std::hypot(x, z)) / kDeg;
      const double ra = std::atan2(-z, x) / kDeg / 15.0;
      const Expected e = run.Where(ra, dec);
      const long sx = std::lround(e.x), sy = std::lround(e.y);
      if (!e.front || sx < 5 || sx > s.screenMaxX - 5 || sy < 5 || sy > s.menuTop - 5) continue;
      // Such a figure lights at least seven of the 3 × 3 pixels around its
      // centre, which lies within one pixel of the expected point.
      int best = 0;
      for (int oy = -1; oy <= 1; ++oy) {
        for (int ox = -1; ox <= 1; ++ox) {
          int lit = 0;
          for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
              lit += run.Pixel(sx + ox + dx, sy + oy + dy) == s.starColour;
          best = std::max(best, lit);
        }
      }
      EXPECT_GE(best, 7) << keys << ": slot " << slot << " at " << sx << "," << sy;
      ++checked;
    }
    EXPECT_GE(checked, 3) << keys;
  }
}

TEST(ScrollEnd, EscapePutsTheSkyUnderTheBarAndKeepsTheView) {
  SkyRun run("6{Right}{Up}{Esc}z", Evening('1'));
  Dispatch(run);
  const ObservingState& s = run.state;
  EXPECT_EQ(s.menuChoice, '0');
  EXPECT_EQ(s.horizonAzimuth.ToDouble(), -247.5);
  EXPECT_EQ(s.viewElevation.ToDouble(), 22.5);
  EXPECT_EQ(ReadKey(run.device()), 'z');
  // The whole screen is the sky of the new view, the bar's area included.
  EXPECT_EQ(run.Page(), FreshPicture(s, Evening('1')));
}

TEST(ScrollEnd, EscapeAtOnceLeavesTheSkyAsItWasWithoutTheBar) {
  SkyRun run("6{Esc}z", Evening('4'));
  const std::vector<unsigned char> sky = FreshPicture(run.state, Evening('4'));
  Dispatch(run);
  EXPECT_EQ(run.state.menuChoice, '0');
  EXPECT_EQ(run.state.horizonAzimuth.ToDouble(), 0);
  EXPECT_EQ(run.Page(), sky);
  EXPECT_EQ(PicturesRedrawn(run), 0);
}

TEST(ScrollEnd, TheMenuGoesOnAndLaterPicturesKeepTheView) {
  // Scrolling, then the finder's Escape redraws the sky for the view left.
  SkyRun run("6{Left}{Esc}4{Esc}9", Evening('2'));
  RunMenu(run.state, run.device());
  EXPECT_EQ(run.state.menuChoice, '9');
  EXPECT_EQ(run.state.horizonAzimuth.ToDouble(), -112.5);
  const ObservingState& s = run.state;
  const std::vector<unsigned char> sky = FreshPicture(s, Evening('2'));
  const std::vector<unsigned char> page = run.Page();
  // The same sky everywhere but under the menu bar, drawn again for "9".
  const int width = s.screenMaxX + 1;
  int differing = 0;
  for (size_t i = 0; i < page.size(); ++i) {
    const int x = static_cast<int>(i) % width, y = static_cast<int>(i) / width;
    const bool underBar =
        x >= s.menuLeft && x <= s.menuRight && y >= s.menuTop && y <= s.menuBottom;
    if (!underBar) differing += page[i] != sky[i];
  }
  EXPECT_EQ(differing, 0);
}

}  // namespace
