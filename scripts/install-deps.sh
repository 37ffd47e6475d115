#!/usr/bin/env bash
# Installs the Debian packages the project needs, only those missing.
#   scripts/install-deps.sh [web]
set -euo pipefail
packages=(
  cmake g++ make pkg-config
  libsdl2-dev libpng-dev libgtest-dev libgmock-dev libbenchmark-dev
  hershey-fonts-data console-setup-linux tzdata
  xvfb xdotool imagemagick x11-utils faketime
  libnova-dev liberfa-dev
  kstars-data stellarium-data
  lintian desktop-file-utils appstream man-db groff-base dpkg-dev
  clang libfuzzer-14-dev
)
# "web": also the web build and its browser tests (./web.sh); brotli
# compresses the site's files.
if [ "${1:-}" = web ]; then
  packages+=(emscripten chromium nodejs brotli)
fi
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
