#!/usr/bin/env bash
# Installs the Debian packages the project needs, only those missing.
#   scripts/install-deps.sh [web] [data-sources]
# While another apt or dpkg holds the package lock (unattended upgrades
# on a new machine, say) it waits for it, up to ten minutes.
set -euo pipefail
packages=(
  cmake g++ make pkg-config
  libsdl2-dev libx11-dev libpng-dev libgif-dev libgtest-dev libgmock-dev libbenchmark-dev
  hershey-fonts-data console-setup-linux tzdata
  xvfb xdotool imagemagick x11-utils faketime openbox tmux
  libnova-dev liberfa-dev
  lintian desktop-file-utils appstream man-db groff-base dpkg-dev
  clang libfuzzer-14-dev
  # The style gates of scripts/lint.sh.
  clang-format shellcheck nodejs
)
for want in "$@"; do
  case "$want" in
    # The web build and its browser tests (./web.sh); brotli compresses
    # the site's files; tzdata's table of zones gives the page its zones'
    # cities.
    web) packages+=(emscripten chromium nodejs brotli tzdata) ;;
    # The catalogues data/ was made from, for the checks that make it again
    # (0.5 GB installed; ./test.sh --data-sources).
    data-sources) packages+=(kstars-data stellarium-data) ;;
    *)
      echo "install-deps.sh: unknown set $want (web, data-sources)" >&2
      exit 2
      ;;
  esac
done
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
((${#missing[@]})) || exit 0

echo "Installing: ${missing[*]}"
sudo=()
if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
lock_wait_seconds=600
# apt-get install waits for dpkg's lock itself (DPkg::Lock::Timeout);
# apt-get update does not wait for the lock of the package lists, so a
# refusal for that lock is tried again every five seconds.
apt=("${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -q
  -o "DPkg::Lock::Timeout=$lock_wait_seconds")
waited=0
until out=$("${apt[@]}" update 2>&1); do
  if ! grep -q "Could not get lock" <<<"$out" || ((waited >= lock_wait_seconds)); then
    echo "$out" >&2
    exit 1
  fi
  ((waited == 0)) && echo "install-deps.sh: waiting for another package manager to finish"
  sleep 5
  waited=$((waited + 5))
done
echo "$out"
"${apt[@]}" install -y --no-install-recommends "${missing[@]}"
