// The engine's entry: positions of the Sun, the Moon and the planets for
// the moment in the observing state.
//
// Accuracy, 1900–2100, great-circle error against VSOP87 and ELP 2000: Sun, Moon and planets
// within 3.5′ (median 0.2′–0.7′); Pluto, against Meeus's series, within 23′ (median 7.7′).
#pragma once

#include "astro/run_series.h"
#include "state/observing_state.h"

// Run after ComputeSiderealTime (it reads year as that left it). Forms d
// and T, the fundamental arguments, the series, the apparent positions
// and sky slots, the Moon phase, and sunrise and sunset. `path` chooses
// how the series run (astro/term_combinations.h); both give the same bits.
void ComputeEphemeris(ObservingState& state, EnginePath path = EnginePath::kLanes);
