#!/usr/bin/env bash
# Builds the planetarium for a web browser into build-web/site/, a folder
# that any static web server can serve (index.html, the programs' .js and
# .wasm, the data files packed in vdome.data, the service worker that keeps
# the site for offline use, the app manifest and icons, and .br and .gz
# copies of the files for servers that send them).
#   ./web.sh          install what is missing, build the site
#   ./web.sh serve    build, then serve it on http://127.0.0.1:8086/
#   ./web.sh test     build, then run the page's unit tests (node) and the
#                     browser tests (headless Chromium)
#   ./web.sh bench    build, then measure the site's size, start times and
#                     speed, each beside its target (the sky picture beside
#                     the desktop's BM_SkyPicture, measured by turns)
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh web
jobs=$(nproc)

# The fonts are converted, the app's icons drawn and the first visit's
# settings written by native programs of the desktop build, whose tables,
# icon tool and setup program the web build is given.
cmake --preset default >/dev/null
cmake --build --preset default -j "$jobs" --target vd_font_tables make_icon vdomecfg

# Debian's emscripten finds its JavaScript modules through NODE_PATH.
export NODE_PATH=/usr/share/nodejs
emcmake cmake --preset web -DVDOME_MAKE_ICON="$PWD/build/bin/make_icon" >/dev/null
cmake --build --preset web -j "$jobs" --target site
echo "Built build-web/site ($(du -sb build-web/site | cut -f1) bytes)"

case "${1:-}" in
  serve)
    exec node tests/web/serve.js build-web/site "${2:-8086}"
    ;;
  test)
    cmake --build --preset default -j "$jobs" --target vdome-headless vdomecfg
    cmake --build --preset web -j "$jobs" --target vdome-projection-check
    (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
    # The quick projection against the exact one in each build's
    # WebAssembly (the plain one and the SIMD one, whose lanes differ): 240
    # random views and dates, where no star may differ; and the same views
    # with the bound a thirty-second of the proven one, where the
    # comparison must find the stars it then misplaces.
    for build in build-web/bin build-web/simd/bin; do
      node "$build/vdome-projection-check.js" 240
      if node "$build/vdome-projection-check.js" 240 1 0.03125 >/dev/null; then
        echo "$build: the comparison missed a bound a thirty-second of the proven one" >&2
        exit 1
      fi
    done
    # The test files run side by side. A test's own waits are bounded
    # (5 min each, tests/web/support.js); the runner's bound of 10 min a
    # test stops only what those cannot, and exceeds a wait's bound so that
    # a stuck wait is reported by name. The longest test takes about 6 s,
    # a minute on a machine ten times slower.
    # First the unit tests of the page's modules that need no browser
    # (the text grid, the key mapping, the site's list of modules).
    node --test tests/web/unit/*.test.mjs
    exec node --test --test-timeout=600000 tests/web/*_test.js
    ;;
  bench)
    cmake --build --preset web -j "$jobs" --target web_bench
    (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
    # The desktop's benchmark program, built here, is run by turns with the
    # browser's for the comparison.
    ./bench.sh --benchmark_filter='BM_ClearPage|BM_SkyPicture$'
    node bench/web_bench.js build-web/site build-web/bench build-bench/bin/vdome-bench
    ;;
  "") ;;
  *)
    echo "usage: ./web.sh [serve [PORT] | test | bench]" >&2
    exit 2
    ;;
esac
