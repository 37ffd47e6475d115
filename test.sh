#!/usr/bin/env bash
# Installs what is missing, builds, runs every test (also under
# AddressSanitizer and UndefinedBehaviorSanitizer, the fuzz targets for a
# few seconds each, and the web build in a headless browser). Exit status =
# result.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
jobs=$(nproc)
status=0

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build -j "$jobs" --output-on-failure || status=1
# The Debian package: built, its files listed and checked, lintian.
if deb=$(./scripts/build-deb.sh dist); then ./scripts/check-deb.sh "$deb" || status=1; else status=1; fi

cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DVDOME_SANITIZE=ON -DVDOME_BENCH=OFF >/dev/null
cmake --build build-sanitize -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-sanitize -j "$jobs" --output-on-failure -LE window || status=1

# Every reader and parser of outside input under libFuzzer for a few
# seconds each (./fuzz.sh SECONDS for longer runs); a crash, a leak, a
# sanitizer report or a hang fails the tests.
./fuzz.sh 3 || status=1

# The web build in Debian's Chromium (./web.sh installs emscripten and
# chromium when they are missing).
./web.sh test || status=1

exit $status
