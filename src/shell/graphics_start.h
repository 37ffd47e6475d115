// The graphics screen of vdome started in the configured mode, with the
// screen and colour variables of the observing state.
#pragma once

struct ObservingState;
struct Device;

// Starts the device in the configured mode and sets the screen variables.
// A graphicsChoice other than '1', '2' or '3' starts as '3' (VGA), the mode
// every display can show; see README.
void StartGraphics(ObservingState& state, Device& device);
// The colour variables from graphDriver (EGA's set, or the other).
void SetDeviceColours(ObservingState& state);
