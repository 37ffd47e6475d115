// The longitude, distance and latitude series of the ten bodies.
#pragma once

#include "astro/term_combinations.h"
#include "state/observing_state.h"

// Inputs fundamentalArg, T, arcsecToRadian. Evaluates the argument
// combinations, then runs LongitudeSeries, DistanceSeries and
// LatitudeSeries in this order.
void RunSeries(ObservingState& state, EnginePath path = EnginePath::kLanes);

// The individual series read the combinations RunSeries evaluated.
// seriesLongitude[0..10], radians, each in 0 .. 2π: Σ × arcsecToRadian +
// the body's mean longitude; the Earth's is the Sun's − 3.14159.
void LongitudeSeries(ObservingState& state, EnginePath path = EnginePath::kLanes);
// seriesDistance[0..10]: AU (the Moon's in Earth radii); the Earth's is
// the Sun's. No reduction, no check.
void DistanceSeries(ObservingState& state, EnginePath path = EnginePath::kLanes);
// seriesLatitude[1..10], radians: Σ × arcsecToRadian; 0 for the Sun.
void LatitudeSeries(ObservingState& state, EnginePath path = EnginePath::kLanes);
