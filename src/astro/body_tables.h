// The names and magnitudes of the ten bodies, which the engine writes into
// their sky slots with their positions.
#pragma once

#include "state/observing_state.h"

// bodyName and bodyMagnitude of bodies 1 … 10 (Sun … Pluto). The
// magnitudes choose the size of a body's figure on the sky: the Sun -26,
// the Moon -11, Mercury 1, Venus -4, Mars 0.5, Jupiter -2, Saturn 0.5,
// Uranus 6, Neptune 8, Pluto 12.
void FillBodyTables(ObservingState& state);
