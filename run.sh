#!/usr/bin/env bash
# Installs what is missing, builds, prepares the run folder build/run and
# starts vdome there. The first run creates build/run/vdome86.clr with the
# setup program and the default answers below; rerun the setup with
#   (cd build/run && ../bin/vdomecfg)
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
cmake -S . -B build >/dev/null
cmake --build build -j "$(nproc)" --target vdome vdomecfg

run=build/run
mkdir -p "$run"
# The data files: the star catalogue, the constellation names and outlines,
# the Moon's outlines and face.
find data -maxdepth 1 -type f ! -name README -exec cp -u {} "$run"/ \;

if [ ! -f "$run/vdome86.clr" ]; then
  # EGA, Greenwich (51.48° N, zone 0), crickets wanted.
  printf '1\nGreenwich\n51.48\n0\ny\n' | (cd "$run" && ../bin/vdomecfg >/dev/null)
  echo "Created $run/vdome86.clr (EGA, Greenwich 51.48 N, zone 0, crickets on)."
fi
cd "$run"
exec ../bin/vdome
