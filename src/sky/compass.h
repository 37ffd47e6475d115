// The sixteen points of the compass by name, for the scroll label, the
// menu bar's facing and the sky's description.
#pragma once

#include <string>

#include "common/real48.h"

// The sixteen-point compass name ("north", "north northeast" …) of the
// facing azimuth horizonAzimuth - 90°, for horizonAzimuth truncated to a
// whole number of degrees on a multiple of 22.5 (90 and -270 are both
// "north").
std::string CompassName(Real48 horizonAzimuth);

// The same sixteen names for the nearest point of an azimuth in degrees
// from north through east (any value; 0 is north, 90 east).
std::string CompassPointOf(double azimuth);
