#!/usr/bin/env bash
# Builds optimised and runs the benchmarks (not part of the tests).
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-bench -j "$(nproc)" --target vdome-bench
exec ./build-bench/bin/vdome-bench "$@"
