#!/usr/bin/env bash
# Installs what is missing, builds the tests with AddressSanitizer and
# UndefinedBehaviorSanitizer (warnings are errors), runs every test program, and,
# when clang is here, runs each fuzz target deterministically over its seeds.
# Arguments are passed to ctest (for example -R core).
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=None -DSARVEK_SANITIZE=ON -DSARVEK_WERROR=ON \
  -DSARVEK_BENCH=OFF >/dev/null
cmake --build build/test
(cd build/test && ctest --output-on-failure -j"$(nproc)" "$@")
if command -v clang++ >/dev/null; then tests/fuzz/run.sh --ci; fi
