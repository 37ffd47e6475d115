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

# The build folders and their settings are the presets of CMakePresets.json.
cmake --preset default >/dev/null
cmake --build --preset default -j "$jobs"
ctest --preset default -j "$jobs" || status=1
# The Debian package: built, its files listed and checked, lintian.
if deb=$(./scripts/build-deb.sh dist); then ./scripts/check-deb.sh "$deb" || status=1; else status=1; fi

# The sanitizers' run leaves out the real window's tests and reports
# leaks (the preset's environment).
cmake --preset sanitize >/dev/null
cmake --build --preset sanitize -j "$jobs"
ctest --preset sanitize -j "$jobs" || status=1

# Every reader and parser of outside input under libFuzzer for a few
# seconds each (./fuzz.sh SECONDS for longer runs); a crash, a leak, a
# sanitizer report or a hang fails the tests.
./fuzz.sh 3 || status=1

# The web build in Debian's Chromium (./web.sh installs emscripten and
# chromium when they are missing).
./web.sh test || status=1

exit $status
