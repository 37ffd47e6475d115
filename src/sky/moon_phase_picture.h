// The Moon's disc at a phase: the outline, the terminator as the near half
// of a tilted great circle seen in perspective, and the lit part filled.
// Used at symbol size on the sky and large in the Moon view.
#pragma once

#include "common/real48.h"
#include "state/observing_state.h"

struct Device;

// Draws into the current viewport, outline and terminator in the current
// drawing colour (callers leave it at 15 = moonColour so the fill stops at
// them). centre and radius in pixels, radius along x; rotations in degrees
// (about z, then y, then x); terminatorAngle (the tilt of the terminator's
// great circle) in radians; fillSide +1 seeds the fill one pixel inside the
// right edge, -1 inside the left edge, 0 at the centre. The fill style is
// set to solid moonColour in every case; the current position is left at
// the last terminator point drawn.
void DrawMoonPhase(ObservingState& state, Device& device, int centreX, int centreY, int radius,
                   Real48 rotationA, Real48 rotationB, Real48 rotationC, Real48 terminatorAngle,
                   int fillSide, bool fillWanted);

// What the Moon view passes to DrawMoonPhase.
struct MoonPhaseParameters {
  Real48 rotationA;        // degrees
  Real48 rotationB;        // degrees, always 0
  Real48 rotationC;        // degrees, always 0
  Real48 terminatorAngle;  // radians
  int fillSide = 0;
  bool fillWanted = true;
};

// The Moon view's turn of the disc to the position angle of the bright
// limb (stored in brightLimbAngle, radians), from the Sun's and the Moon's
// right ascension and declination, moonElongation and phaseWord.
MoonPhaseParameters MoonViewPhaseParameters(ObservingState& state);
