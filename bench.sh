#!/usr/bin/env bash
# Builds optimised and runs the benchmarks (not part of the tests).
#   ./bench.sh          the benchmarks of the speed goals, five rounds by
#                       turns, then each figure beside its goal as a ratio
#                       (bench/goals.js)
#   ./bench.sh ARGS...  vdome-bench with Google Benchmark's ARGS, such as
#                       --benchmark_filter=BM_Clear
#   ./bench.sh --scale  the sky picture with the catalogue 1, 10 and 100
#                       times the real one, five rounds by turns, in a
#                       build whose sky slots hold the largest
#                       (build-bench-scale/), each median in page clears
#                       (bench/clears.js), then the long run of the quick
#                       projection with each larger catalogue, and the
#                       periodic mode by its number of pictures
#   ./bench.sh --processes [COUNT ...]
#                       pictures per second of each of COUNT processes
#                       at once (default 1 and 8; bench/processes.sh)
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
if [ "${1:-}" = --scale ]; then
  cmake --preset bench-scale >/dev/null
  cmake --build --preset bench-scale -j "$(nproc)" --target vdome-bench vdome-projection-check
  run=$(mktemp --suffix=.json)
  trap 'rm -f "$run"' EXIT
  ./build-bench-scale/bin/vdome-bench --benchmark_filter='BM_ClearPage|BM_SkyPictureCatalogue' \
    --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true \
    --benchmark_report_aggregates_only=true --benchmark_out="$run" --benchmark_out_format=json
  echo
  node bench/clears.js "$run"
  echo
  # VIEWS SEED BOUND_SCALE TIMES: some 160 million front-side stars each
  ./build-bench-scale/bin/vdome-projection-check 20000 1 1 10
  ./build-bench-scale/bin/vdome-projection-check 2000 1 1 100
  echo
  # The periodic mode by its number of pictures, in the program's own build.
  cmake --preset bench >/dev/null
  cmake --build --preset bench -j "$(nproc)" --target vdome-bench
  ./build-bench/bin/vdome-bench --benchmark_filter='BM_ClearPage|BM_SkyPicture$|BM_PeriodicMode' \
    --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true \
    --benchmark_report_aggregates_only=true --benchmark_out="$run" --benchmark_out_format=json
  echo
  node bench/clears.js "$run"
  exit
fi
cmake --preset bench >/dev/null
if [ "${1:-}" = --processes ]; then
  shift
  cmake --build --preset bench -j "$(nproc)" --target vdome-bench vdome vdomecfg
  exec bench/processes.sh build-bench/bin "$@"
fi
cmake --build --preset bench -j "$(nproc)" --target vdome-bench
if [ $# -gt 0 ]; then
  exec ./build-bench/bin/vdome-bench "$@"
fi
goals='BM_ClearPage|BM_SkyPicture$|BM_ComputeEphemeris|BM_ErfaPlan94Moon98|BM_ScrollStep|'
goals+='BM_Constellation|BM_MoonView|BM_TimeAndPositionTable|BM_PlanetFinderPass|BM_WindowProcess'
run=$(mktemp --suffix=.json)
trap 'rm -f "$run"' EXIT
./build-bench/bin/vdome-bench --benchmark_filter="$goals" --benchmark_repetitions=5 \
  --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true \
  --benchmark_out="$run" --benchmark_out_format=json
echo
node bench/goals.js "$run"
