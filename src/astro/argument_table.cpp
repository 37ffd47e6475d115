#include "astro/argument_table.h"

#include "astro/angles.h"
#include "astro/series_term.h"

namespace {

struct ArgumentEntry {
  Real48 phase;  // revolutions at J2000.0
  Real48 rate;   // revolutions per day
};

// Index 0 is not an argument.
const ArgumentEntry kArguments[kArgumentCount + 1] = {
    {0_r, 0_r},
    {0.606434_r, 0.0366011_r},      // 1 Lm   Moon, mean longitude
    {0.374897_r, 0.03629165_r},     // 2 Gm   Moon, mean anomaly
    {0.259091_r, 0.0367482_r},      // 3 Fm   Moon, argument of latitude
    {0.827362_r, 0.03386319_r},     // 4 Dm   Moon, mean elongation
    {0_r, 0_r},                     // 5 Ω    Moon's node, Lm − Fm
    {0_r, 0_r},                     // 6      empty
    {0.779072_r, 0.002737909_r},    // 7 Ls   Sun, mean longitude
    {0.993126_r, 0.002737779_r},    // 8 Gs   Sun, mean anomaly
    {0.700695_r, 0.01136771_r},     // 9 L1   Mercury
    {0.485541_r, 0.0113676_r},      // 10 G1
    {0.566441_r, 0.01136762_r},     // 11 F1
    {0.505498_r, 0.004450469_r},    // 12 L2  Venus
    {0.140023_r, 0.004450362_r},    // 13 G2
    {0.292498_r, 0.004450401_r},    // 14 F2
    {0.987353_r, 0.001455753_r},    // 15 L4  Mars
    {0.053856_r, 0.001455613_r},    // 16 G4
    {0.849694_r, 0.001455695_r},    // 17 F4
    {0.089608_r, 0.0002308089_r},   // 18 L5  Jupiter
    {0.056531_r, 0.0002308089_r},   // 19 G5
    {0.814794_r, 0.0002308089_r},   // 20 F5
    {0.133295_r, 0.00009294371_r},  // 21 L6  Saturn
    {0.882987_r, 0.00009294371_r},  // 22 G6
    {0.821218_r, 0.00009294371_r},  // 23 F6
    {0.870169_r, 0.00003269438_r},  // 24 L7  Uranus
    {0.400589_r, 0.00003269438_r},  // 25 G7
    {0.664614_r, 0.00003265562_r},  // 26 F7
    {0.846912_r, 0.00001672092_r},  // 27 L8  Neptune
    {0.725368_r, 0.00001672092_r},  // 28 G8
    {0.480856_r, 0.00001663715_r},  // 29 F8
    {0_r, 0_r},                     // 30     empty
    {0.663854_r, 0.00001115482_r},  // 31 L9  Pluto
    {0.04102_r, 0.00001104864_r},   // 32 G9
    {0.357355_r, 0.00001104864_r},  // 33 F9
};

}  // namespace

void LoadArgumentTable(ObservingState& s) {
  for (int i = 0; i <= kArgumentCount; ++i) {
    s.engine.argumentPhase[i] = kArguments[i].phase;
    s.engine.argumentRate[i] = kArguments[i].rate;
  }
}

void ComputeFundamentalArguments(ObservingState& s) {
  for (int i = 1; i <= kArgumentCount; ++i) {
    Real48 x = s.engine.argumentRate[i] * s.engine.d + s.engine.argumentPhase[i];
    s.engine.fundamentalArg[i] = kEngineTurn * Frac(x);
  }
  s.engine.fundamentalArg[kOmega] = s.engine.fundamentalArg[kLm] - s.engine.fundamentalArg[kFm];
  s.engine.arcsecToRadian = kEnginePi / 648000_r;
}
