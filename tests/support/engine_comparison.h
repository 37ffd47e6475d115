// The engine's series in lanes side by side with the same operations one
// by one (astro/term_combinations.h, EnginePath), over random moments and
// places: the suite's short run and the long run of bench/ share it.
#pragma once

#include <cstdint>
#include <string>

struct EngineComparison {
  long moments = 0;
  long valuesCompared = 0;         // Real48 values of the engine's outputs compared
  long differences = 0;            // moments whose outputs differed in any bit
  uint64_t blocksFormedAgain = 0;  // blocks of formations that failed their check
  uint64_t sumsFormedAgain = 0;    // sums of products that failed theirs
  long blocks = 0;                 // blocks of formations run in lanes
  long sums = 0;                   // sums of products run in lanes
  std::string firstDifference;     // the moment and the value, for the message
};

// `moments` random dates (years 1 to 4000), clocks, zones and latitudes,
// each computed whole (ComputeSiderealTime, ComputeEphemeris) with the
// lanes and with the exact path, every output of the engine compared bit
// for bit. Deterministic for a seed.
EngineComparison CompareEnginePaths(uint64_t seed, int moments);
