// The series of each body, as tables of terms in the order they are
// published. Body index 0 Earth (no tables of its own), 1 Sun … 10 Pluto.
#pragma once

#include "astro/series_term.h"

// Arcseconds, added to the body's mean longitude.
SeriesTable LongitudeTerms(int body);
// Arcseconds; the Sun has no terms (it lies in the ecliptic).
SeriesTable LatitudeTerms(int body);
// Astronomical units, the Moon's in Earth radii; the first term is the
// mean distance.
SeriesTable DistanceTerms(int body);
