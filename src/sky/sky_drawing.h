// One sky picture: background for day or night, the horizon line, every
// front-side slot as a star figure or a body symbol, the copy of the sky
// under the menu bar, and the closing sound.
#pragma once

#include <cstdint>

#include "common/real48.h"
#include "state/observing_state.h"

struct Device;

// Draws one complete picture on the active page, which the caller has
// cleared. Recomputes nothing: it shows the positions of the last
// computation for the current viewElevation and horizonAzimuth.
void DrawSky(ObservingState& state, Device& device);

// A new picture over the whole screen: the viewport set to the whole
// screen, cleared, and DrawSky.
void RedrawWholeSky(ObservingState& state, Device& device);

// Draws slot `slot` at the screen point (sx, sy): the Sun and the Moon as
// their symbols, every other slot as the star figure of its magnitude.
void PlotSkySlot(ObservingState& state, Device& device, SkySlotNumber slot, int16_t sx, int16_t sy,
                 Real48 magnitude);

// The bottom row of the screen in the horizon view, where altitude 0 lies.
void DrawHorizonLine(ObservingState& state, Device& device);
