#include "astro/sine_cosine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

void ExpectSinAndCos(Real48 x) {
  const SineCosine sc = SinCos(x);
  EXPECT_EQ(sc.sine, Sin(x)) << "sine of " << x.ToDouble();
  EXPECT_EQ(sc.cosine, Cos(x)) << "cosine of " << x.ToDouble();
}

// The table and the short series must give the values of Sin and Cos
// exactly, over the sizes of angle the engine meets, both signs.
TEST(SinCos, EqualsSinAndCosOverEverySizeOfAngle) {
  std::mt19937_64 random(20261222);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  for (double range : {1e-6, 0.02, 1.0, 7.0, 40.0, 1000.0})
    for (int i = 0; i < 20000; ++i) ExpectSinAndCos(Real48(range * unit(random)));
}

// Near the zeros of the sine and the cosine the results are small and
// their last bits come from the small rest alone; at 0 and beyond the
// quick range the platform functions answer directly.
TEST(SinCos, EqualsSinAndCosNearQuarterTurnsAndAtTheEdges) {
  const double pi = 3.141592653589793;
  for (int quarter = -8; quarter <= 8; ++quarter) {
    for (double centre : {quarter * pi / 2, quarter * 3.14159 / 2}) {
      Real48 x = Real48(centre);
      ExpectSinAndCos(x);
      // A few units of the last place either side.
      for (int k = 1; k <= 3; ++k) {
        const double step = std::ldexp(std::fabs(x.ToDouble()) + 1e-300, -39) * k;
        ExpectSinAndCos(Real48(x.ToDouble() + step));
        ExpectSinAndCos(Real48(x.ToDouble() - step));
      }
    }
  }
  for (double v : {0.0, 1e-30, -1e-30, 1023.99, -1023.99, 1024.0, -1024.0, 1e6, -3e7, 1e30})
    ExpectSinAndCos(Real48(v));
}

}  // namespace
