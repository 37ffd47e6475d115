#include "astro/angles.h"

#include <gtest/gtest.h>

namespace {

constexpr Real48 kTurn = 6.28318_r;

struct ReduceCase {
  Real48 input;
  Real48 expected;
};

TEST(ReduceAngle, Boundaries) {
  const ReduceCase cases[] = {
      {0_r, 0_r},           {kTurn, 0_r},  // exactly one turn becomes 0
      {2_r * kTurn, kTurn},                // a larger exact multiple gives a turn
      {-kTurn, 0_r},                       // arrives at exactly 0
      {1_r, 1_r},           {kTurn + 1_r, 1_r}, {-1_r, kTurn - 1_r}, {-3_r * kTurn + 0.5_r, 0.5_r},
  };
  for (const ReduceCase& c : cases) {
    Real48 x = c.input;
    ReduceAngle(x);
    EXPECT_NEAR(x.ToDouble(), c.expected.ToDouble(), 1e-10) << c.input.ToDouble();
  }
}

TEST(ReduceAngle, HugeAnglesEndInOneTurn) {
  for (Real48 big : {1e15_r, -1e15_r, 3e30_r}) {
    Real48 x = big;
    ReduceAngle(x);
    EXPECT_GE(x, 0_r) << big.ToDouble();
    EXPECT_LE(x, kTurn) << big.ToDouble();
  }
}

struct DirectionCase {
  Real48 y, x;
  double angle;
};

TEST(VectorAngle, AllQuadrantsAndTheAxis) {
  const DirectionCase cases[] = {
      {0_r, 1_r, 0.0},
      {1_r, 1_r, 3.14159265 / 4},
      {1_r, 0_r, 3.14159 / 2},       // x = 0, no division
      {0_r, 0_r, 3.14159 / 2},       // y ≥ 0 at the origin
      {-1_r, 0_r, 3 * 3.14159 / 2},  // x = 0, y < 0
      {1_r, -1_r, 3.14159 - 3.14159265 / 4},
      {-1_r, -1_r, 3.14159 + 3.14159265 / 4},
      {-1_r, 1_r, 2 * 3.14159 - 3.14159265 / 4},
  };
  for (const DirectionCase& c : cases)
    EXPECT_NEAR(VectorAngle(c.y, c.x).ToDouble(), c.angle, 1e-9)
        << c.y.ToDouble() << "," << c.x.ToDouble();
}

TEST(ArcSinArcCos, InsideAndAtTheEnds) {
  EXPECT_NEAR(ArcSin(0.5_r).ToDouble(), 0.5235987756, 1e-10);
  EXPECT_NEAR(ArcSin(-0.5_r).ToDouble(), -0.5235987756, 1e-10);
  // ±1 would divide by zero; a point on the pole is ±π/2.
  EXPECT_EQ(ArcSin(1_r), 3.14159_r / 2_r);
  EXPECT_EQ(ArcSin(-1_r), -(3.14159_r / 2_r));
  EXPECT_NEAR(ArcCos(0.5_r).ToDouble(), 1.0471975512, 1e-10);
  EXPECT_NEAR(ArcCos(-0.5_r).ToDouble(), 3.14159 - 1.0471975512, 1e-10);
  EXPECT_EQ(ArcCos(0_r), 3.14159_r / 2_r);
  EXPECT_EQ(ArcCos(1_r), 0_r);
  EXPECT_NEAR(ArcCos(-1_r).ToDouble(), 3.14159, 1e-12);
}

TEST(GuardedTan, OrdinaryAndNearAQuarterTurn) {
  EXPECT_NEAR(GuardedTan(0.5_r).ToDouble(), 0.5463024898, 1e-10);
  // The engine's quarter turn is not π/2 exactly: the tangent is large
  // but finite, with no division by zero.
  Real48 t = GuardedTan(3.14159_r / 2_r);
  EXPECT_GT(t.ToDouble(), 1e5);
}

}  // namespace
