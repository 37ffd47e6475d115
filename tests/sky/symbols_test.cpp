#include "sky/symbols.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "device/graph.h"
#include "sky/sky_drawing.h"
#include "sky_fixture.h"
#include "support/case_name.h"

namespace {

TEST(SunSymbolTest, FilledDiscInTheSunColour) {
  SkyScreen screen('1');
  ObservingState& s = screen.state;
  s.starCount = 30;
  s.bodyScreenX[kSun] = 200;
  s.bodyScreenY[kSun] = 150;
  // The Sun's slot gets the disc whatever its magnitude; no star figure.
  PlotSkySlot(s, screen.dev(), static_cast<int16_t>(s.starCount + kSun), 200, 150, 6_r);

  EXPECT_EQ(SymbolRadius(s), 15);
  EXPECT_EQ(s.symbolCentreX, 200);
  EXPECT_EQ(s.symbolCentreY, 150);
  EXPECT_EQ(s.sunColour, 14);
  for (auto [dx, dy] : {std::pair{0, 0}, {14, 0}, {-14, 0}, {0, 9}, {0, -9}, {9, 6}, {-9, -6}})
    EXPECT_EQ(screen.Pixel(200 + dx, 150 + dy), 14) << dx << " " << dy;
  EXPECT_EQ(screen.Pixel(217, 150), 0);
  EXPECT_EQ(screen.Pixel(200, 163), 0);
  // About pi × 15 × 15 × aspect pixels, nothing in another colour.
  const int disc = screen.CountPixels(14);
  EXPECT_GT(disc, 450);
  EXPECT_LT(disc, 600);
  EXPECT_EQ(screen.CountNonZero(), disc);
  EXPECT_EQ(GetColor(screen.dev()), kWhite);
}

TEST(SunSymbolTest, CentreBeyondTheEdgeShowsTheFilledPartOnTheScreen) {
  SkyScreen screen('3');
  ObservingState& s = screen.state;
  s.bodyScreenX[kSun] = -5;
  s.bodyScreenY[kSun] = 100;
  DrawSunSymbol(s, screen.dev());
  EXPECT_EQ(s.symbolCentreX, -5);
  EXPECT_EQ(screen.Pixel(10, 100), s.sunColour);  // the rim at x = -5 + 15
  for (int x = 0; x <= 9; ++x) EXPECT_EQ(screen.Pixel(x, 100), s.sunColour) << x;
  EXPECT_EQ(screen.Pixel(0, 92), s.sunColour);
  for (int y = 0; y <= s.screenMaxY; ++y)
    for (int x = 11; x <= s.screenMaxX; ++x) ASSERT_EQ(screen.Pixel(x, y), 0) << x << " " << y;
}

TEST(SunSymbolTest, AtACornerOnlyTheRimShowsWhenNoScreenPointIsWellInside) {
  // The screen point nearest the centre, (0, 0), lies outside the disc:
  // no fill, which would run over the corner outside the rim.
  SkyScreen screen('1');
  ObservingState& s = screen.state;
  s.bodyScreenX[kSun] = -13;
  s.bodyScreenY[kSun] = -9;
  DrawSunSymbol(s, screen.dev());
  EXPECT_EQ(screen.Pixel(0, 0), 0);
  EXPECT_LT(screen.CountNonZero(), 12);
}

// The Moon symbol for every row of the phase table: which side is lit and
// how much of the disc, measured inside the outline.
struct MoonCase {
  double latitude;
  double moonDec;
  const char* word;
  double elongation;
  int litSide;  // +1 right, -1 left, 0 all
  double fraction;
};

class MoonSymbolTest : public ::testing::TestWithParam<MoonCase> {};

TEST_P(MoonSymbolTest, LitSideAndFraction) {
  const MoonCase c = GetParam();
  SkyScreen screen('1');
  ObservingState& s = screen.state;
  s.latitude = Real48(c.latitude);
  s.decDegrees[kMoon] = Real48(c.moonDec);
  s.phaseWord = c.word;
  s.moonElongation = Real48(c.elongation);
  const int cx = 320, cy = 175, r = SymbolRadius(s);
  s.bodyScreenX[kMoon] = cx;
  s.bodyScreenY[kMoon] = cy;
  DrawMoonSymbol(s, screen.dev());

  const double aspect = double(s.aspectX) / s.aspectY;
  // Inside the outline: the lit fraction, and the mean column of the lit
  // and of the dark pixels, which lie on either side of the terminator.
  int inside = 0, lit = 0;
  double litX = 0, darkX = 0;
  for (int y = cy - r; y <= cy + r; ++y) {
    for (int x = cx - r; x <= cx + r; ++x) {
      const double u = (x - cx) / (r - 1.5), v = (y - cy) / ((r - 1.5) * aspect);
      if (u * u + v * v > 1) continue;
      ++inside;
      if (screen.Pixel(x, y) == 15) {
        ++lit;
        litX += x - cx;
      } else {
        darkX += x - cx;
      }
    }
  }
  const double fraction = double(lit) / inside;
  EXPECT_NEAR(fraction, c.fraction, 0.12) << c.word << " " << c.latitude << " " << c.elongation;
  if (c.litSide != 0) {
    ASSERT_GT(lit, 0);
    ASSERT_LT(lit, inside);
    const double separation = litX / lit - darkX / (inside - lit);
    EXPECT_GT(c.litSide * separation, 4.0) << c.word << " " << c.latitude << " " << c.elongation;
  }
}

INSTANTIATE_TEST_SUITE_P(
    PhaseTable, MoonSymbolTest,
    ::testing::Values(
        // North of the Moon's declination: waxing lit on the right.
        MoonCase{40, 10, "Waxing", 1.0, +1, 0.23}, MoonCase{40, 10, "Waxing", 2.5, +1, 0.90},
        MoonCase{40, 10, "Waxing", -5.28, +1, 0.23},  // longitude wrapped past 0
        MoonCase{40, 10, "Waning", -1.0, -1, 0.23}, MoonCase{40, 10, "Waning", -2.5, -1, 0.90},
        MoonCase{40, 10, "Waning", 5.28, -1, 0.23},
        MoonCase{10, 10, "Waxing", 1.0, +1, 0.23},  // latitude equal to the declination
        // South of it the phase is mirrored and keeps its size.
        MoonCase{-30, 10, "Waxing", 1.0, -1, 0.23}, MoonCase{-30, 10, "Waxing", 2.5, -1, 0.90},
        MoonCase{-30, 10, "Waning", -1.0, +1, 0.23}, MoonCase{-30, 10, "Waning", -2.5, +1, 0.90},
        MoonCase{-30, 10, "Waning", 5.0, +1, 0.36},
        // Full: filled from the centre; New: a sliver at most, either side of the Sun.
        MoonCase{40, 10, "Full", 3.1, 0, 1.0}, MoonCase{40, 10, "Full", -3.1, 0, 1.0},
        MoonCase{-30, 10, "Full", 3.1, 0, 1.0}, MoonCase{40, 10, "New", 0.1, 0, 0.0},
        MoonCase{40, 10, "New", -0.1, 0, 0.0}, MoonCase{-30, 10, "New", 0.1, 0, 0.0},
        MoonCase{-30, 10, "New", -0.1, 0, 0.0}),
    [](const auto& info) {
      const MoonCase& c = info.param;
      return "Latitude" + NumberName(c.latitude) + "_" + c.word + "_Elongation" +
             NumberName(c.elongation);
    });

// A new Moon is filled too: the thin lit part between the terminator and
// the limb on the side of the Sun, not just outlined.
TEST(MoonSymbolNewTest, TheSliverIsFilledOnTheSunsSide) {
  for (double elongation : {0.6, -0.6}) {
    SkyScreen screen('1');
    ObservingState& s = screen.state;
    s.latitude = 40_r;
    s.decDegrees[kMoon] = 10_r;
    s.phaseWord = "New";
    s.moonElongation = Real48(elongation);
    s.bodyScreenX[kMoon] = 320;
    s.bodyScreenY[kMoon] = 175;
    DrawMoonSymbol(s, screen.dev());
    // The terminator crosses the middle row at 15 cos 0.6 = 12.4 pixels.
    const int side = elongation > 0 ? 1 : -1;  // east of the Sun: lit on the right
    EXPECT_EQ(screen.Pixel(320 + 13 * side, 175), 15) << elongation;
    EXPECT_EQ(screen.Pixel(320 + 11 * side, 175), 0) << elongation;
    EXPECT_EQ(screen.Pixel(320 - 13 * side, 175), 0) << elongation;
  }
}

TEST(MoonSymbolClearingTest, SquareClearedOnlyStrictlyInsideTheScreen) {
  for (int cx : {320, 15, 16, 624}) {
    SkyScreen screen('1');
    ObservingState& s = screen.state;
    s.latitude = 40_r;
    s.decDegrees[kMoon] = 10_r;
    s.phaseWord = "Waxing";
    s.moonElongation = 1_r;
    s.bodyScreenX[kMoon] = static_cast<int16_t>(cx);
    s.bodyScreenY[kMoon] = 100;
    // A star in the dark part of the disc and a pixel in its square's corner.
    const int side = cx < 320 ? 1 : -1;
    PutPixel(screen.dev(), cx - 5 * side, 100, kLightRed);
    PutPixel(screen.dev(), cx + 14, 86, kLightRed);
    DrawMoonSymbol(s, screen.dev());
    const bool inside = cx - 15 > 0 && cx + 15 < s.screenMaxX;
    EXPECT_EQ(screen.Pixel(cx - 5 * side, 100), inside ? 0 : 12) << cx;
    EXPECT_EQ(screen.Pixel(cx + 14, 86), inside ? 0 : 12) << cx;
  }
}

TEST(MoonSymbolClearingTest, StarsInColourFifteenStopTheFillAtTheEdge) {
  // At the edge nothing is cleared: a white star line across the lit part
  // keeps the fill on its side.
  SkyScreen screen('1');
  ObservingState& s = screen.state;
  s.latitude = 40_r;
  s.decDegrees[kMoon] = 10_r;
  s.phaseWord = "Full";
  s.moonElongation = 3.1_r;
  s.bodyScreenX[kMoon] = 10;
  s.bodyScreenY[kMoon] = 100;
  SetColor(screen.dev(), kWhite);
  Line(screen.dev(), 14, 80, 14, 120);
  DrawMoonSymbol(s, screen.dev());
  EXPECT_EQ(screen.Pixel(10, 100), 15);  // filled from the centre
  EXPECT_EQ(screen.Pixel(18, 100), 0);   // beyond the star line
}

}  // namespace
