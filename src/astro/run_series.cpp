/*
 * Sums the series for longitude, distance and latitude into the engine state, once the argument
 * combinations have been evaluated. Longitude and latitude sums are in arcseconds and become
 * radians through arcsecToRadian.
 */
#include "astro/run_series.h"

#include "astro/angles.h"
#include "astro/series_term.h"
#include "astro/term_combinations.h"

namespace {

// The mean longitude argument each body's longitude series is added to.
constexpr FundamentalArgument kMeanLongitude[kBodyCount + 1] = {
    kNoArgument, kLs, kLm, kL1, kL2, kL4, kL5, kL6, kL7, kL8, kL9,
};

}  // namespace

void RunSeries(ObservingState& s, EnginePath path) {
  EvaluateCombinations(s, path);
  LongitudeSeries(s, path);
  DistanceSeries(s, path);
  LatitudeSeries(s, path);
}

void LongitudeSeries(ObservingState& s, EnginePath path) {
  Real48 sums[kBodyCount + 1];
  SumSeriesOfBodies(s, kLongitudeSeries, kSun, kPluto, sums, path);
  for (int k = kSun; k <= kPluto; ++k) {
    s.engine.seriesLongitude[k] =
        sums[k] * s.engine.arcsecToRadian + s.engine.fundamentalArg[kMeanLongitude[k]];
    // Seen from the Sun, Earth lies half a turn away: a solar longitude of 1 gives about −2.14,
    // which the loop below reduces.
    if (k == kSun) s.engine.seriesLongitude[kEarth] = s.engine.seriesLongitude[kSun] - kEnginePi;
  }
  for (int k = kEarth; k <= kPluto; ++k) ReduceAngle(s.engine.seriesLongitude[k]);
}

void DistanceSeries(ObservingState& s, EnginePath path) {
  SumSeriesOfBodies(s, kDistanceSeries, kSun, kPluto, s.engine.seriesDistance.data(), path);
  // The Earth–Sun distance is the same from either end.
  s.engine.seriesDistance[kEarth] = s.engine.seriesDistance[kSun];
}

void LatitudeSeries(ObservingState& s, EnginePath path) {
  Real48 sums[kBodyCount + 1];
  SumSeriesOfBodies(s, kLatitudeSeries, kMoon, kPluto, sums, path);
  // The sums start at the Moon, so sums[kSun] is not filled here.
  s.engine.seriesLatitude[kSun] = 0_r;
  for (int k = kMoon; k <= kPluto; ++k)
    s.engine.seriesLatitude[k] = sums[k] * s.engine.arcsecToRadian;
}
