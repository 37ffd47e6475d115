// The long run of the comparison between the engine's series in lanes and
// the same operations one by one (the suite runs a short one,
// EngineLanes.*):
//   vdome-engine-check [MOMENTS [SEED]]
// MOMENTS random dates, clocks, zones and latitudes (default 200000), each
// computed both ways and every output compared bit for bit. Prints the
// counts; exit status 1 when the two differed.
#include <cstdio>
#include <cstdlib>

#include "support/engine_comparison.h"

int main(int argc, char** argv) {
  const int moments = argc > 1 ? std::atoi(argv[1]) : 200000;
  const uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
  const EngineComparison r = CompareEnginePaths(seed, moments);
  std::printf(
      "moments %ld, values compared %ld, blocks of formations %ld (%llu formed again exactly), "
      "sums of products %ld (%llu formed again exactly), moments that differed %ld\n",
      r.moments, r.valuesCompared, r.blocks, static_cast<unsigned long long>(r.blocksFormedAgain),
      r.sums, static_cast<unsigned long long>(r.sumsFormedAgain), r.differences);
  if (r.differences > 0) std::printf("first: %s\n", r.firstDifference.c_str());
  return r.differences > 0 ? 1 : 0;
}
