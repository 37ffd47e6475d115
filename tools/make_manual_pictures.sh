#!/usr/bin/env bash
# Draws the pictures of the README with the program itself: the headless
# runner plays each screen with the keys a user would type, and its
# snapshots, scaled to 4:3 with sharp pixels as the window shows them,
# are written into docs/; vdome's time-lapse makes the animated one.
#
#   tools/make_manual_pictures.sh [BUILD_DIR]     (default: build)
#
# The default place of every run is 34.05° N in zone 8 (Pacific standard
# time), on the EGA screen.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
bin=$root/${1:-build}/bin
for program in vdome-headless vdomecfg vdome; do
  [ -x "$bin/$program" ] || { echo "build $bin/$program first" >&2; exit 1; }
done
command -v convert >/dev/null || { echo "ImageMagick's convert is needed" >&2; exit 1; }

run=$(mktemp -d)
trap 'rm -rf "$run"' EXIT
find data -maxdepth 1 -type f ! -name README -exec cp {} "$run"/ \;
printf '1\nLos Angeles\n34.05\n8\nn\n' | (cd "$run" && "$bin/vdomecfg" >/dev/null)

# picture NAME KEYS [MORE]: the screen shown when the keys are used up;
# or, with MORE, the screen shown at the first key read or key test after
# KEYS, with MORE typed after it (for the periodic mode, which never waits).
picture() {
  local out=$run/$1 shot=final
  mkdir -p "$out"
  if [ $# -gt 2 ]; then
    shot=shot
    set -- "$1" "$2{snap shot}$3"
  fi
  (cd "$run" && "$bin/vdome-headless" - "$out" >/dev/null) <<<"$2" || [ $? -eq 86 ]
  convert "$out/$shot.png" -filter point -resize '1280x960!' \
    -define png:exclude-chunks=date,time "$root/docs/$1.png"
  echo "docs/$1.png"
}

# The start-up answers: a sky for one date, the default place, a facing
# direction (1 north, 2 south, 3 east, 4 west), then the date and time.
start() { echo "x11$1$2{Enter}$3{Enter}$4{Enter}$5{Enter}"; }

picture title ""
picture dialog "x"
picture sky "$(start 3 1989 12 1 20.00)"
picture options "$(start 3 1989 12 1 20.00)2257"
picture table "$(start 1 1989 2 28 20.45)3"
picture planets "$(start 4 1989 2 28 20.45)5"
picture moon "$(start 3 1989 3 14 20.00)7"
picture finder "$(start 3 1989 12 1 21.30)47{Enter}"
picture scroll "$(start 2 1989 12 1 21.30)6{Left}{Left}{Up}"
# The periodic mode, every two hours from 20.00: the first picture, 22:00.
picture periodic "x22{Enter}131989{Enter}12{Enter}1{Enter}20.00{Enter}" "{Esc}"
# A time-lapse of an evening facing east: the periodic mode an hour a
# picture from 17.00 on 1 December 1989, its seven pictures from 18:00 to
# midnight, half a second each.
(cd "$run" && "$bin/vdome" --no-window --time-lapse "$root/docs/time-lapse.gif" --steps 7 \
  --keys 'x21{Enter}131989{Enter}12{Enter}1{Enter}17.00{Enter}')
echo "docs/time-lapse.gif"
