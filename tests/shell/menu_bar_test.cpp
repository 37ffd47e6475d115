// The menu bar: its place and lines, the keys it takes, and the dialog box.
#include "shell/menu_bar.h"

#include <gtest/gtest.h>

#include "common/program_stop.h"
#include "device/console.h"
#include "device/graph.h"
#include "screens/dialog_box.h"
#include "support/case_name.h"
#include "support/screen_fixture.h"

namespace {

// A recognisable "sky": a diagonal band of colour 9 pixels over the screen.
void PaintSky(Screen& screen) {
  Device& d = screen.device();
  SetColor(d, kLightBlue);
  for (int x = 0; x <= GetMaxX(d); x += 3) Line(d, x, 0, x / 2, GetMaxY(d));
  SetColor(d, kWhite);
  GetImage(d, screen.state.menuLeft, screen.state.menuTop, screen.state.menuRight,
           screen.state.menuBottom, screen.state.menuImage.data());
}

// The topmost row at or below `fromRow` inside the bar that has white text.
int FirstTextRow(Screen& screen, int fromRow) {
  const ObservingState& s = screen.state;
  for (int y = fromRow; y < s.menuBottom; ++y) {
    if (screen.CountPixels(s.menuLeft + 1, y, s.menuRight - 1, y, screen.White()) > 0) return y;
  }
  return -1;
}

struct LayoutCase {
  char graphicsChoice;
  int menuLeft, menuTop, menuRight, menuBottom;
  int dialogLeft, dialogTop, dialogRight, dialogBottom;
};

class MenuLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(MenuLayoutTest, FirstDrawingNarrowsTheLinesButNotTheRectangles) {
  const LayoutCase& c = GetParam();
  Screen screen("", c.graphicsChoice);
  ObservingState& s = screen.state;
  EXPECT_EQ(s.lineHeight, 10);
  EXPECT_EQ(s.menuTextWidth, 554);
  DrawMenuBar(s, screen.device());
  EXPECT_EQ(s.lineHeight, 8);
  EXPECT_EQ(s.menuTextWidth, 552);
  EXPECT_EQ(s.menuLeft, c.menuLeft);
  EXPECT_EQ(s.menuTop, c.menuTop);
  EXPECT_EQ(s.menuRight, c.menuRight);
  EXPECT_EQ(s.menuBottom, c.menuBottom);
  EXPECT_EQ(s.dialogLeft, c.dialogLeft);
  EXPECT_EQ(s.dialogTop, c.dialogTop);
  EXPECT_EQ(s.dialogRight, c.dialogRight);
  EXPECT_EQ(s.dialogBottom, c.dialogBottom);

  // The two lines stand 5 and 14 pixels below the top edge.
  EXPECT_EQ(FirstTextRow(screen, s.menuTop + 1), s.menuTop + 5);
  EXPECT_EQ(FirstTextRow(screen, s.menuTop + 13), s.menuTop + 14);
  const int x = s.menuLeft;  // + Trunc(552 × 0.001) = + 0
  // The lines start on the frame's own column, white on CGA: take the
  // frame out of the comparison.
  SetColor(screen.device(), kBlack);
  Line(screen.device(), x, s.menuTop + 1, x, s.menuBottom - 1);
  SetColor(screen.device(), kWhite);
  EXPECT_TRUE(screen.ShowsTextAt(x, s.menuTop + 5,
                                 " 1:REMOVE MENU 2:OPTIONS 3:TIME/SOLAR DATA"
                                 " 4:CONSTELLATIONS 5:PLANETS"));
  EXPECT_TRUE(screen.ShowsTextAt(x, s.menuTop + 14, " 6:SCROLL 7:MOON  9:RETURN TO DOS"));
  EXPECT_EQ(GetColor(screen.device()), screen.White());
}

INSTANTIATE_TEST_SUITE_P(Drivers, MenuLayoutTest,
                         ::testing::Values(LayoutCase{'1', 42, 309, 596, 339, 118, 26, 520, 322},
                                           LayoutCase{'2', 42, 159, 596, 189, 118, 5, 520, 193}),
                         [](const auto& info) { return AdapterName(info.param.graphicsChoice); });

TEST(MenuBarTest, FrameInFrameColourAndOldContentCleared) {
  Screen screen("");
  ObservingState& s = screen.state;
  PaintSky(screen);
  DrawMenuBar(s, screen.device());
  // EGA frames are yellow; inside the frame nothing of the sky is left.
  EXPECT_EQ(screen.CountPixels(s.menuLeft, s.menuTop, s.menuRight, s.menuTop, kYellow),
            s.menuRight - s.menuLeft + 1);
  EXPECT_EQ(screen.CountPixels(s.menuLeft + 1, s.menuTop + 1, s.menuRight - 1, s.menuBottom - 1,
                               kLightBlue),
            0);
  // Outside it the sky is untouched.
  EXPECT_GT(screen.CountPixels(0, 0, GetMaxX(screen.device()), s.menuTop - 1, kLightBlue), 0);
}

TEST(MenuKeysTest, OneHidesTheBarUntilEscape) {
  Screen screen("1ab9{F1}{Esc}");
  ObservingState& s = screen.state;
  PaintSky(screen);
  const int skyInBar =
      screen.CountPixels(s.menuLeft, s.menuTop, s.menuRight, s.menuBottom, kLightBlue);
  DispatchMenuKey(s, screen.device());
  EXPECT_EQ(s.menuChoice, kKeyEscape);
  // The sky is back where the bar was, with no trace of the bar.
  EXPECT_EQ(screen.CountPixels(s.menuLeft, s.menuTop, s.menuRight, s.menuBottom, kLightBlue),
            skyInBar);
  EXPECT_EQ(screen.CountPixels(s.menuLeft, s.menuTop, s.menuRight, s.menuBottom, kYellow), 0);
  EXPECT_EQ(screen.CountPixels(s.menuLeft, s.menuTop, s.menuRight, s.menuBottom, kWhite), 0);
}

TEST(MenuKeysTest, OtherKeysRedrawTheBarAndNineEndsTheMenu) {
  // '1' … Escape, then keys that are no command, then '9'; the key after
  // '9' is never read.
  Screen screen("1{Esc}8q{F1}{Esc}9z");
  ObservingState& s = screen.state;
  PaintSky(screen);
  RunMenu(s, screen.device());
  EXPECT_EQ(s.menuChoice, '9');
  EXPECT_EQ(ReadKey(screen.device()), 'z');
  // The bar is on the screen again.
  EXPECT_EQ(screen.CountPixels(s.menuLeft, s.menuTop, s.menuRight, s.menuTop, kYellow),
            s.menuRight - s.menuLeft + 1);
  EXPECT_TRUE(screen.ShowsTextAt(s.menuLeft, s.menuTop + 14, " 6:SCROLL 7:MOON  9:RETURN TO DOS"));
}

TEST(MenuKeysTest, MenuReturnsToTheMainLoopOnTwoAndGoesOnAfterScrolling) {
  // "2" returns once its list has ended with "9" and the sky is redrawn;
  // scrolling ends with "0", so the menu reads the next key.
  struct MenuCase {
    const char* keys;
    char last;
  };
  for (const MenuCase& c : {MenuCase{"x29z", '2'}, MenuCase{"6{Esc}9z", '9'}}) {
    Screen screen(c.keys);
    screen.state.firstRun = false;
    PaintSky(screen);
    RunMenu(screen.state, screen.device());
    EXPECT_EQ(screen.state.menuChoice, c.last);
    EXPECT_EQ(ReadKey(screen.device()), 'z');
  }
}

TEST(MenuKeysTest, HiddenBarKeepsReadingUntilTheScriptEnds) {
  Screen screen("1abc");
  PaintSky(screen);
  try {
    RunMenu(screen.state, screen.device());
    FAIL() << "the menu returned without Escape and 9";
  } catch (const ProgramStop& stop) {
    EXPECT_EQ(stop.exitCode, kExitScriptExhausted);
  }
}

TEST(DialogBoxTest, OpensFramedClearedAndSetsTheTextLayout) {
  for (char graphicsChoice : {'1', '2', '3'}) {
    Screen screen("", graphicsChoice);
    ObservingState& s = screen.state;
    PaintSky(screen);
    OpenDialogBox(s, screen.device());
    const bool ega = graphicsChoice == '1';
    EXPECT_EQ(s.lineSpacing, ega ? 1.7_r : 1.2_r);
    EXPECT_EQ(s.textX, 20);
    EXPECT_EQ(s.textY, ega ? 17 : 12);
    EXPECT_EQ(GetX(screen.device()), s.textX);
    EXPECT_EQ(GetY(screen.device()), s.textY);
    if (graphicsChoice == '2') continue;  // two colours: the pixels are checked in colour
    // Drawing is now relative to the box.
    PutPixel(screen.device(), 0, 0, kRed);
    SetViewPort(screen.device(), 0, 0, s.screenMaxX, s.screenMaxY, kClipOn);
    EXPECT_EQ(GetPixel(screen.device(), s.dialogLeft, s.dialogTop), kRed);
    PutPixel(screen.device(), s.dialogLeft, s.dialogTop, s.frameColour);

    const int frame = s.frameColour;
    const int width = s.dialogRight - s.dialogLeft + 1;
    EXPECT_EQ(screen.CountPixels(s.dialogLeft, s.dialogTop, s.dialogRight, s.dialogTop, frame),
              width);
    EXPECT_EQ(screen.CountPixels(s.dialogLeft + 5, s.dialogTop + 5, s.dialogRight - 5,
                                 s.dialogTop + 5, frame),
              width - 10);
    // Between and inside the frames the sky is gone.
    EXPECT_EQ(screen.CountPixels(s.dialogLeft + 1, s.dialogTop + 1, s.dialogRight - 1,
                                 s.dialogBottom - 1, kLightBlue),
              0);
    EXPECT_EQ(GetColor(screen.device()), kWhite);
  }
}

}  // namespace
