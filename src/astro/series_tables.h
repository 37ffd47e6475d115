// The series of each body, as tables of terms. The order of the terms is
// the table order, which the reference sum of a series follows (SumSeries
// sums in an order of its own, term_combinations.h). Body index 0 Earth (no
// tables of its own), 1 Sun … 10 Pluto.
#pragma once

#include "astro/series_term.h"

// Arcseconds, added to the body's mean longitude.
SeriesTable LongitudeTerms(int body);
// Arcseconds; the Sun has no terms (it lies in the ecliptic).
SeriesTable LatitudeTerms(int body);
// Astronomical units, the Moon's in Earth radii; the first term is the
// mean distance.
SeriesTable DistanceTerms(int body);
