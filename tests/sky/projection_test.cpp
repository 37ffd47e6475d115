#include "sky/projection.h"

#include <gtest/gtest.h>

#include <cmath>

#include "sky/sky_drawing.h"
#include "sky_fixture.h"
#include "support/case_name.h"

namespace {

class ProjectionTest : public ::testing::Test {
 protected:
  SkyScreen screen{'1'};
  ObservingState& state = screen.state;
  double Aspect() const { return double(state.aspectX) / double(state.aspectY); }
  int CentreX() const { return state.screenMaxX / 2; }
};

TEST_F(ProjectionTest, WorkedPointOnTheMeridianAtAltitudeThirty) {
  // Latitude 40, sidereal time 6 h, facing south: a star of declination -20
  // on the meridian stands at altitude 30.
  state.viewElevation = 0_r;
  SetUpProjection(state, 40_r, 6_r, -90_r);
  PlaceSlot(state, 1, 6.0, -20.0, 1.0);
  const SkyPoint p = ProjectPoint(state, state.starX[1], state.starY[1], state.starZ[1]);

  const double Y = -300.0 * 5000.0 / (5000.0 + 300.0 * std::sqrt(3.0));
  EXPECT_TRUE(p.front);
  EXPECT_EQ(p.x, CentreX());
  EXPECT_EQ(p.y, state.screenMaxY + std::lround(Y * Aspect()));
  EXPECT_EQ(p.y, 151);  // 349 - 198 on the 640 × 350 screen
  EXPECT_EQ(state.projectionCentreY, state.screenMaxY);
}

TEST_F(ProjectionTest, AltitudeZeroLiesOnTheBottomRowInTheHorizonView) {
  state.viewElevation = 0_r;
  const double latitude = 34.0, lst = 7.3;
  for (double facing : {90.0, -90.0, -180.0, 0.0, -247.5, 22.5}) {
    SetUpProjection(state, Real48(latitude), Real48(lst), Real48(facing));
    for (double offset = -85.0; offset <= 85.0; offset += 17.0) {
      double ra, dec;
      HorizonToEquatorial(latitude, lst, 0.0, facing - 90.0 + offset, ra, dec);
      PlaceSlot(state, 1, ra, dec, 1.0);
      const SkyPoint p = ProjectPoint(state, state.starX[1], state.starY[1], state.starZ[1]);
      EXPECT_TRUE(p.front) << facing << " " << offset;
      EXPECT_EQ(p.y, state.screenMaxY) << facing << " " << offset;
      // Azimuths beyond the facing direction lie to the right.
      if (offset > 0) {
        EXPECT_GT(p.x, CentreX());
      } else if (offset < 0) {
        EXPECT_LT(p.x, CentreX());
      } else {
        EXPECT_EQ(p.x, CentreX());
      }
    }
  }
}

TEST_F(ProjectionTest, OverheadViewPutsTheZenithAtTheCentre) {
  state.viewElevation = 90_r;
  for (double latitude : {52.0, 34.0, -33.9, 0.0}) {
    for (double facing : {90.0, -90.0, -180.0, 0.0, -270.0}) {
      const double lst = 3.7;
      SetUpProjection(state, Real48(latitude), Real48(lst), Real48(facing));
      EXPECT_EQ(state.projectionCentreY, state.screenMaxY / 2);
      PlaceSlot(state, 1, lst, latitude, 1.0);
      const SkyPoint p = ProjectPoint(state, state.starX[1], state.starY[1], state.starZ[1]);
      EXPECT_TRUE(p.front);
      EXPECT_EQ(p.x, CentreX()) << latitude << " " << facing;
      EXPECT_EQ(p.y, state.screenMaxY / 2) << latitude << " " << facing;
    }
  }
}

TEST_F(ProjectionTest, OverheadFacingNorthHasEastToTheRightAndNorthAtTheBottom) {
  state.viewElevation = 90_r;
  const double latitude = 52.0, lst = 0.0;
  SetUpProjection(state, Real48(latitude), Real48(lst), 90_r);
  double ra, dec;
  HorizonToEquatorial(latitude, lst, 45.0, 90.0, ra, dec);  // east
  PlaceSlot(state, 1, ra, dec, 1.0);
  SkyPoint east = ProjectPoint(state, state.starX[1], state.starY[1], state.starZ[1]);
  HorizonToEquatorial(latitude, lst, 45.0, 0.0, ra, dec);  // north
  PlaceSlot(state, 1, ra, dec, 1.0);
  SkyPoint north = ProjectPoint(state, state.starX[1], state.starY[1], state.starZ[1]);
  EXPECT_GT(east.x, CentreX() + 100);
  EXPECT_EQ(east.y, state.screenMaxY / 2);
  EXPECT_EQ(north.x, CentreX());
  EXPECT_GT(north.y, state.screenMaxY / 2 + 50);
}

// Every elevation and facing against the formulas of the observer's frame,
// to the pixel.
TEST_F(ProjectionTest, MatchesTheObserversFrameForEveryViewToThePixel) {
  const double latitude = 41.5, lst = 17.25;
  int checked = 0;
  for (double elevation : {0.0, 22.5, 45.0, 67.5, 90.0}) {
    state.viewElevation = Real48(elevation);
    for (double facing : {90.0, -90.0, -180.0, 0.0, -112.5, -292.5}) {
      SetUpProjection(state, Real48(latitude), Real48(lst), Real48(facing));
      for (double altitude : {0.5, 10.0, 33.0, 60.0, 85.0}) {
        for (double azimuth = 3.0; azimuth < 360.0; azimuth += 29.0) {
          double ra, dec;
          HorizonToEquatorial(latitude, lst, altitude, azimuth, ra, dec);
          PlaceSlot(state, 1, ra, dec, 1.0);
          const SkyPoint p = ProjectPoint(state, state.starX[1], state.starY[1], state.starZ[1]);
          const Expected e = FromHorizon(altitude, azimuth, facing, elevation, Aspect());
          // Points within a hair of a half pixel can round either way, and
          // points within a hair of 90 degrees from the view can fall on
          // either side (the projection turns degrees with 0.0174533, not
          // pi/180).
          const double fx = std::abs(e.x - std::floor(e.x) - 0.5);
          const double fy = std::abs(e.y - std::floor(e.y) - 0.5);
          if (fx < 5e-3 || fy < 5e-3 || std::abs(e.z) < 0.01) continue;
          ASSERT_EQ(p.front, e.front)
              << elevation << " " << facing << " " << altitude << " " << azimuth;
          EXPECT_EQ(p.x, CentreX() + std::lround(e.x))
              << elevation << " " << facing << " " << altitude << " " << azimuth;
          EXPECT_EQ(p.y, state.projectionCentreY + std::lround(e.y))
              << elevation << " " << facing << " " << altitude << " " << azimuth;
          ++checked;
        }
      }
    }
  }
  EXPECT_GT(checked, 1000);
}

// At latitude 90, sidereal time 12 h and facing 0 every angle of the
// rotation is 0, so the rotated point is the slot itself times 200.
class IdentityViewTest : public ProjectionTest {
 protected:
  void SetUp() override {
    state.viewElevation = 0_r;
    SetUpProjection(state, 90_r, 12_r, 0_r);
    ASSERT_EQ(state.sinColatitude, 0_r);
    ASSERT_EQ(state.sinSidereal, 0_r);
    ASSERT_EQ(state.sinFacing, 0_r);
  }
};

TEST_F(IdentityViewTest, ASlotNinetyDegreesFromTheViewIsNotOnTheFrontSide) {
  const SkyPoint side = ProjectPoint(state, 3_r, 0_r, 0_r);  // z = 0 exactly
  EXPECT_FALSE(side.front);
  EXPECT_EQ(side.x, CentreX() + 600);  // z = 0: the full distance
  const SkyPoint ahead = ProjectPoint(state, 0_r, 0_r, -3_r);
  EXPECT_TRUE(ahead.front);
  EXPECT_EQ(ahead.x, CentreX());
  EXPECT_EQ(ahead.y, state.screenMaxY);
}

TEST_F(IdentityViewTest, DistancesShrinkByTheFactorOfThePerspective) {
  for (double angle : {5.0, 10.0, 30.0, 45.0, 60.0, 80.0}) {
    const double s = std::sin(angle * kDeg), c = std::cos(angle * kDeg);
    const SkyPoint p = ProjectPoint(state, Real48(3 * s), 0_r, Real48(-3 * c));
    EXPECT_TRUE(p.front);
    EXPECT_EQ(p.x, CentreX() + std::lround(600 * s * 5000 / (5000 + 600 * c))) << angle;
    const SkyPoint q = ProjectPoint(state, 0_r, Real48(-3 * s), Real48(-3 * c));
    EXPECT_EQ(q.y, state.screenMaxY + std::lround(-600 * s * 5000 / (5000 + 600 * c) * Aspect()))
        << angle;
  }
}

struct StartCase {
  double facing;
  double elevation;
  double siderealTime;
  int centre;
};

class StartSlotTest : public ProjectionTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartSlotTest, CentreSlotOfARingOfAThousand) {
  const StartCase c = GetParam();
  state.ringSize = 1000;
  state.viewElevation = Real48(c.elevation);
  EXPECT_EQ(SweepCentreSlot(state, Real48(c.siderealTime), Real48(c.facing)), c.centre);
}

INSTANTIATE_TEST_SUITE_P(
    Facings, StartSlotTest,
    ::testing::Values(
        // Horizon view at 6 h: north and south look along the meridian.
        StartCase{-90, 0, 6, 250}, StartCase{90, 0, 6, 250}, StartCase{-270, 0, 6, 250},
        StartCase{0, 0, 6, 125}, StartCase{-180, 0, 6, 375},
        // Tilted and overhead views ignore the facing.
        StartCase{0, 22.5, 6, 250}, StartCase{-180, 45, 6, 250}, StartCase{-90, 67.5, 6, 250},
        StartCase{0, 90, 6, 250}, StartCase{-180, 90, 6, 250},
        // Wrapping once either way, and a centre of 0 counting as slot N.
        StartCase{-180, 0, 23.9, 120}, StartCase{0, 0, 1, 916}, StartCase{-90, 0, 0, 1000}),
    [](const auto& info) {
      const StartCase& c = info.param;
      return "Facing" + NumberName(c.facing) + "_Elevation" + NumberName(c.elevation) +
             "_Sidereal" + NumberName(c.siderealTime);
    });

TEST_F(ProjectionTest, NorthFromTheDialogAndNorthAfterScrollingStartAlike) {
  state.ringSize = 1610;
  state.viewElevation = 0_r;
  for (double lst = 0.0; lst < 24.0; lst += 0.37) {
    EXPECT_EQ(SweepCentreSlot(state, Real48(lst), 90_r),
              SweepCentreSlot(state, Real48(lst), -270_r))
        << lst;
  }
}

// A ring of hand-made slots at the pole with the identity rotation:
// slot i on the front side at its own column.
class SweepTest : public IdentityViewTest {
 protected:
  static constexpr int kStars = 100;
  void PlaceRing(int ringSize) {
    state.starCount = kStars;
    state.ringSize = static_cast<int16_t>(ringSize);
    for (int i = 1; i <= kStars + kBodyCount; ++i) {
      // Slot i about 1.8 pixels right of slot i - 1, all on one row.
      const double x = (i - 55) * 0.01;
      const double y = -0.5;
      const double z = -std::sqrt(9.0 - x * x - y * y);
      state.starX[i] = x;
      state.starY[i] = y;
      state.starZ[i] = z;
      state.starMagnitude[i] = 5_r;
    }
    // The Sun and the Moon behind the observer: no symbols in the way.
    state.starZ[kStars + kSun] = 2.9_r;
    state.starZ[kStars + kMoon] = 2.9_r;
  }
  SkyPoint Point(int i) {
    return ProjectPoint(state, state.starX[i], state.starY[i], state.starZ[i]);
  }
  bool Drawn(int i) {
    const SkyPoint p = Point(i);
    return screen.Pixel(p.x, p.y) == state.starColour;
  }
  // The projection at latitude 90°, sidereal time 12 h, facing west, with
  // the sky drawing's own plotter.
  void Sweep() {
    FrontSlots front;
    ProjectSky(state, 90_r, 12_r, 0_r, front);
    for (int i = 0; i < front.count; ++i) {
      const FrontSlot& s = front.slots[i];
      PlotSkySlot(state, screen.dev(), s.slot, s.x, s.y, state.starMagnitude[s.slot]);
    }
  }
};

TEST_F(SweepTest, AFullFrontSideEndsTheSweepBeforeTheFarthestSlots) {
  PlaceRing(kStars + kBodyCount);
  // Sidereal time 12 h facing west: the centre slot is 110 × 135 / 360.
  ASSERT_EQ(SweepCentreSlot(state, 12_r, 0_r), 41);
  Sweep();
  // Downwards the sweep passes 41 … 1 and all bodies 110 … 101 by k = 50,
  // when 100 slots are plotted; upwards it got to 91.
  for (int i = 1; i <= 91; ++i) EXPECT_TRUE(Drawn(i)) << i;
  for (int i = 92; i <= 100; ++i) EXPECT_FALSE(Drawn(i)) << i;
  for (int k = kMercury; k <= kPluto; ++k) EXPECT_TRUE(Drawn(kStars + k)) << k;
}

TEST_F(SweepTest, BodySlotsAreReportedAlsoWhenBehind) {
  PlaceRing(kStars + kBodyCount);
  Sweep();
  for (int k = 1; k <= kBodyCount; ++k) {
    const SkyPoint p = Point(kStars + k);
    EXPECT_EQ(state.bodyScreenX[k], p.x) << k;
    EXPECT_EQ(state.bodyScreenY[k], p.y) << k;
    EXPECT_EQ(state.bodyInView[k], (k == kSun || k == kMoon) ? 0 : 1) << k;
  }
}

TEST_F(SweepTest, BodySlotsOutsideTheRingKeepTheirOldValues) {
  PlaceRing(kStars + 4);  // Mars … Pluto are not swept
  for (int k = 1; k <= kBodyCount; ++k) {
    state.bodyScreenX[k] = 1234;
    state.bodyScreenY[k] = -77;
    state.bodyInView[k] = 1;
  }
  Sweep();
  for (int k = 1; k <= 4; ++k) EXPECT_NE(state.bodyScreenX[k], 1234) << k;
  EXPECT_EQ(state.bodyInView[kSun], 0);
  for (int k = kMars; k <= kPluto; ++k) {
    EXPECT_EQ(state.bodyScreenX[k], 1234);
    EXPECT_EQ(state.bodyScreenY[k], -77);
    EXPECT_EQ(state.bodyInView[k], 1);
    EXPECT_FALSE(Drawn(kStars + k));
  }
  // Four bodies passed twice are never ten: the sweep goes once round the
  // ring and ends there.
  for (int i = 1; i <= kStars; ++i) EXPECT_TRUE(Drawn(i)) << i;
}

TEST_F(SweepTest, AnEmptyRingDrawsNothing) {
  PlaceRing(kStars + kBodyCount);
  state.ringSize = 0;
  Sweep();
  EXPECT_EQ(screen.CountNonZero(), 0);
}

}  // namespace
