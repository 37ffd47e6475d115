// The positions of every body for the moment in the observing state, and
// the sky view set to show them.
#pragma once

struct ObservingState;

// ComputeSiderealTime; its viewSiderealTime becomes projectionSiderealTime,
// the instant the sky view shows (scrolling redraws it unchanged until the
// next computation); ComputeEphemeris; and ringSize, the slots the
// projection sweeps: the starCount stars and the ten bodies after them.
void ComputePositions(ObservingState& state);
