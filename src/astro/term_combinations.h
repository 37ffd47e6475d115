// The argument combinations of all series, evaluated once per computation.
//
// Every term of every series reads the sine or cosine of an integer
// combination of the fundamental arguments, and many terms share one
// (the Moon's longitude and distance both read Gm − 2Dm). The distinct
// combinations are collected once from the tables; each is built from a
// shorter one and a multiple of one argument by the angle-addition
// formulas, so per computation only the arguments themselves need a sine
// and a cosine of their own.
#pragma once

#include <cstdint>
#include <vector>

#include "astro/series_term.h"
#include "state/observing_state.h"

enum SeriesQuantity : int { kLongitudeSeries = 0, kLatitudeSeries = 1, kDistanceSeries = 2 };

// A table term pointing at its combination. The sign of a combination
// whose first multiplier was negative is folded into the coefficient.
struct CompiledTerm {
  Real48 coefficient;
  int16_t combination;  // -1 for a constant term
  TermKind kind;
  int8_t powerOfT;
};

// How the combinations and sums are computed. kLanes, the programs' path,
// runs the operations four at a time with their checks deferred to the end
// of each block, and a block whose check fails again with the Real48
// operators (astro/real48_lanes.h proves the two the same); kExact runs
// every operation with the Real48 operators, one by one, the reference
// that the tests hold kLanes to bit for bit. Where the processor has no
// vector instructions (the browser's WebAssembly without SIMD) kLanes is
// kExact, the faster there.
enum class EnginePath { kLanes, kExact };

// Input fundamentalArg (radians). Writes combinationSine and
// combinationCosine for every combination, 0 for the function of a
// combination that neither a term nor another combination reads.
void EvaluateCombinations(ObservingState& state, EnginePath path = EnginePath::kLanes);

// Σ of one body's series (arcseconds, or the body's distance unit) from
// combinationSine/Cosine and T; terms with a factor T or T² are summed
// apart and multiplied by T once.
//
// The reference value is the sum of the series' terms in table order,
// each term coefficient × sine or cosine × T^p formed and added in
// Real48. SumSeries adds the same terms in another order (by power of T
// and function, in several running sums at once), which changes only the
// rounding: each order lies within n + 2 roundings of 2^-40 of the exact
// sum, so for a series of n terms the two differ by at most
// 2 (n + 2) × 2^-40 × Σ|term|, the bound the series tests check at dates
// from the year 1000 to 3000. The programs' pictures and tables are those
// of SumSeries.
Real48 SumSeries(const ObservingState& state, SeriesQuantity quantity, int body,
                 EnginePath path = EnginePath::kLanes);
// SumSeries of the bodies first … last into sums[first … last], the same
// values: the sums of products of all of them first, then each series
// from its own, so that the short chains of operators that end each series
// follow one another without waiting on each other.
void SumSeriesOfBodies(const ObservingState& state, SeriesQuantity quantity, int first, int last,
                       Real48* sums, EnginePath path = EnginePath::kLanes);

// What the lanes do per computation, and how often since the program
// started a block failed its check and was computed again exactly.
struct LaneCounts {
  int blocks = 0;  // blocks of formations per computation
  int sums = 0;    // sums of products in lanes per computation
  uint64_t blocksFormedAgain = 0;
  uint64_t sumsFormedAgain = 0;
};
LaneCounts CountLanes();

// The compiled terms of one series, in table order.
const std::vector<CompiledTerm>& CompiledTerms(SeriesQuantity quantity, int body);
