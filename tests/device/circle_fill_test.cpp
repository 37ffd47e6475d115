// Circles (aspect, symmetry, closed outlines) and flood fills.
#include <algorithm>
#include <random>
#include <string>

#include "device/raster.h"
#include "device_fixture.h"

using CircleTest = DeviceTest;
using FloodFillTest = DeviceTest;

TEST_F(CircleTest, RadiiFollowTheAspectRatioAndTheOutlineIsSymmetric) {
  struct Case {
    int driver, mode, radius, verticalRadius;
  };
  // Vertical radius = round(r × xasp / 10000): 7292 and 4167.
  const Case cases[] = {{kDriverEga, 1, 0, 0},   {kDriverEga, 1, 1, 1},    {kDriverEga, 1, 5, 4},
                        {kDriverEga, 1, 40, 29}, {kDriverEga, 1, 100, 73}, {kDriverCga, 4, 40, 17},
                        {kDriverCga, 4, 2, 1},   {kDriverVga, 1, 150, 109}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "driver " << c.driver << " r " << c.radius);
    Start(c.driver, c.mode);
    const int cx = 320, cy = PageHeight(*device) / 2;
    Circle(*device, cx, cy, c.radius);
    const auto lit = Lit();
    const Box e = BoxOf(lit);
    EXPECT_EQ(e.left, cx - c.radius);
    EXPECT_EQ(e.right, cx + c.radius);
    EXPECT_EQ(e.top, cy - c.verticalRadius);
    EXPECT_EQ(e.bottom, cy + c.verticalRadius);
    for (auto [x, y] : lit) {
      EXPECT_NE(At(2 * cx - x, y), 0);
      EXPECT_NE(At(x, 2 * cy - y), 0);
    }
  }
}

TEST_F(CircleTest, OutlinesAreClosedForAFill) {
  // A fill inside stays inside for every radius, thin ellipses included.
  for (int r = 1; r <= 60; ++r) {
    ClearDevice(*device);
    SetColor(*device, 15);
    Circle(*device, 320, 175, r);
    const int outline = CountValue(15);
    SetFillStyle(*device, kSolidFill, 4);
    FloodFill(*device, 320, 175, 15);
    const Box e = BoxOf(Lit());
    EXPECT_EQ(e.left, 320 - r) << r;
    EXPECT_EQ(e.right, 320 + r) << r;
    EXPECT_EQ(At(0, 0), 0) << r;
    EXPECT_EQ(CountValue(15), outline) << r;
  }
}

TEST_F(CircleTest, CirclesIgnoreTheDottedStyleAndAreClipped) {
  SetLineStyle(*device, kDottedLine, 0, kNormalWidth);
  Circle(*device, 320, 175, 30);
  SetLineStyle(*device, kSolidLine, 0xFFFF, kNormalWidth);
  const int dotted = CountValue(15);
  ClearDevice(*device);
  Circle(*device, 320, 175, 30);
  EXPECT_EQ(CountValue(15), dotted);
  ClearDevice(*device);
  SetViewPort(*device, 0, 0, 320, 349, kClipOn);
  Circle(*device, 320, 175, 30);
  for (auto [x, y] : Lit()) EXPECT_LE(x, 320);
  EXPECT_GT(CountValue(15), 0);
}

TEST_F(FloodFillTest, AnEightConnectedDiagonalLineStopsTheFill) {
  // A diagonal from corner to corner of a box splits it into two
  // 4-connected halves.
  Rectangle(*device, 10, 10, 50, 50);
  Line(*device, 10, 10, 50, 50);
  SetFillStyle(*device, kSolidFill, 2);
  FloodFill(*device, 40, 20, 15);
  for (int y = 11; y < 50; ++y) {
    for (int x = 11; x < 50; ++x) {
      const int expected = x > y ? 2 : x < y ? 0 : 15;
      EXPECT_EQ(At(x, y), expected) << x << "," << y;
    }
  }
  EXPECT_EQ(CountValue(2), 39 * 38 / 2);
}

TEST_F(FloodFillTest, FillsOverEveryColourButTheBorderAndNothingFromABorderSeed) {
  Rectangle(*device, 100, 100, 120, 110);
  PutPixel(*device, 105, 105, 2);  // already the fill colour
  PutPixel(*device, 106, 105, 9);  // another colour
  SetFillStyle(*device, kSolidFill, 2);
  FloodFill(*device, 101, 101, 15);
  EXPECT_EQ(CountValue(2), 19 * 9);
  EXPECT_EQ(At(106, 105), 2);
  EXPECT_EQ(At(99, 99), 0);

  SetFillStyle(*device, kSolidFill, 5);
  FloodFill(*device, 100, 100, 15);  // the seed is on the border
  EXPECT_EQ(CountValue(5), 0);
}

TEST_F(FloodFillTest, TheFillStaysInTheViewportAndAWholePageFillWorks) {
  SetViewPort(*device, 200, 100, 299, 149, kClipOn);
  SetFillStyle(*device, kSolidFill, 6);
  FloodFill(*device, 10, 10, 15);
  EXPECT_EQ(CountValue(6), 100 * 50);
  EXPECT_EQ(At(200, 100), 6);
  EXPECT_EQ(At(299, 149), 6);
  FloodFill(*device, 100, 10, 15);  // a seed outside the viewport
  EXPECT_EQ(CountValue(6), 100 * 50);

  // The whole page, with a comb of vertical lines that makes the most
  // spans (the stack is the device's, not the program's).
  SetViewPort(*device, 0, 0, 639, 349, kClipOn);
  ClearDevice(*device);
  for (int x = 1; x < 639; x += 2) Line(*device, x, x % 4 == 1 ? 1 : 0, x, x % 4 == 1 ? 349 : 348);
  SetFillStyle(*device, kSolidFill, 9);
  FloodFill(*device, 0, 0, 15);
  EXPECT_EQ(CountValue(0), 0);
  EXPECT_EQ(CountValue(9) + CountValue(15), 640 * 350);
}

TEST_F(FloodFillTest, TheQuickFillsFillThePixelsOfThePlainFill) {
  // The fill by words (the browser's) and the one of this processor (by
  // byte comparisons where it has SSE2), each against the plain fill.
  // Random pictures of lines, rectangles, circles and specks in a few
  // colours, filled from random seeds with a random border and fill colour
  // (the fill colour the border's too, or the empty fill), under random
  // viewports with and without clipping: regions open to the clip's edges,
  // closed ones, combs of narrow gaps and single pixels.
  std::mt19937 random(20270104);
  auto number = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  constexpr int kCases = 400;
  for (int n = 0; n < kCases; ++n) {
    WholeScreenViewport(*device);
    ClearDevice(*device);
    const int colours = number(1, 4);
    for (int shape = number(0, 40); shape > 0; --shape) {
      SetColor(*device, number(1, colours));
      const int x = number(-20, 660), y = number(-20, 370);
      switch (number(0, 3)) {
        case 0:
          Line(*device, x, y, number(-20, 660), number(-20, 370));
          break;
        case 1:
          Rectangle(*device, x, y, x + number(0, 200), y + number(0, 120));
          break;
        case 2:
          Circle(*device, x, y, number(0, 150));
          break;
        default:
          for (int speck = number(0, 400); speck > 0; --speck)
            PutPixel(*device, number(0, 639), number(0, 349), number(1, colours));
      }
    }
    const int x1 = number(-20, 500), y1 = number(-20, 300);
    SetViewPort(*device, x1, y1, x1 + number(0, 400), y1 + number(0, 250), number(0, 3) != 0);
    // A few fills one after the other, each over what the last one left.
    constexpr int kFillsPerPicture = 4;
    for (int fill = 0; fill < kFillsPerPicture && !HasFailure(); ++fill) {
      SetFillStyle(*device, number(0, 5) == 0 ? 0 : kSolidFill, number(0, colours));
      const int border = number(0, colours);
      const int seedX = number(-10, 400), seedY = number(-10, 250);
      const std::string name = "case" + std::to_string(n) + "-fill" + std::to_string(fill);
      ExpectSamePixels(
          name + "-words", [&] { FloodFillByWords(*device, seedX, seedY, border); },
          [&] { FloodFillPlainly(*device, seedX, seedY, border); });
      ExpectSamePixels(
          name, [&] { FloodFill(*device, seedX, seedY, border); },
          [&] { FloodFillPlainly(*device, seedX, seedY, border); });
    }
    if (HasFailure()) break;
  }
}
