#!/usr/bin/env bash
# Builds the planetarium for a web browser into build-web/site/, a folder
# that any static web server can serve (index.html, the programs' .js and
# .wasm, the data files packed in vdome.data).
#   ./web.sh          install what is missing, build the site
#   ./web.sh serve    build, then serve it on http://127.0.0.1:8086/
#   ./web.sh test     build, then run the browser tests (headless Chromium)
#   ./web.sh bench    build, then measure the site's size and speed beside
#                     the desktop's BM_SkyPicture
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh web
jobs=$(nproc)

# The fonts are converted by a native tool of the desktop build, whose
# tables the web preset names.
cmake --preset default >/dev/null
cmake --build --preset default -j "$jobs" --target vd_font_tables

# Debian's emscripten finds its JavaScript modules through NODE_PATH.
export NODE_PATH=/usr/share/nodejs
emcmake cmake --preset web >/dev/null
cmake --build --preset web -j "$jobs" --target site
echo "Built build-web/site ($(du -sb build-web/site | cut -f1) bytes)"

case "${1:-}" in
  serve)
    exec node tests/web/serve.js build-web/site "${2:-8086}"
    ;;
  test)
    cmake --build --preset default -j "$jobs" --target vdome-headless vdomecfg
    (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
    exec node --test --test-timeout=600000 tests/web/browser_test.js
    ;;
  bench)
    cmake --build --preset web -j "$jobs" --target web_bench
    (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
    node bench/web_bench.js build-web/site build-web/bench
    ./bench.sh --benchmark_filter='BM_ClearPage|BM_SkyPicture$'
    ;;
  "") ;;
  *)
    echo "usage: ./web.sh [serve [PORT] | test | bench]" >&2
    exit 2
    ;;
esac
