/*
 * Checks the angles that feed the series, each formed as rate × d + phase in turns, stripped of
 * whole turns and converted to radians. ArgumentsAt runs the engine's early steps in order, since
 * the arguments need both the day count and the loaded table. One test takes d = 0, where the
 * phase alone remains, and the other a date before J2000, where signs matter.
 */
#include <gtest/gtest.h>

#include "astro/argument_table.h"
#include "astro/series_term.h"
#include "engine_fixture.h"

namespace {

ObservingState ArgumentsAt(const Moment& m) {
  ObservingState s = StateFor(m);
  ComputeSiderealTime(s);
  ComputeDayCount(s);
  LoadArgumentTable(s);
  ComputeFundamentalArguments(s);
  return s;
}

TEST(FundamentalArguments, AtJ2000EachIsItsPhaseInRadians) {
  ObservingState s = ArgumentsAt(kJ2000);
  ASSERT_EQ(s.engine.d, 0_r);
  for (int i = 1; i <= kArgumentCount; ++i) {
    // Omega is formed as Lm − Fm, not from a phase of its own, so it is checked separately by its
    // value in degrees.
    if (i == kOmega) continue;
    EXPECT_EQ(s.engine.fundamentalArg[i], 2_r * 3.14159_r * s.engine.argumentPhase[i]) << i;
  }
  EXPECT_NEAR(Degrees(s.engine.fundamentalArg[kLm]), 218.3, 0.1);
  EXPECT_NEAR(Degrees(s.engine.fundamentalArg[kLs]), 280.5, 0.1);
  EXPECT_NEAR(Degrees(s.engine.fundamentalArg[kGs]), 357.5, 0.1);
  EXPECT_NEAR(Degrees(s.engine.fundamentalArg[kOmega]), 125.0, 0.1);  // Lm − Fm
  EXPECT_EQ(s.engine.fundamentalArg[6], 0_r);
  EXPECT_EQ(s.engine.fundamentalArg[30], 0_r);
  EXPECT_EQ(s.engine.arcsecToRadian, 3.14159_r / 648000_r);
}

TEST(FundamentalArguments, BeforeJ2000TheyComeOutNegativeUnreduced) {
  ObservingState s = ArgumentsAt(kFeb1989);
  ASSERT_LT(s.engine.d, 0_r);
  EXPECT_GT(s.engine.fundamentalArg[kLs].ToDouble(), -0.4);
  EXPECT_LT(s.engine.fundamentalArg[kLs].ToDouble(), 0.0);
  EXPECT_NEAR(s.engine.fundamentalArg[kGs].ToDouble(), -5.3, 0.05);
  for (int i = 1; i <= kArgumentCount; ++i) {
    if (i == kOmega) continue;
    // The sign follows rate × d + phase: Pluto's L9 is still positive.
    double x = (s.engine.argumentRate[i] * s.engine.d + s.engine.argumentPhase[i]).ToDouble();
    double arg = s.engine.fundamentalArg[i].ToDouble();
    EXPECT_GT(arg, -2 * 3.14159) << i;
    EXPECT_LT(arg, 2 * 3.14159) << i;
    // Dropping whole turns keeps the sign: -3.25 turns leaves -0.25, about -1.57 radians, and not
    // +0.75.
    EXPECT_TRUE(x < 0 ? arg <= 0 : arg >= 0) << i;
  }
}

}  // namespace
