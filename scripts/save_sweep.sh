#!/bin/bash
# A sweep of saved games over the sample mission, run by hand.
#
# For each seed the game is played straight (headless, /M, 50 ms steps), saving every
# EVERY steps up to LAST and again PLAY_ON steps after each of those. Each save is
# then loaded by a fresh program in a fresh copy of the data folder and played
# PLAY_ON steps on, where it saves again and prints its world checksum. A case passes
# when that checksum is the straight game's at the same step (read by loading the
# straight game's save there and closing at once) and both saves are the same bytes.
#
#   scripts/save_sweep.sh                 ten seeds, a save every 1500 steps to 24000
#   SEEDS="7 13" LAST=6000 scripts/save_sweep.sh
#
# Settings (environment): SEEDS (default 1 to 10), EVERY (1500), LAST (24000), FIRST
# (the first save step a case is played on from, default EVERY),
# PLAY_ON (2000), JOBS (runs at once; default the number of cores), BUILD (the
# optimised build folder, default build/run: configured and built when its program
# is missing or older than a source), WORK (where the data folders go, default a new
# folder under /tmp, removed at the end unless KEEP=1 or a case failed).
#
# Prints one line per case, then a summary; ends with status 0 when every case
# passes, 1 otherwise.
set -u
cd "$(dirname "$0")/.." || exit 2
ROOT=$(pwd)
SEEDS=${SEEDS:-"1 2 3 4 5 6 7 8 9 10"}
EVERY=${EVERY:-1500}
LAST=${LAST:-24000}
FIRST=${FIRST:-$EVERY}
PLAY_ON=${PLAY_ON:-2000}
JOBS=${JOBS:-$(nproc)}
BUILD=${BUILD:-$ROOT/build/run}
KEEP=${KEEP:-0}
START=$(date +%s)

if [ ! -x "$BUILD/sarvek" ] || [ -n "$(find "$ROOT" -path "$ROOT/build" -prune -o \
  \( -name '*.cpp' -o -name '*.h' \) -newer "$BUILD/sarvek" -print -quit)" ]; then
  echo "Building the optimised program in $BUILD ..."
  cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSARVEK_TESTS=OFF -DSARVEK_BENCH=OFF \
    >/dev/null || exit 2
  cmake --build "$BUILD" -j "$JOBS" >/dev/null || exit 2
fi
PROGRAM=$BUILD/sarvek
DATA=$BUILD/data
WORK=${WORK:-$(mktemp -d /tmp/save_sweep.XXXXXX)}
mkdir -p "$WORK"
PLAYER=$(ls "$DATA/SAVEGAME" 2>/dev/null | head -n 1)
PLAYER=${PLAYER:-J}
export PROGRAM DATA WORK PLAYER EVERY LAST PLAY_ON

# run FOLDER SEED SAVE ENV... : a headless run of the sample in a fresh copy of the
# data folder, starting on SAVE (a file, "-" for none); its output in FOLDER/out.txt.
run() {
  local folder=$1 seed=$2 save=$3
  shift 3
  rm -rf "$folder"
  cp -r "$DATA" "$folder"
  if [ "$save" != - ]; then
    mkdir -p "$folder/SAVEGAME/$PLAYER"
    cp "$save" "$folder/SAVEGAME/$PLAYER/T.SAV"
    set -- SARVEK_LOAD_GAME=T "$@"
  fi
  (cd "$folder" && env SARVEK_HEADLESS=1 SARVEK_REGISTRY_FILE="$folder/registry.txt" SARVEK_SEED="$seed" \
    SARVEK_FIXED_STEP_MS=50 SARVEK_WORLD_CHECKSUM=1 SARVEK_IDLE_PASSES=0 "$@" "$PROGRAM" /M >out.txt 2>&1)
}
checksum() { sed -n 's/^World checksum : \([0-9A-F]*\).*/\1/p' "$1/out.txt" | head -n 1; }
save_of() { echo "$1/SAVEGAME/$PLAYER/S$2.SAV"; }

# The straight game of a seed, saving at every step a case reads.
straight() {
  local seed=$1 steps="" s
  for ((s = EVERY; s <= LAST; s += EVERY)); do steps="$steps,$s,$((s + PLAY_ON))"; done
  run "$WORK/straight-$seed" "$seed" - SARVEK_SAVE_AT_STEPS="${steps#,}" SARVEK_END_AT_STEP=$((LAST + PLAY_ON))
}

# One case: the straight game's save at a step, loaded and played on; one line.
played_on() {
  local seed=$1 step=$2 end=$(($2 + PLAY_ON))
  local straight="$WORK/straight-$seed" on="$WORK/on-$seed-$step" at="$WORK/at-$seed-$step"
  local line verdict=PASS why=""
  line=$(printf 'seed %3s  saved at %5s  played on to %5s' "$seed" "$step" "$end")
  if [ ! -f "$(save_of "$straight" "$step")" ] || [ ! -f "$(save_of "$straight" "$end")" ]; then
    echo "$line  FAIL  the straight game wrote no save there"
    return
  fi
  run "$on" "$seed" "$(save_of "$straight" "$step")" SARVEK_SAVE_AT_STEPS=$end SARVEK_END_AT_STEP=$end
  run "$at" "$seed" "$(save_of "$straight" "$end")" SARVEK_END_AT_STEP=$end
  local loaded expected
  loaded=$(checksum "$on")
  expected=$(checksum "$at")
  if [ -z "$loaded" ] || [ -z "$expected" ]; then
    verdict=FAIL why="  (a run printed no checksum: $on/out.txt, $at/out.txt)"
  elif [ "$loaded" != "$expected" ]; then
    verdict=FAIL why="  (straight $expected)"
  elif ! cmp -s "$(save_of "$on" "$end")" "$(save_of "$straight" "$end")"; then
    verdict=FAIL why="  (the saves at $end differ)"
  fi
  echo "$line  $verdict  checksum ${loaded:-none}$why"
  if [ "$verdict" = PASS ]; then rm -rf "$on" "$at"; fi
}
export -f run checksum save_of straight played_on

echo "Sweep: seeds $SEEDS, saves every $EVERY steps to $LAST, each played $PLAY_ON steps on; $JOBS runs at once; in $WORK"
printf '%s\n' $SEEDS | xargs -P "$JOBS" -I{} bash -c 'straight {}'
cases=()
for seed in $SEEDS; do
  for ((s = EVERY; s <= LAST; s += EVERY)); do [ "$s" -ge "$FIRST" ] && cases+=("$seed $s"); done
done
results=$(printf '%s\n' "${cases[@]}" | xargs -P "$JOBS" -L 1 bash -c 'played_on "$0" "$1"' | sort -k2,2n -k5,5n)
echo "$results"
total=$(echo "$results" | grep -c .)
passed=$(echo "$results" | grep -c '  PASS  ')
echo "Summary: $passed of $total cases pass, $((total - passed)) fail; $(($(date +%s) - START)) s"
if [ "$passed" -eq "$total" ] && [ "$KEEP" != 1 ]; then rm -rf "$WORK"; fi
[ "$passed" -eq "$total" ]
