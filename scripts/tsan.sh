#!/usr/bin/env bash
# Builds the network tests under ThreadSanitizer in build/tsan and runs them: the
# receive thread appends to the queues and reads the player table under lock A while
# the main thread refreshes and removes players under locks A then B; the transport's
# own thread services the sockets. Run by hand (CI has no time for a third build).
# Warnings are the sanitized build's to catch: this one leaves them as warnings, since
# the thread sanitizer changes what the compiler believes of uninitialised values.
set -euo pipefail
cd "$(dirname "$0")/.."
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD} CCACHE_NOHASHDIR=1
cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=None -DSARVEK_TSAN=ON -DSARVEK_SANITIZE=OFF \
  -DSARVEK_WERROR=OFF -DSARVEK_BENCH=OFF >/dev/null
cmake --build build/tsan --target test_net
cd build/tsan/tests
SARVEK_HEADLESS=1 SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
  ./test_net "$@"
