#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs every target (or the ones named) from
# its seeds, as many at once as there are cores:
#   tests/fuzz/run.sh SECONDS [NAME...]   fuzzes each target for SECONDS; what it finds
#                                         stays in build/fuzz/corpus/<name>/
#   tests/fuzz/run.sh --ci [NAME...]      runs each target deterministically: a fixed
#                                         seed and a fixed number of runs over the
#                                         committed seeds, keeping nothing it makes
#   tests/fuzz/run.sh --build             builds the targets and runs none (./test.sh
#                                         builds them beside its own build and tests)
# A target's seeds: the files in tests/fuzz/seeds/<name>/ and the sample files listed
# in tests/fuzz/seeds/<name>.data (paths relative to the built data folder; a line
# "N PATH" puts a byte of value N before the file). The
# sample data is the test build's (build/test/data, brought up to date first) when
# that build exists, else it is made in build/fuzz.
# SARVEK_FUZZ_RUNS changes the number of runs of --ci (default 1000); SARVEK_FUZZ_CAP
# the seconds after which a --ci run of one target stops, reported (default 6);
# SARVEK_FUZZ_JOBS the number of targets run at once (default: twice the cores).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="$root/build/fuzz"

usage() {
  echo "usage: tests/fuzz/run.sh SECONDS [NAME...] | tests/fuzz/run.sh --ci [NAME...] | tests/fuzz/run.sh --build" >&2
  exit 2
}
[ $# -ge 1 ] || usage
mode="$1"
shift
if [ "$mode" != "--ci" ] && [ "$mode" != "--build" ] && ! [[ "$mode" =~ ^[1-9][0-9]*$ ]]; then usage; fi
if [ "$mode" = "--build" ] && [ $# -gt 0 ]; then usage; fi

mkdir -p "$build"
data_option=()
if [ -f "$root/build/test/build.ninja" ]; then
  # Building the targets needs only the folder's name: --build runs while the test
  # build may still be making the data.
  if [ "$mode" != "--build" ]; then
    cmake --build "$root/build/test" --target gamedata >"$build/data.log" 2>&1 || { tail -n 30 "$build/data.log"; exit 1; }
  fi
  data_option=(-DSARVEK_FUZZ_DATA="$root/build/test/data")
else
  data_option=(-DSARVEK_FUZZ_DATA=)
fi
CC=clang CXX=clang++ cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=None "${data_option[@]}" \
  >"$build/configure.log" 2>&1 || { tail -n 30 "$build/configure.log"; exit 1; }
cmake --build "$build" --target fuzz_all >"$build/build.log" 2>&1 || { tail -n 30 "$build/build.log"; exit 1; }
[ "$mode" != "--build" ] || exit 0
data="$(cat "$build/datadir.txt")"

if [ $# -gt 0 ]; then
  names=("$@")
else
  mapfile -t names < <(sed -n 's/^fuzz_//p' "$build/targets.txt")
fi

# The seeds of a target, gathered afresh into a folder of the build.
gather_seeds() {
  local name="$1" into="$2" list path prefix out
  rm -rf "$into"
  mkdir -p "$into"
  if [ -d "$here/seeds/$name" ]; then cp "$here/seeds/$name"/* "$into/"; fi
  list="$here/seeds/$name.data"
  if [ -f "$list" ]; then
    while IFS= read -r path || [ -n "$path" ]; do
      path="${path%$'\r'}"
      [ -n "$path" ] || continue
      # "N PATH": the file after one byte of value N (a target choosing its reader).
      prefix=""
      if [[ "$path" =~ ^([0-9]+)\ (.+)$ ]]; then
        prefix="${BASH_REMATCH[1]}"
        path="${BASH_REMATCH[2]}"
      fi
      if [ ! -f "$data/$path" ]; then
        echo "fuzz: $name: tests/fuzz/seeds/$name.data lists $path, which the sample data does not have" >&2
        return 1
      fi
      out="$into/data_${prefix}_$(echo "$path" | tr '/' '_')"
      if [ -n "$prefix" ]; then
        printf "\\x$(printf %02x "$prefix")" >"$out"
        cat "$data/$path" >>"$out"
      else
        cp "$data/$path" "$out"
      fi
    done <"$list"
  fi
  if [ -z "$(ls -A "$into")" ]; then
    echo "fuzz: $name has no seeds in tests/fuzz/seeds/ (a folder $name/ or a list $name.data)" >&2
    return 1
  fi
}

# What every run shares: a fault is an input over 30 s, an allocation over 512 MB or
# a process over 2 GB, besides crashes, leaks and sanitizer reports. What the game
# prints (boxes, log lines) is left out of the log; a report is not.
limits=(-timeout=30 -malloc_limit_mb=512 -rss_limit_mb=2048 -close_fd_mask=3)
runs="${SARVEK_FUZZ_RUNS:-1000}"
cap="${SARVEK_FUZZ_CAP:-6}"

# Runs one target; its outcome goes to build/fuzz/<name>.status (0 nothing found).
run_target() {
  local name="$1" program="$build/fuzz_$1" seeds="$build/seeds/$1" log="$build/$1.log" args start done_runs place
  echo 1 >"$build/$name.status"
  if [ ! -x "$program" ]; then
    echo "fuzz: no target fuzz_$name" >&2
    return
  fi
  gather_seeds "$name" "$seeds" || return
  mkdir -p "$build/artifacts"
  if [ "$mode" = "--ci" ]; then
    # New inputs land in the first folder given: a copy of the seeds, made again at
    # every run, so that each run starts from the committed seeds alone.
    args=(-seed=1 -runs="$runs" -max_total_time="$cap" "$seeds")
  else
    mkdir -p "$build/corpus/$name"
    args=(-max_total_time="$mode" "$build/corpus/$name" "$seeds")
  fi
  start=$SECONDS
  if "$program" "${limits[@]}" -artifact_prefix="$build/artifacts/$name-" "${args[@]}" >"$log" 2>&1; then
    done_runs="$(grep -Eo 'Done [0-9]+ runs' "$log" | tail -1 | grep -Eo '[0-9]+' || echo 0)"
    local speed
    speed="$(grep -Eo 'exec/s: [0-9]+' "$log" | tail -1 | grep -Eo '[0-9]+' || echo '?')"
    if [ "$mode" = "--ci" ] && [ "$done_runs" -lt "$runs" ]; then
      echo "fuzz: $name: stopped at the ${cap} s cap after $done_runs of $runs runs ($speed exec/s), nothing found"
    else
      echo "fuzz: $name: $done_runs runs, $speed exec/s, nothing found ($((SECONDS - start)) s)"
    fi
    echo 0 >"$build/$name.status"
  else
    {
      tail -n 60 "$log"
      echo "fuzz: $name found a fault; the input is in $build/artifacts/ (run: $program INPUT); the log is $log"
    } >&2
  fi
}

# Twice the cores: a target's start (its data, its mission) waits on files as much as it
# computes, so two per core finish sooner.
jobs="${SARVEK_FUZZ_JOBS:-$((2 * $(nproc)))}"
for name in "${names[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  run_target "$name" &
done
wait
failed=0
for name in "${names[@]}"; do
  [ "$(cat "$build/$name.status" 2>/dev/null || echo 1)" = 0 ] || failed=1
done
exit "$failed"
