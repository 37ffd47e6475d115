// The Sun and the Moon on the sky: a filled disc and a small phase picture,
// both of radius screenMaxX × 0.025 (15 pixels on a 640-pixel screen),
// centred on the screen point the projection has just written for them.
#pragma once

#include "state/observing_state.h"

struct Device;

// Radius of both symbols in pixels.
int SymbolRadius(const ObservingState& state);

// A disc filled in sunColour around (bodyScreenX[1], bodyScreenY[1]), which
// also become symbolCentreX/Y.
void DrawSunSymbol(ObservingState& state, Device& device);

// The Moon's phase around (bodyScreenX[2], bodyScreenY[2]), mirrored for an
// observer south of the Moon's declination; its square is cleared first
// when it lies strictly inside the screen.
void DrawMoonSymbol(ObservingState& state, Device& device);
