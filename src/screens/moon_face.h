// The Moon's face on the title screen, drawn from its outline file.
#pragma once

struct ObservingState;
struct Device;

// The title screen's Moon face: mface.dat through the face mapping, in the
// current colour and viewport (the whole screen).
void DrawMoonFace(ObservingState& state, Device& device);
