#include "shell/compute_positions.h"

#include "astro/compute_ephemeris.h"
#include "astro/time_scales.h"
#include "state/observing_state.h"

void ComputePositions(ObservingState& state) {
  ComputeSiderealTime(state);
  state.projectionSiderealTime = state.viewSiderealTime;
  ComputeEphemeris(state);
  state.ringSize = static_cast<SkySlotNumber>(state.starCount + kBodyCount);
}
