// Day or night in the picture: the sky's background follows the Sun's
// hours above the horizon at the observer's sidereal time.
#pragma once

struct ObservingState;

// Whether the picture shows the day sky: the local sidereal time since
// sunrise is within the length of daylight.
bool DaylightSky(const ObservingState& state);
