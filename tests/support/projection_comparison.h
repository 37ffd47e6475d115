// The quick projection of the stars (sky/quick_projection.h) side by side
// with the exact one, over random views and dates: the suite's short run
// and the long run of bench/ share it.
#pragma once

#include <cstdint>
#include <string>

struct ProjectionComparison {
  long views = 0;
  long pictures = 0;            // whole sweeps compared (catalogue and bodies)
  long pictureStars = 0;        // front-side slots listed by those sweeps
  long pictureExact = 0;        // stars of those sweeps left to the exact path
  long aimedPoints = 0;         // points aimed at a half pixel or a depth of 0
  long aimedDecided = 0;        // of those, decided by the quick path
  long differences = 0;         // quick results unlike the exact ones
  std::string firstDifference;  // what the first one was, for the message
};

// `views` random views and dates, each projected whole both ways with the
// star catalogue of the current directory on a random adapter, and
// `aimedPerView` points aimed within about 1e-9 pixel of a half-integer
// or of a depth of 0, each decided by the quick path with its bounds times
// `boundScale` and compared with the exact projection where decided.
// Deterministic for a seed.
ProjectionComparison CompareProjections(uint64_t seed, int views, int aimedPerView,
                                        double boundScale = 1.0);
