#!/usr/bin/env bash
# Installs what is missing, builds, prepares the run folder build/run and
# starts vdome there. The first run creates build/run/vdome86.clr with the
# setup program and the default answers of scripts/default-setup-answers
# (the launcher and the web page use them too); rerun the setup with
#   (cd build/run && ../bin/vdomecfg)
# Its arguments go to vdome: ./run.sh --now starts with the sky of now.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target vdome vdomecfg

run=build/run
mkdir -p "$run"
# The data files: the star catalogue, the constellation names and outlines,
# the Moon's outlines and face.
find data -maxdepth 1 -type f ! -name README -exec cp -u {} "$run"/ \;

created=no
if [ ! -f "$run/vdome86.clr" ]; then
  (cd "$run" && ../bin/vdomecfg >/dev/null) < scripts/default-setup-answers
  created=yes
  # The answers in words, as the build describes them for the launcher.
  defaults=$(cat build/packaging/default-setup-description)
  echo "Created $run/vdome86.clr ($defaults)."
fi
status=0
(cd "$run" && exec ../bin/vdome "$@") || status=$?
# vdome clears the text screen as it starts, which takes the note away.
if [ "$created" = yes ]; then
  echo "Created $run/vdome86.clr ($defaults);"
  echo "change it with: (cd $run && ../bin/vdomecfg)"
fi
exit $status
