#!/usr/bin/env bash
# The random-key soak for long runs: N seeded random keys (default
# 10 000 000) typed into fresh runs of vdome-headless, built with
# AddressSanitizer and UndefinedBehaviorSanitizer in build-soak/ (apart
# from the test builds, so a long run may go on while they rebuild).
#   ./soak.sh [N] [FIRST-SEED]
# Fails on a crash, a sanitizer report, a hang or an exit code other than
# 0 and the runner's "script used up"; the scripts of such runs are kept.
set -euo pipefail
cd "$(dirname "$0")"
keys="${1:-10000000}"
seed="${2:-1}"
cmake --preset soak >/dev/null
cmake --build --preset soak -j "$(nproc)" --target soak_tests vdome-headless >/dev/null
VDOME_SOAK_KEYS="$keys" VDOME_SOAK_SEED="$seed" ASAN_OPTIONS=detect_leaks=1 \
  UBSAN_OPTIONS=print_stacktrace=1 build-soak/bin/soak_tests
