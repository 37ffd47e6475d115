#include "sky/moon_phase_picture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "device/graph.h"
#include "sky_fixture.h"

namespace {

constexpr int kCx = 320, kCy = 175, kR = 40;

class MoonPhaseTest : public ::testing::Test {
 protected:
  SkyScreen screen{'1'};
  // Lit pixels along the middle row, as a string of '#' and '.'.
  std::string MiddleRow() {
    std::string row;
    for (int x = kCx - kR; x <= kCx + kR; ++x) row += screen.Pixel(x, kCy) == 15 ? '#' : '.';
    return row;
  }
  bool Lit(int dx, int dy = 0) { return screen.Pixel(kCx + dx, kCy + dy) == 15; }
  void Draw(double angle, int fillSide, bool fill = true) {
    DrawMoonPhase(screen.state, screen.dev(), kCx, kCy, kR, 0_r, 0_r, 0_r, Real48(angle), fillSide,
                  fill);
  }
};

TEST_F(MoonPhaseTest, HalfMoonLightsTheRightHalf) {
  Draw(3.14159 / 2, +1);
  EXPECT_TRUE(Lit(0, 20));  // the terminator is the vertical diameter
  EXPECT_TRUE(Lit(0, -20));
  for (int dx : {5, 20, 35}) EXPECT_TRUE(Lit(dx)) << dx;
  for (int dx : {-5, -20, -35}) EXPECT_FALSE(Lit(dx)) << dx;
}

TEST_F(MoonPhaseTest, WaxingCrescentIsThinOnTheRight) {
  Draw(0.5, +1);
  // The terminator crosses the middle row at R cos 0.5 = 35.1.
  EXPECT_TRUE(Lit(35));
  EXPECT_TRUE(Lit(38));
  for (int dx : {-30, -10, 0, 20, 32}) EXPECT_FALSE(Lit(dx)) << dx;
}

TEST_F(MoonPhaseTest, WaningGibbousIsFilledFromTheLeftPastTheCentre) {
  Draw(4 - 3.14159, -1);
  // cos i > 0: the terminator bulges right, to R cos 0.858 = 26.
  for (int dx : {-38, -20, 0, 20, 24}) EXPECT_TRUE(Lit(dx)) << dx;
  for (int dx : {29, 33, 37}) EXPECT_FALSE(Lit(dx)) << dx;
}

TEST_F(MoonPhaseTest, FullMoonIsFilledFromTheCentreUpToTheTerminator) {
  Draw(0.02, 0);
  for (int dx = -36; dx <= 36; ++dx) EXPECT_TRUE(Lit(dx)) << dx;
  for (int dy : {-25, 25}) EXPECT_TRUE(Lit(0, dy));
}

TEST_F(MoonPhaseTest, ZeroAngleDrawsNoTerminatorAndLightsTheWholeDisc) {
  Draw(0.0, +1);
  EXPECT_EQ(MiddleRow(), std::string(2 * kR + 1, '#'));
}

TEST_F(MoonPhaseTest, NoFillWantedDrawsOutlineAndTerminatorButSetsTheFillStyle) {
  SetFillStyle(screen.dev(), kSolidFill, kRed);
  Draw(0.5, +1, false);
  EXPECT_TRUE(Lit(kR));
  EXPECT_TRUE(Lit(-kR));
  EXPECT_TRUE(Lit(35));
  EXPECT_FALSE(Lit(38));
  EXPECT_FALSE(Lit(0));
  // The fill style is solid moonColour now: a fill of our own shows it.
  FloodFill(screen.dev(), kCx - 20, kCy, kWhite);
  EXPECT_EQ(screen.Pixel(kCx - 20, kCy), 15);
  EXPECT_EQ(screen.CountPixels(4), 0);
}

// The outline and the terminator's 120 distinct points, computed here in
// double with the same perspective and truncations, drawn with the same
// lines: the 121st point repeats the first segment and adds no pixel.
TEST_F(MoonPhaseTest, TheOverlapOfTheLastSegmentDrawsNoNewPixel) {
  for (double angle : {0.5, 1.2, 2.4, -2.0}) {
    SkyScreen mine('1'), reference('1');
    DrawMoonPhase(mine.state, mine.dev(), kCx, kCy, kR, 0_r, 0_r, 0_r, Real48(angle), 0, false);

    Circle(reference.dev(), kCx, kCy, kR);
    const double aspect = double(reference.state.aspectX) / reference.state.aspectY;
    bool penUp = true;
    for (int n = 1; n <= 120; ++n) {
      const double t = n * 3.14159 / 60;
      const double x = kR * std::cos(angle) * std::sin(t), y = kR * std::cos(t),
                   z = kR * std::sin(angle) * std::sin(t);
      if (!(z > 0)) {
        penUp = true;
        continue;
      }
      const int px = int(std::trunc(x * z / (100000 - z) + x)) + kCx;
      const int py = int(std::trunc(std::trunc(y * z / (100000 - z) + y) * aspect)) + kCy;
      if (penUp)
        MoveTo(reference.dev(), px, py);
      else
        LineTo(reference.dev(), px, py);
      penUp = false;
    }
    const int w = PageWidth(mine.dev()), h = PageHeight(mine.dev());
    const std::vector<unsigned char> a(PagePixels(mine.dev(), 0),
                                       PagePixels(mine.dev(), 0) + w * h);
    const std::vector<unsigned char> b(PagePixels(reference.dev(), 0),
                                       PagePixels(reference.dev(), 0) + w * h);
    EXPECT_EQ(a, b) << angle;
    EXPECT_GT(mine.CountNonZero(), 2 * kR) << angle;
  }
}

// The Moon view's parameters.
class MoonViewParametersTest : public ::testing::Test {
 protected:
  ObservingState s;
  void Place(double sunRa, double sunDec, double moonRa, double moonDec, const char* word,
             double elongation) {
    s.raHours[kSun] = Real48(sunRa);
    s.decDegrees[kSun] = Real48(sunDec);
    s.raHours[kMoon] = Real48(moonRa);
    s.decDegrees[kMoon] = Real48(moonDec);
    s.phaseWord = word;
    s.moonElongation = Real48(elongation);
  }
};

TEST_F(MoonViewParametersTest, FullAndNewAreNotTurned) {
  Place(1, 5, 13, -4, "Full", 3.12);
  MoonPhaseParameters p = MoonViewPhaseParameters(s);
  EXPECT_EQ(p.rotationA, 0_r);
  EXPECT_EQ(p.fillSide, 0);
  EXPECT_TRUE(p.fillWanted);
  EXPECT_EQ(s.brightLimbAngle, 0_r);
  EXPECT_NEAR(p.terminatorAngle.ToDouble(), 3.12 - 3.14159, 1e-9);

  Place(1, 5, 1.1, 6, "New", 0.05);
  p = MoonViewPhaseParameters(s);
  EXPECT_EQ(p.rotationA, 0_r);
  EXPECT_EQ(p.fillSide, -1);
  EXPECT_FALSE(p.fillWanted);
  EXPECT_EQ(p.rotationB, 0_r);
  EXPECT_EQ(p.rotationC, 0_r);
}

TEST_F(MoonViewParametersTest, BothOnTheEquatorMakeTheDenominatorExactlyZero) {
  Place(2, 0, 6, 0, "Waxing", 1.0);
  MoonPhaseParameters p = MoonViewPhaseParameters(s);
  EXPECT_NEAR(s.brightLimbAngle.ToDouble(), 3.14159 / 2 + 3.14159, 1e-9);
  EXPECT_NEAR(p.rotationA.ToDouble(), 0.0, 1e-6);
  EXPECT_EQ(p.fillSide, 1);
  EXPECT_TRUE(p.fillWanted);
  EXPECT_EQ(p.terminatorAngle, 1_r);

  Place(6, 0, 2, 0, "Waning", -1.0);
  p = MoonViewPhaseParameters(s);
  EXPECT_NEAR(s.brightLimbAngle.ToDouble(), 3.14159 / 2, 1e-9);
  EXPECT_NEAR(p.rotationA.ToDouble(), 0.0, 1e-6);
  EXPECT_EQ(p.fillSide, -1);
  EXPECT_NEAR(p.terminatorAngle.ToDouble(), -1.0 - 3.14159, 1e-9);
}

// The bright limb faces the Sun: its position angle (from north through
// east) is that of the great circle towards the Sun, in 0 … 2pi.
TEST_F(MoonViewParametersTest, BrightLimbPointsTowardsTheSun) {
  struct Case {
    double sunRa, sunDec, moonRa, moonDec;
    const char* word;
  };
  const Case cases[] = {{1, 5, 5, 20, "Waxing"},      {22, -12, 2, 3, "Waxing"},
                        {10, 12, 7, 25, "Waning"},    {3, 15, 23, -5, "Waning"},
                        {18, -23, 20, -25, "Waxing"}, {6, 23, 4, 28, "Waning"}};
  for (const Case& c : cases) {
    Place(c.sunRa, c.sunDec, c.moonRa, c.moonDec, c.word, 1.0);
    MoonViewPhaseParameters(s);
    const double r = M_PI / 180;
    const double a0 = c.sunRa * 15 * r, d0 = c.sunDec * r, a = c.moonRa * 15 * r, d = c.moonDec * r;
    double pa =
        std::atan2(std::cos(d0) * std::sin(a0 - a),
                   std::sin(d0) * std::cos(d) - std::cos(d0) * std::sin(d) * std::cos(a0 - a));
    if (pa < 0) pa += 2 * M_PI;
    EXPECT_NEAR(s.brightLimbAngle.ToDouble(), pa, 1e-4) << c.sunRa << " " << c.moonRa;
  }
}

}  // namespace
