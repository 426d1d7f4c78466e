#!/usr/bin/env bash
# Installs what is missing, builds the tests with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=None -DSARVEK_SANITIZE=ON -DSARVEK_BENCH=OFF >/dev/null
cmake --build build/test
(cd build/test && ctest --output-on-failure -j"$(nproc)" "$@")
# The readers of outside files under libFuzzer, a few seconds each, when clang is here.
if command -v clang++ >/dev/null; then tests/fuzz/run.sh 5; fi
