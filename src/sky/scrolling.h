// The scroll mode: the view turned by compass points and tilted up to
// overhead with the arrow keys, the sky redrawn for the same instant after
// every key, and the facing direction named in the menu bar's place.
#pragma once

#include <string>

#include "common/real48.h"

struct ObservingState;
struct Device;

// The label's middle line without its arrows: the compass name, or
// "overhead (facing NAME)" from 67° of elevation up.
std::string CompassLabelText(Real48 horizonAzimuth, Real48 viewElevation);

// One key's turn of the view. `startAzimuth` is horizonAzimuth as it was
// before this pass's keys: "K" turns 22.5° to the left, "M" 22.5° to the
// right, in whole tenths of a degree; every key brings the result into
// -315 < azimuth <= 45. "H" raises the view by 22.5° up to 90, "P" lowers
// it down to 0.
void ApplyScrollKey(ObservingState& state, int key, Real48 startAzimuth);

// The label in the menu-bar area: the text between the left and right
// arrows (characters 27 and 26) on the middle line, an up arrow (24) above
// while the view can still rise to overhead, a down arrow (25) below while
// it is above the horizon, in the current colour.
void DrawCompassLabel(ObservingState& state, Device& device);

// Menu command "6": turns and tilts the view with the arrow keys (or the
// capital letters K, M, H and P) until Escape, redrawing the sky after
// every key. Leaves the view as the user left it, the menu-bar area
// showing the sky, and "0" in menuChoice so that the menu goes on.
void ScrollSky(ObservingState& state, Device& device);
