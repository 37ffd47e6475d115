#!/usr/bin/env bash
# Installs the Debian packages that are missing, builds, and starts the
# program (for now the device's test card).
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
cmake -S . -B build
cmake --build build -j "$(nproc)"
exec ./build/bin/vdome-testcard "$@"
