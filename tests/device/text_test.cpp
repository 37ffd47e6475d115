// Text: measuring, justification, advancing, the fonts' sizes and shapes.
#include <algorithm>
#include <random>
#include <string>

#include "device/raster.h"
#include "device_fixture.h"

using TextTest = DeviceTest;

TEST_F(TextTest, TheBitmapFontMeasuresEightPixelsTimesTheSize) {
  const std::string menuLine(69, 'M');
  EXPECT_EQ(TextWidth(*device, menuLine), 552);
  EXPECT_EQ(TextHeight(*device, menuLine), 8);
  SetTextStyle(*device, kDefaultFont, kHorizontalDirection, 3);
  EXPECT_EQ(TextWidth(*device, "abc"), 72);
  EXPECT_EQ(TextHeight(*device, "abc"), 24);
  EXPECT_EQ(TextWidth(*device, ""), 0);
}

TEST_F(TextTest, StrokedCapitalsHaveTheirSizes) {
  struct Case {
    int font, size;
    double capitalsPerBitmapHeight;
  };
  const Case cases[] = {
      {kTriplexFont, 4, 3.0}, {kSmallFont, 4, 0.8}, {kSmallFont, 5, 1.0}, {kSmallFont, 6, 1.2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "font " << c.font << " size " << c.size);
    ClearDevice(*device);
    SetTextStyle(*device, c.font, 0, c.size);
    SetTextJustify(*device, kLeftText, kTopText);
    OutTextXY(*device, 50, 50, "HIEX");
    const Box drawn = BoxOf(Lit());
    // From the capitals' top to the baseline.
    const double capitals = drawn.bottom - drawn.top;
    EXPECT_NEAR(capitals / 8.0, c.capitalsPerBitmapHeight, 0.15);
    EXPECT_NEAR(TextHeight(*device, "H"), capitals, 1.5);
    // The width measured is the width drawn, give or take the glyphs'
    // side bearings.
    const int width = TextWidth(*device, "HIEX");
    EXPECT_GE(width, drawn.right - drawn.left + 1);
    EXPECT_LE(width, (drawn.right - drawn.left + 1) * 1.4);
    SetTextStyle(*device, kDefaultFont, kHorizontalDirection, 1);
    EXPECT_GE(drawn.left, 50);
    EXPECT_NEAR(drawn.top, 50, 1);
  }
}

TEST_F(TextTest, JustificationPlacesTheTextAboutThePoint) {
  struct Case {
    int font, size, h, v;
  };
  const Case cases[] = {{kDefaultFont, 1, 0, 2}, {kDefaultFont, 1, 1, 1}, {kDefaultFont, 2, 2, 0},
                        {kDefaultFont, 1, 1, 2}, {kTriplexFont, 4, 1, 1}, {kTriplexFont, 4, 2, 2},
                        {kSmallFont, 5, 0, 0},   {kSmallFont, 6, 1, 2}};
  const int px = 320, py = 175;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "font " << c.font << " justify " << c.h << "," << c.v);
    ClearDevice(*device);
    SetTextStyle(*device, c.font, 0, c.size);
    SetTextJustify(*device, c.h, c.v);
    const std::string text = "HELLO";
    OutTextXY(*device, px, py, text);
    const Box b = BoxOf(Lit());
    ASSERT_FALSE(b.empty());
    const int w = TextWidth(*device, text), h = TextHeight(*device, text);
    // The glyphs' blank edges: one font pixel of the bitmap font, the side
    // bearings of the stroked ones.
    const double slack = c.font == kDefaultFont ? c.size + 1.0 : 0.2 * w;
    const double vertical = c.font == kDefaultFont ? c.size + 1.0 : 1.0;
    const double mid = (b.left + b.right) / 2.0;
    if (c.h == 0) {
      EXPECT_NEAR(b.left, px, slack);
    }
    if (c.h == 1) {
      EXPECT_NEAR(mid, px, slack);
    }
    if (c.h == 2) {
      EXPECT_NEAR(b.right, px - 1, slack);
    }
    if (c.v == 2) {
      EXPECT_NEAR(b.top, py, vertical);
    }
    if (c.v == 1) {
      EXPECT_NEAR((b.top + b.bottom) / 2.0, py, 0.25 * h + 1);
    }
    if (c.v == 0) {
      EXPECT_NEAR(b.bottom, py, vertical);
    }
  }
}

TEST_F(TextTest, OutTextAdvancesOnlyWhenLeftJustified) {
  SetTextJustify(*device, kLeftText, kTopText);
  MoveTo(*device, 10, 20);
  OutText(*device, "ABCD");
  EXPECT_EQ(GetX(*device), 42);
  EXPECT_EQ(GetY(*device), 20);
  SetTextStyle(*device, kTriplexFont, kHorizontalDirection, 4);
  OutText(*device, "Dome");
  EXPECT_EQ(GetX(*device), 42 + TextWidth(*device, "Dome"));
  SetTextJustify(*device, kCentreText, kCentreText);
  OutText(*device, "X");
  EXPECT_EQ(GetX(*device), 42 + TextWidth(*device, "Dome"));
  OutTextXY(*device, 300, 300, "Y");
  EXPECT_EQ(GetX(*device), 42 + TextWidth(*device, "Dome"));
}

TEST_F(TextTest, TheBitmapFontDrawsItsGlyphsAndTheArrows) {
  SetColor(*device, 11);
  SetTextJustify(*device, kLeftText, kTopText);
  OutTextXY(*device, 0, 0, "H");
  // An H: two uprights and a bar, within its cell.
  const Box h = BoxOf(Lit());
  EXPECT_GE(h.left, 0);
  EXPECT_LE(h.right, 7);
  EXPECT_LE(h.bottom, 7);
  const int middle = (h.top + h.bottom) / 2;
  int bar = 0;
  for (int x = h.left; x <= h.right; ++x) bar += At(x, middle) != 0 || At(x, middle + 1) != 0;
  EXPECT_EQ(bar, h.right - h.left + 1);
  EXPECT_EQ(CountValue(11), static_cast<int>(Lit().size()));

  // Size 2 doubles every font pixel.
  const int size1Pixels = static_cast<int>(Lit().size());
  ClearDevice(*device);
  SetTextStyle(*device, kDefaultFont, kHorizontalDirection, 2);
  OutTextXY(*device, 0, 0, "H");
  EXPECT_EQ(static_cast<int>(Lit().size()), 4 * size1Pixels);
  for (auto [x, y] : Lit()) EXPECT_NE(At(x ^ 1, y ^ 1), 0);
  SetTextStyle(*device, kDefaultFont, kHorizontalDirection, 1);

  // The arrows point the way their codes say: the up arrow's head (its
  // widest row) is in its upper half, the left arrow's in its left half.
  for (int code = 24; code <= 27; ++code) {
    ClearDevice(*device);
    OutTextXY(*device, 0, 0, std::string(1, static_cast<char>(code)));
    ASSERT_FALSE(Lit().empty()) << code;
    int widest = 0, widestAt = 0;
    for (int i = 0; i < 8; ++i) {
      int n = 0;
      for (int j = 0; j < 8; ++j) n += code <= 25 ? At(j, i) != 0 : At(i, j) != 0;
      if (n > widest) widest = n, widestAt = i;
    }
    const bool pointsToStart = code == 24 || code == 27;
    if (pointsToStart)
      EXPECT_LT(widestAt, 4) << code;
    else
      EXPECT_GE(widestAt, 3) << code;
  }
}

TEST_F(TextTest, TextIsClippedToTheViewportAndDrawnInTheCurrentColour) {
  SetViewPort(*device, 0, 0, 20, 349, kClipOn);
  SetColor(*device, 13);
  OutTextXY(*device, 0, 0, "WWWWWW");
  for (auto [x, y] : Lit()) EXPECT_LE(x, 20);
  EXPECT_GT(CountValue(13), 0);
  SetTextStyle(*device, kTriplexFont, kHorizontalDirection, 4);
  OutTextXY(*device, 0, 100, "WWWWWW");
  for (auto [x, y] : Lit()) EXPECT_LE(x, 20);
}

TEST_F(TextTest, TheBitmapFontRowByRowSetsThePixelsOfThePlainRoutine) {
  // Random texts of every code at random places over a page of noise,
  // under random viewports with and without clipping: cells inside the
  // clip, cut by any of its edges, or wholly outside; transparent and
  // opaque cells, sizes 1 to 3.
  std::mt19937 random(20270104);
  auto number = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  constexpr int kCases = 1500;
  for (int n = 0; n < kCases; ++n) {
    if (n % 100 == 0) FillWithNoise(random);
    const int x1 = number(-30, 600), y1 = number(-30, 330);
    SetViewPort(*device, x1, y1, x1 + number(0, 120), y1 + number(0, 60), number(0, 3) != 0);
    std::string text(static_cast<size_t>(number(0, 12)), ' ');
    for (char& c : text) c = static_cast<char>(number(0, 255));
    const int x = number(x1 - 40, x1 + 130), y = number(y1 - 12, y1 + 64);
    const int size = number(0, 5) == 0 ? number(2, 3) : 1;
    const int colour = number(0, 15), background = number(0, 2) == 0 ? number(0, 15) : -1;
    ExpectSamePixels(
        "case" + std::to_string(n),
        [&] { DrawBitmapText(*device, x, y, text, size, colour, background); },
        [&] { DrawBitmapTextPlainly(*device, x, y, text, size, colour, background); });
    if (HasFailure()) break;
  }
}
