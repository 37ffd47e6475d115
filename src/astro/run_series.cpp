/*
 * Sums each body's term tables into longitude, distance and latitude. The three sums share the
 * argument combinations held in the state, so calling one alone relies on an earlier evaluation
 * for the same instant. The Earth has no tables and borrows from the Sun.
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

void RunSeries(ObservingState& s) {
  EvaluateCombinations(s);
  LongitudeSeries(s);
  DistanceSeries(s);
  LatitudeSeries(s);
}

void LongitudeSeries(ObservingState& s) {
  for (int k = kSun; k <= kPluto; ++k) {
    s.engine.seriesLongitude[k] = SumSeries(s, kLongitudeSeries, k) * s.engine.arcsecToRadian +
                                  s.engine.fundamentalArg[kMeanLongitude[k]];
    // Uses the Sun's unreduced sum, so it can be negative: 1.0 gives -2.14159, which the loop
    // below brings to about 4.14.
    if (k == kSun) s.engine.seriesLongitude[kEarth] = s.engine.seriesLongitude[kSun] - kEnginePi;
  }
  for (int k = kEarth; k <= kPluto; ++k) ReduceAngle(s.engine.seriesLongitude[k]);
}

void DistanceSeries(ObservingState& s) {
  s.engine.seriesDistance[kSun] = SumSeries(s, kDistanceSeries, kSun);
  s.engine.seriesDistance[kEarth] = s.engine.seriesDistance[kSun];
  for (int k = kMoon; k <= kPluto; ++k)
    s.engine.seriesDistance[k] = SumSeries(s, kDistanceSeries, k);
}

void LatitudeSeries(ObservingState& s) {
  s.engine.seriesLatitude[kSun] = 0_r;
  // The Earth's entry, index 0, is left untouched here.
  for (int k = kMoon; k <= kPluto; ++k)
    s.engine.seriesLatitude[k] = SumSeries(s, kLatitudeSeries, k) * s.engine.arcsecToRadian;
}
