#!/usr/bin/env bash
# Builds optimised and runs the benchmarks (not part of the tests).
#   ./bench.sh          the benchmarks of the speed goals, five rounds by
#                       turns, then each figure beside its goal as a ratio
#                       (bench/goals.js)
#   ./bench.sh ARGS...  vdome-bench with Google Benchmark's ARGS, such as
#                       --benchmark_filter=BM_Clear
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
cmake --preset bench >/dev/null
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
