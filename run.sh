#!/usr/bin/env bash
# Installs what is missing, builds the optimised program and runs it in its data
# folder. Arguments are passed to the program (for example /M to go straight to
# the mission). Without a display, or with SARVEK_HEADLESS=1, it runs headless.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
cmake -S . -B build/run -G Ninja -DCMAKE_BUILD_TYPE=Release -DSARVEK_TESTS=OFF -DSARVEK_BENCH=OFF >/dev/null
cmake --build build/run --target sarvek
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  export SARVEK_HEADLESS=1
fi
# A headless run has no window to close: it stops by itself after a while (or on
# Ctrl+C), whether it was asked for or there is no display.
if [ -n "${SARVEK_HEADLESS:-}" ] && [ "${SARVEK_HEADLESS}" != 0 ]; then
  : "${SARVEK_IDLE_PASSES:=2000}"
  export SARVEK_IDLE_PASSES
fi
cd build/run/data
exec ../sarvek "$@"
