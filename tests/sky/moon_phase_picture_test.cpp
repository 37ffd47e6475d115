#include "sky/moon_phase_picture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

#include "device/graph.h"
#include "sky_fixture.h"
#include "support/case_name.h"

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

// Where the terminator crosses three rows, for the near half of tilted
// circles: on the middle row at R cos i (at 3/2 pi for a negative tilt,
// whose near half is the lower turn of the circle), and 14 rows above and
// below it (the points of 1/3 and 2/3 of the half turn, R cos 60° = 20
// pixels of the disc, 14.58 screen rows at the EGA aspect) at
// R cos i sin 60° = 34.64 cos i. The angles keep every value clear of a
// whole pixel.
struct TerminatorCase {
  double angle;      // radians
  int middleColumn;  // from the centre
  int quarterColumn;
};

void PrintTo(const TerminatorCase& c, std::ostream* out) {
  *out << "tilt " << c.angle;
}

class MoonPhaseTerminatorTest : public ::testing::TestWithParam<TerminatorCase> {};

TEST_P(MoonPhaseTerminatorTest, CrossesTheRowsWhereTheCircleDoesAndDrawsNothingElse) {
  const TerminatorCase& c = GetParam();
  SkyScreen screen('1');
  DrawMoonPhase(screen.state, screen.dev(), kCx, kCy, kR, 0_r, 0_r, 0_r, Real48(c.angle), 0, false);
  auto lit = [&](int dx, int dy) { return screen.Pixel(kCx + dx, kCy + dy) == 15; };

  EXPECT_TRUE(lit(c.middleColumn, 0)) << c.angle;
  EXPECT_TRUE(lit(c.quarterColumn, 14)) << c.angle;
  EXPECT_TRUE(lit(c.quarterColumn, -14)) << c.angle;
  // Three pixels to either side the row is dark, up to the outline.
  for (int dy : {0, 14, -14}) {
    const int column = dy == 0 ? c.middleColumn : c.quarterColumn;
    EXPECT_FALSE(lit(column - 3, dy)) << c.angle << " row " << dy;
    if (column + 3 < 36) {
      EXPECT_FALSE(lit(column + 3, dy)) << c.angle << " row " << dy;
    }
  }

  // Every lit pixel lies on the outline (the ellipse of half-axes R and
  // R × aspect) or on the terminator's near half: no stray segment, not even
  // where the last of the points meets the first again.
  const double aspect = double(screen.state.aspectX) / screen.state.aspectY;
  for (int y = kCy - kR; y <= kCy + kR; ++y) {
    for (int x = kCx - kR - 1; x <= kCx + kR + 1; ++x) {
      if (screen.Pixel(x, y) != 15) continue;
      const double u = x - kCx, v = (y - kCy) / aspect;
      bool near = std::abs(std::hypot(u, v) - kR) <= 1.5;
      for (int k = 0; k <= 3600 && !near; ++k) {
        const double t = k * M_PI / 1800;
        if (std::sin(c.angle) * std::sin(t) <= 0) continue;  // the far half
        const double tx = kR * std::cos(c.angle) * std::sin(t), ty = kR * std::cos(t) * aspect;
        near = std::abs(tx - u) <= 1.5 && std::abs(ty - (y - kCy)) <= 1.5;
      }
      ASSERT_TRUE(near) << "stray pixel at " << x - kCx << ", " << y - kCy << " for " << c.angle;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Tilts, MoonPhaseTerminatorTest,
                         ::testing::Values(TerminatorCase{0.5, 35, 30},    // thin crescent
                                           TerminatorCase{1.2, 14, 12},    // towards a half
                                           TerminatorCase{2.4, -29, -25},  // gibbous
                                           TerminatorCase{-2.0, 16, 14}),  // the lower turn
                         [](const auto& info) { return "Angle" + NumberName(info.param.angle); });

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
