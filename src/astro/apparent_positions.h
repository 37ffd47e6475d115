// Geocentric and equatorial positions from the series, and the bodies'
// sky slots.
#pragma once

#include "state/observing_state.h"

// Inputs seriesLongitude/Latitude/Distance, fundamentalArg[Ω], T,
// arcsecToRadian, starCount, bodyMagnitude. Writes earthX/earthY (AU),
// geoLongitude/geoLatitude (radians; the planets' longitudes with the
// nutation, not reduced again), nutationInLongitude and obliquity
// (radians), raHours (0 .. 24), decDegrees (−90 .. 90) and the sky slots
// starCount + 1 … starCount + 10 (sphere of radius 3, with magnitudes).
void ApparentPositions(ObservingState& state);

// The sky slot of one body from raHours/decDegrees: x = 3 cos δ cos α,
// y = −3 sin δ, z = −3 cos δ sin α, as cos(2π − α) sin(π/2 + δ) etc.
void PlaceBodyInSky(ObservingState& state, int body);
