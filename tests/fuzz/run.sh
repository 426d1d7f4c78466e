#!/usr/bin/env bash
# Builds the fuzz targets with clang, with the sample data their seeds come from, and
# runs every target (or the ones named) from its seeds:
#   tests/fuzz/run.sh SECONDS [NAME...]   fuzzes each target for SECONDS; what it finds
#                                         stays in build/fuzz/corpus/<name>/
#   tests/fuzz/run.sh --ci [NAME...]      runs each target deterministically: a fixed
#                                         seed and a fixed number of runs over the
#                                         committed seeds, keeping nothing it makes
# A target's seeds: the files in tests/fuzz/seeds/<name>/ and the sample files listed
# in tests/fuzz/seeds/<name>.data (paths relative to the built data folder).
# SARVEK_FUZZ_RUNS changes the number of runs of --ci (default 2000).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="$root/build/fuzz"

usage() {
  echo "usage: tests/fuzz/run.sh SECONDS [NAME...] | tests/fuzz/run.sh --ci [NAME...]" >&2
  exit 2
}
[ $# -ge 1 ] || usage
mode="$1"
shift
if [ "$mode" != "--ci" ] && ! [[ "$mode" =~ ^[1-9][0-9]*$ ]]; then usage; fi

mkdir -p "$build"
CC=clang CXX=clang++ cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=None >"$build/configure.log" 2>&1 ||
  { tail -n 30 "$build/configure.log"; exit 1; }
cmake --build "$build" --target fuzz_all >"$build/build.log" 2>&1 || { tail -n 30 "$build/build.log"; exit 1; }

if [ $# -gt 0 ]; then
  names=("$@")
else
  mapfile -t names < <(sed -n 's/^fuzz_//p' "$build/targets.txt")
fi

# The seeds of a target, gathered afresh into a folder of the build.
gather_seeds() {
  local name="$1" into="$2" base list path
  rm -rf "$into"
  mkdir -p "$into"
  for base in "$name"; do
    if [ -d "$here/seeds/$base" ]; then cp "$here/seeds/$base"/* "$into/"; fi
    list="$here/seeds/$base.data"
    [ -f "$list" ] || continue
    while IFS= read -r path || [ -n "$path" ]; do
      path="${path%$'\r'}"
      [ -n "$path" ] || continue
      if [ ! -f "$build/data/$path" ]; then
        echo "fuzz: $name: tests/fuzz/seeds/$base.data lists $path, which the sample data does not have" >&2
        return 1
      fi
      cp "$build/data/$path" "$into/data_$(echo "$path" | tr '/' '_')"
    done <"$list"
  done
  if [ -z "$(ls -A "$into")" ]; then
    echo "fuzz: $name has no seeds in tests/fuzz/seeds/ (a folder $name/ or a list $name.data)" >&2
    return 1
  fi
}

# What every run shares: a fault is an input over 30 s, an allocation over 512 MB or
# a process over 2 GB, besides crashes, leaks and sanitizer reports.
limits=(-timeout=30 -malloc_limit_mb=512 -rss_limit_mb=2048)
failed=0
for name in "${names[@]}"; do
  program="$build/fuzz_$name"
  if [ ! -x "$program" ]; then
    echo "fuzz: no target fuzz_$name" >&2
    failed=1
    continue
  fi
  seeds="$build/seeds/$name"
  gather_seeds "$name" "$seeds" || { failed=1; continue; }
  mkdir -p "$build/artifacts"
  log="$build/$name.log"
  if [ "$mode" = "--ci" ]; then
    # New inputs land in the first folder given: a copy of the seeds, made again at
    # every run, so that each run starts from the committed seeds alone.
    args=(-seed=1 -runs="${SARVEK_FUZZ_RUNS:-2000}" "$seeds")
  else
    corpus="$build/corpus/$name"
    mkdir -p "$corpus"
    args=(-max_total_time="$mode" "$corpus" "$seeds")
  fi
  start=$SECONDS
  if "$program" "${limits[@]}" -artifact_prefix="$build/artifacts/$name-" "${args[@]}" >"$log" 2>&1; then
    echo "fuzz: $name: $(grep -Eo 'Done [0-9]+ runs' "$log" | tail -1 || echo 'done'), nothing found ($((SECONDS - start)) s)"
  else
    tail -n 60 "$log"
    echo "fuzz: $name found a fault; the input is in $build/artifacts/ (run: $program INPUT); the log is $log" >&2
    failed=1
  fi
done
exit "$failed"
