// Local sidereal times of sunrise and sunset.
#pragma once

#include "state/observing_state.h"

// Inputs latitude (degrees), raHours[1], decDegrees[1], localSiderealTime.
// Writes sunriseSiderealTime, sunsetSiderealTime (hours, 0 .. 24) and
// dayLength (sidereal hours from sunrise to sunset, 0 .. 24). When the Sun
// does not set that day both times are localSiderealTime (dayLength 0);
// when it does not rise they are localSiderealTime + 1 and − 1 (dayLength
// 22), so the sky's daylight test answers day and night for the two.
void SunRiseSetTimes(ObservingState& state);
