#!/usr/bin/env bash
# Builds optimised and runs the benchmarks (not part of the tests).
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
cmake --preset bench >/dev/null
cmake --build --preset bench -j "$(nproc)" --target vdome-bench
exec ./build-bench/bin/vdome-bench "$@"
