#include "astro/body_tables.h"

void FillBodyTables(ObservingState& state) {
  static const char* const kNames[kBodyCount + 1] = {"",       "Sun",     "Moon",    "Mercury",
                                                     "Venus",  "Mars",    "Jupiter", "Saturn",
                                                     "Uranus", "Neptune", "Pluto"};
  static const Real48 kMagnitudes[kBodyCount + 1] = {0_r,  -26_r, -11_r, 1_r, -4_r, 0.5_r,
                                                     -2_r, 0.5_r, 6_r,   8_r, 12_r};
  for (int body = 1; body <= kBodyCount; ++body) {
    state.bodyName[body] = kNames[body];
    state.bodyMagnitude[body] = kMagnitudes[body];
  }
}
