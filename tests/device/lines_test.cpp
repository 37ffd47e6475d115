// Lines, rectangles, line styles, the viewport origin and clipping.
#include <algorithm>
#include <random>
#include <set>
#include <string>

#include "device_fixture.h"

using LinesTest = DeviceTest;
using Points = std::vector<std::pair<int, int>>;

TEST_F(LinesTest, LinesDrawBothEndPointsAndOnePixelPerMajorStep) {
  struct Case {
    int x1, y1, x2, y2;
  };
  const Case cases[] = {
      {10, 10, 20, 10}, {20, 10, 10, 10}, {10, 10, 10, 30}, {10, 30, 10, 10}, {10, 10, 30, 20},
      {30, 20, 10, 10}, {10, 10, 15, 40}, {50, 50, 50, 50}, {10, 40, 40, 10}, {0, 0, 639, 349},
  };
  for (const Case& c : cases) {
    ClearDevice(*device);
    SetColor(*device, 14);
    Line(*device, c.x1, c.y1, c.x2, c.y2);
    SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2);
    EXPECT_EQ(At(c.x1, c.y1), 14);
    EXPECT_EQ(At(c.x2, c.y2), 14);
    const int steps = std::max(std::abs(c.x2 - c.x1), std::abs(c.y2 - c.y1)) + 1;
    EXPECT_EQ(CountValue(14), steps);
    // Every pixel lies within half a pixel of the true line (across the
    // minor axis) and inside the end points' box.
    for (auto [x, y] : Lit()) {
      EXPECT_GE(x, std::min(c.x1, c.x2));
      EXPECT_LE(x, std::max(c.x1, c.x2));
      EXPECT_GE(y, std::min(c.y1, c.y2));
      EXPECT_LE(y, std::max(c.y1, c.y2));
      const double dx = c.x2 - c.x1, dy = c.y2 - c.y1;
      if (std::abs(dx) >= std::abs(dy) && dx != 0) {
        EXPECT_LE(std::abs(c.y1 + dy * (x - c.x1) / dx - y), 0.5 + 1e-9);
      } else if (dy != 0) {
        EXPECT_LE(std::abs(c.x1 + dx * (y - c.y1) / dy - x), 0.5 + 1e-9);
      }
    }
  }
}

TEST_F(LinesTest, LineToMovesThePositionAndLineDoesNot) {
  MoveTo(*device, 5, 6);
  Line(*device, 100, 100, 120, 110);
  EXPECT_EQ(GetX(*device), 5);
  EXPECT_EQ(GetY(*device), 6);
  LineTo(*device, 40, 7);
  EXPECT_EQ(GetX(*device), 40);
  EXPECT_EQ(GetY(*device), 7);
  EXPECT_EQ(At(5, 6), 15);
  EXPECT_EQ(At(40, 7), 15);
}

TEST_F(LinesTest, RectangleIsItsFourSidesOnly) {
  SetColor(*device, 3);
  Rectangle(*device, 30, 20, 10, 5);  // corners in any order
  EXPECT_EQ(CountValue(3), 2 * 21 + 2 * 14);
  for (int x = 10; x <= 30; ++x) {
    EXPECT_EQ(At(x, 5), 3);
    EXPECT_EQ(At(x, 20), 3);
  }
  for (int y = 5; y <= 20; ++y) {
    EXPECT_EQ(At(10, y), 3);
    EXPECT_EQ(At(30, y), 3);
  }
  EXPECT_EQ(At(20, 12), 0);
}

TEST_F(LinesTest, DottedLinesRepeatTwoOnTwoOffAndCirclesStaySolid) {
  SetLineStyle(*device, kDottedLine, 0, kNormalWidth);
  Line(*device, 0, 10, 39, 10);
  for (int x = 0; x < 40; ++x) EXPECT_EQ(At(x, 10), (x % 4) < 2 ? 15 : 0) << x;
  // Vertical lines follow the same pattern from their first point.
  Line(*device, 100, 50, 100, 35);
  for (int i = 0; i <= 15; ++i) EXPECT_EQ(At(100, 50 - i), (i % 4) < 2 ? 15 : 0) << i;
  SetLineStyle(*device, kSolidLine, 0xFFFF, kNormalWidth);
  Line(*device, 0, 20, 39, 20);
  for (int x = 0; x < 40; ++x) EXPECT_EQ(At(x, 20), 15);
}

TEST_F(LinesTest, DrawingIsRelativeToTheViewportAndClippedToIt) {
  SetViewPort(*device, 100, 50, 199, 99, kClipOn);
  EXPECT_EQ(GetX(*device), 0);
  EXPECT_EQ(GetY(*device), 0);
  Line(*device, -50, 10, 300, 10);
  PutPixel(*device, 0, 0, 9);
  PutPixel(*device, 100, 0, 9);  // just outside on the right
  Line(*device, 20, -1000000, 20, 1000000);
  SetViewPort(*device, 0, 0, 639, 349, kClipOn);
  for (auto [x, y] : Lit()) {
    EXPECT_GE(x, 100);
    EXPECT_LE(x, 199);
    EXPECT_GE(y, 50);
    EXPECT_LE(y, 99);
  }
  EXPECT_EQ(At(100, 60), 15);
  EXPECT_EQ(At(199, 60), 15);
  EXPECT_EQ(At(100, 50), 9);
  EXPECT_EQ(CountValue(9), 1);
  EXPECT_EQ(At(120, 50), 15);
  EXPECT_EQ(At(120, 99), 15);
}

TEST_F(LinesTest, WithClippingOffOnlyThePageBounds) {
  SetViewPort(*device, 100, 50, 199, 99, 0);
  Line(*device, -200, 10, 1000, 10);
  PutPixel(*device, 300, 200, 4);
  PutPixel(*device, 600, 0, 4);  // off the page: nothing, no fault
  EXPECT_EQ(At(0, 60), 15);
  EXPECT_EQ(At(639, 60), 15);
  EXPECT_EQ(At(400, 250), 4);
  EXPECT_EQ(CountValue(15), 640);
  EXPECT_EQ(CountValue(4), 1);
}

TEST_F(LinesTest, ClippedLinesKeepThePixelsOfTheWholeLine) {
  Line(*device, -37, -11, 700, 250);
  const Points whole = Lit();
  ClearDevice(*device);
  SetViewPort(*device, 200, 40, 400, 200, kClipOn);
  Line(*device, -237, -51, 500, 210);
  const Points clipped = Lit();
  Points expected;
  for (auto [x, y] : whole)
    if (x >= 200 && x <= 400 && y >= 40 && y <= 200) expected.emplace_back(x, y);
  EXPECT_FALSE(expected.empty());
  EXPECT_EQ(clipped, expected);
}

TEST_F(LinesTest, ClearViewPortFillsOnlyTheViewportAndMovesHome) {
  for (int y = 0; y < 350; ++y) Line(*device, 0, y, 639, y);
  SetViewPort(*device, 10, 20, 29, 39, kClipOn);
  MoveTo(*device, 5, 5);
  ClearViewPort(*device);
  EXPECT_EQ(GetX(*device), 0);
  EXPECT_EQ(GetY(*device), 0);
  EXPECT_EQ(CountValue(0), 20 * 20);
  EXPECT_EQ(At(10, 20), 0);
  EXPECT_EQ(At(29, 39), 0);
  EXPECT_EQ(At(9, 20), 15);
  EXPECT_EQ(At(30, 39), 15);
}

TEST_F(LinesTest, PutPixelAndGetPixelUseTheViewportOrigin) {
  SetViewPort(*device, 300, 100, 400, 200, kClipOn);
  PutPixel(*device, 7, 8, 12);
  EXPECT_EQ(GetPixel(*device, 7, 8), 12);
  EXPECT_EQ(At(307, 108), 12);
  EXPECT_EQ(GetPixel(*device, -400, 0), 0);  // off the page
}

TEST_F(LinesTest, ASolidVerticalLineIsOnePixelInEachRowItCrosses) {
  // Random vertical lines, either way up, reaching off the page or not,
  // under random viewports with and without clipping: the pixels of
  // PutPixel down the column, over a page of noise.
  std::mt19937 random(20270104);
  auto number = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  FillWithNoise(random);
  constexpr int kCases = 300;
  for (int n = 0; n < kCases && !HasFailure(); ++n) {
    const int left = number(-20, 600), top = number(-20, 330);
    SetViewPort(*device, left, top, left + number(0, 200), top + number(0, 150), number(0, 3) != 0);
    SetColor(*device, number(0, 15));
    const int x = number(-30, 250), y1 = number(-400, 400), y2 = number(-400, 400);
    ExpectSamePixels(
        "case" + std::to_string(n), [&] { Line(*device, x, y1, x, y2); },
        [&] {
          for (int y = std::min(y1, y2); y <= std::max(y1, y2); ++y)
            PutPixel(*device, x, y, GetColor(*device));
        });
  }
}
