#include "astro/compute_ephemeris.h"

#include "astro/apparent_positions.h"
#include "astro/argument_table.h"
#include "astro/moon_phase.h"
#include "astro/run_series.h"
#include "astro/sun_rise_set.h"
#include "astro/time_scales.h"

void ComputeEphemeris(ObservingState& state, EnginePath path) {
  ComputeDayCount(state);
  LoadArgumentTable(state);
  ComputeFundamentalArguments(state);
  RunSeries(state, path);
  ApparentPositions(state);
  MoonPhase(state);
  SunRiseSetTimes(state);
}
