// The engine's entry: positions of the Sun, the Moon and the planets for
// the moment in the observing state.
#pragma once

#include "state/observing_state.h"

// Run after ComputeSiderealTime (it reads year as that left it). Forms d
// and T, the fundamental arguments, the series, the apparent positions
// and sky slots, the Moon phase, and sunrise and sunset.
void ComputeEphemeris(ObservingState& state);
