// The Moon's elongation, illuminated fraction and phase word.
#pragma once

#include "state/observing_state.h"

// Inputs seriesLongitude[1], seriesLongitude[2] (radians, 0 .. 2π) and
// raHours[1], raHours[2]. Writes moonElongation (Moon − Sun, radians, not
// reduced), illuminatedFraction ((1 − cos elongation) / 2) and phaseWord:
// "Waxing" while the Moon stands less than 12 h of right ascension east
// of the Sun, "Waning" otherwise, unchanged at exactly 12 h; "Full" above
// 0.99 and "New" below 0.01 override it.
void MoonPhase(ObservingState& state);
