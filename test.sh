#!/usr/bin/env bash
# Installs what is missing, checks that the code keeps to .clang-format, builds the
# tests with AddressSanitizer and UndefinedBehaviorSanitizer (warnings are errors),
# builds every benchmark (never run here), runs every test program, and, when clang is
# here, builds the fuzz targets beside all that and then runs each fuzz target
# deterministically over its seeds. Prints the time of each phase and the ten
# slowest tests. Arguments are passed to ctest (for example -R core).
set -euo pipefail
cd "$(dirname "$0")"

phase_start=$SECONDS
phases=()
phase_done() {
  phases+=("$(printf '%-10s %4d s' "$1" $((SECONDS - phase_start)))")
  phase_start=$SECONDS
}
report() {
  local status=$?
  # The listing below must not change the status: head closes its pipe early.
  set +e +o pipefail
  # A failed build or test stops the run: the fuzz build going on beside it stops too.
  if [ -n "$fuzz_builder" ]; then kill -- -"$fuzz_builder" 2>/dev/null; fi
  if ((${#phases[@]})); then
    echo "test.sh: time of each phase"
    printf '  %s\n' "${phases[@]}"
  fi
  if compgen -G "build/test/tests/logs/*.log" >/dev/null; then
    echo "test.sh: the ten slowest tests"
    sed -nE 's/^\[       OK \] ([^ ]+) \(([0-9]+) ms\)$/\2 \1/p' build/test/tests/logs/*.log |
      sort -rn | head -n 10 | awk '{ printf "  %7.1f s  %s\n", $1 / 1000, $2 }'
  fi
  exit "$status"
}
fuzz_builder=""
trap report EXIT

scripts/deps.sh
phase_done deps
# The code keeps to .clang-format: a file out of style fails the run, named.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
fi
# The simulation's includes that run back up its folders' order may only go down.
if ! sim_includes=$(python3 scripts/sim_includes.py --max 373); then
  echo "$sim_includes"
  echo "test.sh: more includes run back up the simulation's folders than the 373 allowed (scripts/sim_includes.py)"
  exit 1
fi
phase_done format
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=None -DSARVEK_SANITIZE=ON -DSARVEK_WERROR=ON \
  -DSARVEK_BENCH=ON >/dev/null
phase_done configure
# The fuzz targets are built (with clang, in a tree of their own) beside the test build
# and the tests, at the lowest priority: that build takes the time they leave the cores
# (a step waiting on another, data made by one tool at a time, a test waiting on its
# clock or its peer, the last shards running alone), and what is left of it is done
# before the targets run.
if command -v clang++ >/dev/null; then
  mkdir -p build/fuzz
  CMAKE_BUILD_PARALLEL_LEVEL="$(nproc)" setsid nice -n 19 tests/fuzz/run.sh --build >build/fuzz/background.log 2>&1 &
  fuzz_builder=$!
fi
cmake --build build/test
phase_done build
rm -f build/test/tests/logs/*.log
(cd build/test && ctest --output-on-failure -j"$(nproc)" "$@")
phase_done tests
if [ -n "$fuzz_builder" ]; then
  builder=$fuzz_builder
  fuzz_builder=""
  wait "$builder" || { cat build/fuzz/background.log; exit 1; }
  phase_done "fuzz build"
  tests/fuzz/run.sh --ci
  phase_done fuzz
fi
