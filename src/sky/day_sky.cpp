#include "sky/day_sky.h"

#include "state/observing_state.h"

bool DaylightSky(const ObservingState& state) {
  Real48 t = state.localSiderealTime - state.sunriseSiderealTime;
  if (t < 0_r) t += 24_r;
  return t <= state.dayLength;
}
