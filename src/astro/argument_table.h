// The 33 fundamental arguments: mean longitudes, anomalies and arguments
// of latitude, each linear in the day count d from J2000.0.
#pragma once

#include "state/observing_state.h"

// Fills argumentPhase (revolutions at d = 0) and argumentRate (revolutions
// per day) for arguments 1 … 33. Entries 5 (the node, formed from 1 and 3)
// and 6 and 30 (unused) are 0.
void LoadArgumentTable(ObservingState& state);

// Input d. Writes fundamentalArg[1..33] in radians, each 2 × 3.14159 ×
// Frac(rate × d + phase): between −2π and 0 for a negative sum, no further
// reduction. Entry 5 becomes Ω = Lm − Fm. Writes arcsecToRadian.
void ComputeFundamentalArguments(ObservingState& state);
