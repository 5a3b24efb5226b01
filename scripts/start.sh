#!/usr/bin/env bash
# Installs what is missing, builds PelMor and starts the desktop program
# (arguments are passed on: `bash scripts/start.sh FILE.tax`).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "PelMor is built, but there is no display to show its window on (DISPLAY and WAYLAND_DISPLAY are unset)."
  echo "Start it under a virtual X server:   xvfb-run -a ./build/app/pelmor"
  echo "The command-line tool needs no display: ./build/cli/pelmor-cli --help"
  exit 0
fi
exec ./build/app/pelmor "$@"
