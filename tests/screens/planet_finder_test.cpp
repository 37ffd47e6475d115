// The planet finder over a plain stand-in for the sky, with the bodies put
// on the screen by hand: what the screen shows at each wait, read back
// from its pixels (the circles, and the texts in the 8×8 cells centred in
// the menu bar's rectangle).
#include "screens/planet_finder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/program_stop.h"
#include "device/device.h"
#include "device/graph.h"
#include "screen_text.h"
#include "screens_fixture.h"
#include "shell/menu_bar.h"

namespace {

struct Place {
  int body, x, y, inView;
};

// The finder run with `keys` on a sky whose bodies are all off the screen
// but for `places`, stopped where the keys run out (or ended).
class FinderRun {
 public:
  FinderRun(const std::string& keys, char graphicsChoice, const std::vector<Place>& places)
      : screen(keys, graphicsChoice) {
    ObservingState& s = screen.state;
    ShowPatternSky(screen);
    for (int k = 1; k <= 10; ++k) {
      s.bodyScreenX[k] = static_cast<int16_t>(s.screenMaxX / 2);
      s.bodyScreenY[k] = static_cast<int16_t>(s.screenMaxY + 40);  // below the horizon
      s.bodyInView[k] = 1;
    }
    for (const Place& p : places) {
      s.bodyScreenX[p.body] = static_cast<int16_t>(p.x);
      s.bodyScreenY[p.body] = static_cast<int16_t>(p.y);
      s.bodyInView[p.body] = static_cast<int16_t>(p.inView);
    }
    // The sky as it is under the bar: what the finder must leave.
    const std::vector<unsigned char> withBar = PageCopy(screen.device());
    PutImage(screen.device(), s.menuLeft, s.menuTop, s.menuImage.data(), kCopyPut);
    sky = PageCopy(screen.device());
    DrawMenuBar(s, screen.device());
    try {
      ShowPlanetFinder(s, screen.device());
      ended = true;
    } catch (const ProgramStop& stop) {
      EXPECT_EQ(stop.exitCode, kExitScriptExhausted);
    }
  }

  // The text of `length` cells centred on the bar's middle column, its top
  // at row `top` of the bar.
  std::string BarText(int length, int top, int ink) {
    const ObservingState& s = screen.state;
    const int centre = s.menuLeft + (s.menuRight - s.menuLeft) / 2;
    return ReadScreenText(screen.device(), centre - 4 * length, s.menuTop + top, length, ink, &sky);
  }
  // The same, centred on the bar's middle row as well.
  std::string CentredBarText(int length, int ink) {
    const ObservingState& s = screen.state;
    return BarText(length, (s.menuBottom - s.menuTop) / 2 - 4, ink);
  }

  // Pixels that differ from the sky outside the bar and the given square.
  int ChangedOutside(int x1 = 1, int y1 = 1, int x2 = 0, int y2 = 0) {
    const ObservingState& s = screen.state;
    const std::vector<unsigned char> now = PageCopy(screen.device());
    const int width = s.screenMaxX + 1;
    int changed = 0;
    for (int y = 0; y <= s.screenMaxY; ++y) {
      for (int x = 0; x <= s.screenMaxX; ++x) {
        const bool inBar =
            x >= s.menuLeft && x <= s.menuRight && y >= s.menuTop && y <= s.menuBottom;
        const bool inSquare = x >= x1 && x <= x2 && y >= y1 && y <= y2;
        if (!inBar && !inSquare) changed += now[y * width + x] != sky[y * width + x];
      }
    }
    return changed;
  }

  bool ShowsSky() { return PageCopy(screen.device()) == sky; }
  int Pixel(int x, int y) { return GetPixel(screen.device(), x, y); }
  int NameInk() { return screen.state.graphDriver == kDriverEga ? kYellow : screen.White(); }

  Screen screen;
  std::vector<unsigned char> sky;
  bool ended = false;
};

constexpr int kRadius = 23;  // Trunc((639 div 2) × 0.075)
const std::vector<Place> kSunAndMars = {{1, 100, 80, 1}, {5, 500, 150, 1}};
const std::string kPrompt = "HIT ANY KEY FOR ANOTHER OBJECT ";

class FinderOnAdapter : public ::testing::TestWithParam<char> {};

// The body circled (its right-most circle point is white), its name in the
// bar, and nothing else changed.
void ExpectMarked(FinderRun& run, const Place& place, const std::string& name) {
  SetViewPort(run.screen.device(), 0, 0, GetMaxX(run.screen.device()), GetMaxY(run.screen.device()),
              1);
  EXPECT_EQ(run.Pixel(place.x + kRadius, place.y), run.screen.White()) << name;
  EXPECT_EQ(run.Pixel(place.x - kRadius, place.y), run.screen.White()) << name;
  EXPECT_EQ(run.CentredBarText(static_cast<int>(name.size()), run.NameInk()), name);
  EXPECT_EQ(run.ChangedOutside(place.x - kRadius, place.y - kRadius, place.x + kRadius,
                               place.y + kRadius),
            0);
}

TEST_P(FinderOnAdapter, SunThenMarsEachTakeTwoKeysThenTheEndPrompt) {
  const char adapter = GetParam();
  {
    FinderRun run("", adapter, kSunAndMars);
    ExpectMarked(run, kSunAndMars[0], "Sun");
    // Mars waits its turn.
    EXPECT_EQ(run.Pixel(500 + kRadius, 150), run.sky[150 * 640 + 500 + kRadius]);
  }
  for (const char* keys : {"a", "{F1}", "{Esc}"}) {
    // The mark and the name are gone; any key, Escape too, only moves on.
    FinderRun run(keys, adapter, kSunAndMars);
    EXPECT_EQ(run.CentredBarText(31, run.screen.White()), kPrompt) << keys;
    EXPECT_EQ(run.ChangedOutside(), 0) << keys;
  }
  {
    FinderRun run("a{F1}", adapter, kSunAndMars);
    ExpectMarked(run, kSunAndMars[1], "Mars");
  }
  {
    FinderRun run("abc", adapter, kSunAndMars);
    EXPECT_EQ(run.CentredBarText(31, run.screen.White()), kPrompt);
    EXPECT_EQ(run.ChangedOutside(), 0);
  }
  {
    FinderRun run("abcd", adapter, kSunAndMars);
    const int step = adapter == '1' ? 13 : 9;  // Trunc(8 × 1.7), Trunc(8 × 1.2)
    EXPECT_EQ(run.BarText(24, 0, run.screen.White()), "NO OTHER PLANETS VISIBLE");
    EXPECT_EQ(run.BarText(44, step, run.screen.White()),
              "HIT \"ESC\" TO EXIT OR ANY OTHER KEY TO REPEAT");
    EXPECT_EQ(run.ChangedOutside(), 0);
  }
  {
    // Any key but Escape runs the same pass again.
    FinderRun run("abcde", adapter, kSunAndMars);
    ExpectMarked(run, kSunAndMars[0], "Sun");
  }
  for (const char* keys : {"abcd{Esc}", "{Esc}{Esc}{Esc}{Esc}{Esc}", "abcdxabcd{Esc}"}) {
    FinderRun run(keys, adapter, kSunAndMars);
    EXPECT_TRUE(run.ended) << keys;
    EXPECT_TRUE(run.ShowsSky()) << keys;
    EXPECT_EQ(GetColor(run.screen.device()), run.screen.White());
  }
}

// Strictly inside the screen and in front: an edge row or column does not
// count. x or y below 0 count from the far edge (-1 is the last one).
struct VisibilityCase {
  int x, y, inView;
  bool shown;
};
const VisibilityCase kVisibility[] = {
    {0, 100, 1, false},   {1, 100, 1, true},    {-1, 100, 1, false}, {-2, 100, 1, true},
    {100, 0, 1, false},   {100, 1, 1, true},    {100, -1, 1, false}, {100, -2, 1, true},
    {100, 100, 0, false}, {700, 100, 1, false},
};

TEST_P(FinderOnAdapter, OnlyBodiesStrictlyInsideAndInFrontAreShown) {
  const char adapter = GetParam();
  for (const VisibilityCase& c : kVisibility) {
    Screen probe("", adapter);
    const int x = c.x < 0 ? probe.state.screenMaxX + 1 + c.x : c.x;
    const int y = c.y < 0 ? probe.state.screenMaxY + 1 + c.y : c.y;
    FinderRun run("", adapter, {{4, x, y, c.inView}});
    const std::string what = std::to_string(x) + "," + std::to_string(y);
    if (c.shown) {
      EXPECT_EQ(run.CentredBarText(5, run.NameInk()), "Venus") << what;
    } else {
      EXPECT_EQ(run.BarText(22, 0, run.screen.White()), "NO SOLAR SYSTEM OBJECT") << what;
    }
  }
}

// Near a corner the square under the circle is cut at the screen's edges;
// the pixels taken come back exactly.
TEST_P(FinderOnAdapter, SquareCutAtTheEdgesComesBackExactly) {
  const char adapter = GetParam();
  Screen probe("", adapter);
  const int maxX = probe.state.screenMaxX, maxY = probe.state.screenMaxY;
  for (const Place& corner : {Place{2, 3, 4, 1}, Place{2, maxX - 1, maxY - 1, 1}}) {
    {
      FinderRun marked("", adapter, {corner});
      EXPECT_EQ(marked.CentredBarText(4, marked.NameInk()), "Moon");
      EXPECT_GT(marked.ChangedOutside(0, 0, -1, -1), 0);  // the circle shows
      EXPECT_EQ(marked.ChangedOutside(corner.x - kRadius, corner.y - kRadius, corner.x + kRadius,
                                      corner.y + kRadius),
                0);
    }
    FinderRun restored("a", adapter, {corner});
    EXPECT_EQ(restored.ChangedOutside(), 0);
    FinderRun ended("ab{Esc}", adapter, {corner});
    EXPECT_TRUE(ended.ShowsSky());
  }
}

// With nothing in view the message stays until Escape.
TEST_P(FinderOnAdapter, NothingInViewKeepsItsMessageUntilEscape) {
  const char adapter = GetParam();
  FinderRun run("ab{F1}{Enter}", adapter, {});
  EXPECT_EQ(run.BarText(22, 0, run.screen.White()), "NO SOLAR SYSTEM OBJECT");
  EXPECT_EQ(run.BarText(27, 12, run.screen.White()), "VISIBLE FROM THIS VIEWPOINT");  // 8 × 1.5
  EXPECT_EQ(run.BarText(17, 24, run.screen.White()), "HIT \"ESC\" TO EXIT");          // 3 × 8
  EXPECT_EQ(run.ChangedOutside(), 0);
  for (const char* keys : {"{Esc}", "ab{F1}{Esc}"}) {
    FinderRun ended(keys, adapter, {});
    EXPECT_TRUE(ended.ended) << keys;
    EXPECT_TRUE(ended.ShowsSky()) << keys;
  }
}

INSTANTIATE_TEST_SUITE_P(Adapters, FinderOnAdapter, ::testing::Values('1', '2', '3'),
                         [](const auto& info) { return AdapterName(info.param); });

}  // namespace
