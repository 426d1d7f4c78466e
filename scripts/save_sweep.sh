#!/bin/bash
# A sweep of saved games over the sample mission, run by hand.
#
# For each seed the game is played straight (headless, /M, 50 ms steps) to END, saving
# every EVERY steps from FIRST to LAST + PLAY_ON and at END; it prints its world
# checksum at END. Then each of its saves from FIRST to LAST is a case: the save is
# loaded by a fresh program in a fresh data folder, saved again at once and played
# PLAY_ON steps on, where it saves again. A case passes when the save made at once is
# the bytes of the save it loaded and the save PLAY_ON steps on is the bytes of the
# straight game's save at that step. A few saves are played on much longer, to END:
# those of the first LONG_SEEDS seeds at every LONG_EVERY steps; such a case passes when
# its save at END is the straight game's and its world checksum there is too.
#
#   scripts/save_sweep.sh                      ten seeds, a save every 100 steps to 30000
#   JOBS=3 SEEDS="7 13" LAST=6000 scripts/save_sweep.sh
#   SEEDS=17 FIRST=17000 LAST=18000 EVERY=50 scripts/save_sweep.sh
#
# Settings (environment): SEEDS (default 1 to 10), EVERY (100), FIRST (the first save,
# default EVERY), LAST (the last save loaded, default 30000: past the turn of the first
# year at step 28800), PLAY_ON (300), END (the end of the straight game and of the long
# cases, default LAST + PLAY_ON), LONG_SEEDS (3), LONG_EVERY (6000), JOBS (runs at once;
# default the number of cores), BUILD (the optimised build folder, default build/run:
# configured and built when its program is missing or older than a source), WORK
# (where the data folders go, default a new folder under /tmp, removed at the end unless
# KEEP=1 or a case failed), RUN_ENV (more VAR=value settings given to every run; @SEED@
# in them stands for the run's seed, as in RUN_ENV="SARVEK_PLAYER_SEED=@SEED@").
#
# A case whose save step the straight game never reached (its mission was won or lost
# before) has nothing to load: its line says BEYOND and it is counted apart. When the
# straight game's mission ended between a case's two steps, the loaded game must end
# it too, the same way and with the same world checksum; either game going on while
# the other ended fails.
#
# Prints a line for each seed and for each case that fails, then a summary; every
# case's line is in WORK/results.txt. A failing case keeps its folder, with the saves
# that differ (../shared/tools/savetree.py lists where, chunk by chunk). Ends with
# status 0 when every case passes, 1 otherwise.
set -u
cd "$(dirname "$0")/.." || exit 2
ROOT=$(pwd)
SEEDS=${SEEDS:-"1 2 3 4 5 6 7 8 9 10"}
EVERY=${EVERY:-100}
FIRST=${FIRST:-$EVERY}
LAST=${LAST:-30000}
PLAY_ON=${PLAY_ON:-300}
END=${END:-$((LAST + PLAY_ON))}
LONG_SEEDS=${LONG_SEEDS:-3}
LONG_EVERY=${LONG_EVERY:-6000}
JOBS=${JOBS:-$(nproc)}
BUILD=${BUILD:-$ROOT/build/run}
KEEP=${KEEP:-0}
RUN_ENV=${RUN_ENV:-}
START=$(date +%s)
if [ "$END" -lt $((LAST + PLAY_ON)) ]; then
  echo "END ($END) must be at least LAST + PLAY_ON ($((LAST + PLAY_ON)))" >&2
  exit 2
fi

if [ ! -x "$BUILD/sarvek" ] || [ -n "$(find "$ROOT" -path "$ROOT/build" -prune -o \
  \( -name '*.cpp' -o -name '*.h' \) -newer "$BUILD/sarvek" -print -quit)" ]; then
  echo "Building the optimised program in $BUILD ..."
  cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSARVEK_TESTS=OFF -DSARVEK_BENCH=OFF \
    >/dev/null || exit 2
  cmake --build "$BUILD" -j "$JOBS" >/dev/null || exit 2
fi
WORK=${WORK:-$(mktemp -d /tmp/save_sweep.XXXXXX)}
mkdir -p "$WORK"
# Every run uses a copy of the program taken now, as of the data: a build of BUILD while
# the sweep runs would otherwise load the straight games' saves into another program.
PROGRAM=$WORK/sarvek
cp "$BUILD/sarvek" "$PROGRAM" || exit 2
# One copy of the data folder; each run gets hard links to it, with its own copies of
# the folders a run writes in.
DATA=$WORK/data
rm -rf "$DATA"
cp -r "$BUILD/data" "$DATA" || exit 2
touch "$WORK/data.stamp"
WRITTEN="INI NIVEAUX TXT SAVEGAME"
PLAYER=$(ls "$DATA/SAVEGAME" 2>/dev/null | head -n 1)
PLAYER=${PLAYER:-J}
export PROGRAM DATA WORK PLAYER WRITTEN EVERY FIRST LAST PLAY_ON END RUN_ENV

# run FOLDER SEED SAVE ENV... : a headless run of the sample in a fresh data folder,
# starting on SAVE (a file, "-" for none); its output in FOLDER/out.txt.
run() {
  local folder=$1 seed=$2 save=$3 d
  shift 3
  rm -rf "$folder"
  cp -al "$DATA" "$folder" || return
  for d in $WRITTEN; do
    rm -rf "${folder:?}/$d"
    if [ -e "$DATA/$d" ]; then cp -r "$DATA/$d" "$folder/$d"; fi
  done
  if [ "$save" != - ]; then
    mkdir -p "$folder/SAVEGAME/$PLAYER"
    cp "$save" "$folder/SAVEGAME/$PLAYER/T.SAV"
    set -- SARVEK_LOAD_GAME=T "$@"
  fi
  # shellcheck disable=SC2086
  (cd "$folder" && env SARVEK_HEADLESS=1 SARVEK_REGISTRY_FILE="$folder/registry.txt" SARVEK_SEED="$seed" \
    SARVEK_FIXED_STEP_MS=50 SARVEK_WORLD_CHECKSUM=1 SARVEK_IDLE_PASSES=0 ${RUN_ENV//@SEED@/$seed} "$@" "$PROGRAM" /M \
    >out.txt 2>&1)
}
# The world checksum at the run's end: a mission tells one each time it closes, and a
# played game's loads from the in-game menu close it too; the last is the end's.
checksum() { sed -n 's/^World checksum : \([0-9A-F]*\).*/\1/p' "$1/out.txt" | tail -n 1; }
save_of() { echo "$1/SAVEGAME/$PLAYER/S$2.SAV"; }
# How a run's mission ended ("won" or "lost"), empty when it did not end.
ended() { sed -n 's/^End of the mission : \(won\|lost\)$/\1/p' "$1/out.txt" 2>/dev/null | tail -n 1; }
# Where two saves first differ, past the sizes of the chunks around it: the ids of the
# chunks that hold that byte, outermost first, and its place in the innermost one.
first_difference() {
  python3 - "$1" "$2" <<'PY'
import struct, sys
a, b = (open(f, "rb").read() for f in sys.argv[1:3])
def chunks(d, start, end, path, out):
    p = start
    while p + 8 <= end:
        if d[p:p + 2] == b"CK" and p + 8 + struct.unpack_from("<I", d, p + 4)[0] <= end:
            size = struct.unpack_from("<I", d, p + 4)[0]
            here = path + ["%04X" % struct.unpack_from("<H", d, p + 2)[0]]
            out.append((p, p + 8 + size, here))
            chunks(d, p + 8, p + 8 + size, here, out)
            p += 8 + size
        else:
            p += 1
found = []
chunks(a, 16, len(a), [], found)
sizes = {p + i for p, _, _ in found for i in range(4, 8)}
at = next((i for i in range(min(len(a), len(b))) if a[i] != b[i] and i not in sizes), min(len(a), len(b)))
inside = [c for c in found if c[0] + 8 <= at < c[1]]
where = max(inside, key=lambda c: c[0]) if inside else None
print("chunk %s, byte %d of its body" % ("/".join(where[2]), at - where[0] - 8) if where else "byte %d" % at)
PY
}

# The straight game of a seed, saving at every step a case reads.
straight() {
  local seed=$1 steps s
  steps=$(for ((s = FIRST; s <= LAST; s += EVERY)); do echo "$s"; echo $((s + PLAY_ON)); done | sort -nu | paste -sd,)
  run "$WORK/straight-$seed" "$seed" - SARVEK_SAVE_AT_STEPS="$steps,$END" SARVEK_END_AT_STEP="$END"
}

# One case: the straight game's save at a step, loaded, saved at once and played on to
# an end step; one line.
played_on() {
  local seed=$1 step=$2 end=$3
  local straight="$WORK/straight-$seed" on="$WORK/on-$seed-$step-$end"
  local line verdict=PASS why="" loaded expected
  line=$(printf 'seed %3s  saved at %5s  played on to %5s' "$seed" "$step" "$end")
  if [ ! -f "$(save_of "$straight" "$step")" ]; then
    # A mission that ended before the step (won or lost) left nothing to load there.
    if [ -n "$(ended "$straight")" ]; then
      echo "$line  BEYOND  the straight game's end: its mission was $(ended "$straight") before $step"
    else
      echo "$line  FAIL  the straight game wrote no save there: $straight/out.txt"
    fi
    return
  fi
  run "$on" "$seed" "$(save_of "$straight" "$step")" SARVEK_SAVE_AT_STEPS="$step,$end" SARVEK_END_AT_STEP="$end"
  loaded=$(checksum "$on")
  if [ ! -f "$(save_of "$on" "$step")" ]; then
    verdict=FAIL why="  (the loaded game did not save again at once: $on/out.txt)"
  elif ! cmp -s "$(save_of "$on" "$step")" "$(save_of "$straight" "$step")"; then
    verdict=FAIL why="  (saved again at once, it differs at $(first_difference "$(save_of "$on" "$step")" \
      "$(save_of "$straight" "$step")"))"
  elif [ ! -f "$(save_of "$straight" "$end")" ]; then
    # The straight game ended between the two steps: the loaded one must end there too,
    # the same way and with the same world.
    if [ -z "$(ended "$straight")" ]; then
      verdict=FAIL why="  (the straight game wrote no save at $end: $straight/out.txt)"
    elif [ -f "$(save_of "$on" "$end")" ]; then
      verdict=FAIL why="  (the straight game's mission was $(ended "$straight") before $end, the loaded game went on)"
    elif [ "$(ended "$on")" != "$(ended "$straight")" ] || [ "$loaded" != "$(checksum "$straight")" ]; then
      verdict=FAIL why="  (the straight game's mission was $(ended "$straight") before $end with checksum"
      why="$why $(checksum "$straight"), the loaded game's ended: ${loaded:-none} $(ended "$on"))"
    else
      why="  (both missions were $(ended "$on") before $end)"
    fi
  elif [ -n "$(ended "$on")" ] && [ ! -f "$(save_of "$on" "$end")" ]; then
    verdict=FAIL why="  (the loaded game's mission was $(ended "$on") before $end, the straight game went on)"
  elif [ ! -f "$(save_of "$on" "$end")" ] || [ -z "$loaded" ]; then
    verdict=FAIL why="  (the loaded game did not play on: $on/out.txt)"
  elif ! cmp -s "$(save_of "$on" "$end")" "$(save_of "$straight" "$end")"; then
    verdict=FAIL why="  (the saves at $end differ from $(first_difference "$(save_of "$on" "$end")" \
      "$(save_of "$straight" "$end")"))"
  elif [ "$end" = "$END" ] && [ "$loaded" != "$(checksum "$straight")" ]; then
    verdict=FAIL why="  (straight checksum $(checksum "$straight"))"
  fi
  echo "$line  $verdict  checksum $loaded$why"
  if [ "$verdict" = PASS ]; then rm -rf "$on"; fi
}
export -f run checksum save_of ended first_difference straight played_on

echo "Sweep: seeds $SEEDS; saves every $EVERY steps from $FIRST to $LAST, each played $PLAY_ON steps on;" \
  "long cases to $END for the first $LONG_SEEDS seeds every $LONG_EVERY steps; $JOBS runs at once; in $WORK"
printf '%s\n' $SEEDS | xargs -P "$JOBS" -I{} bash -c 'straight {}'
cases=()
n=0
for seed in $SEEDS; do
  for ((s = FIRST; s <= LAST; s += EVERY)); do cases+=("$seed $s $((s + PLAY_ON))"); done
  if [ "$n" -lt "$LONG_SEEDS" ]; then
    for ((s = LONG_EVERY; s + PLAY_ON < END; s += LONG_EVERY)); do
      if [ $(((s - FIRST) % EVERY)) -eq 0 ] && [ "$s" -ge "$FIRST" ] && [ "$s" -le "$LAST" ]; then
        cases+=("$seed $s $END")
      fi
    done
  fi
  n=$((n + 1))
done
printf '%s\n' "${cases[@]}" | xargs -P "$JOBS" -L 1 bash -c 'played_on "$0" "$1" "$2"' |
  sort -k2,2n -k5,5n -k9,9n >"$WORK/results.txt"
for seed in $SEEDS; do
  mine=$(grep -E "^seed +$seed  " "$WORK/results.txt")
  echo "seed $seed: $(echo "$mine" | grep -c '  PASS  ') of $(echo "$mine" | grep -c .) cases pass," \
    "$(echo "$mine" | grep -c '  BEYOND  ') beyond the straight game's end;" \
    "checksum at $END: $(checksum "$WORK/straight-$seed")"
done
grep -v '  PASS  \|  BEYOND  ' "$WORK/results.txt"
beyond=$(grep -c '  BEYOND  ' "$WORK/results.txt")
total=$(($(grep -c . "$WORK/results.txt") - beyond))
passed=$(grep -c '  PASS  ' "$WORK/results.txt")
if [ -n "$(find "$DATA" -newer "$WORK/data.stamp" -type f -print -quit)" ]; then
  echo "A run wrote in the shared data folder: $(find "$DATA" -newer "$WORK/data.stamp" -type f | head -n 3)"
  passed=-1
fi
echo "Summary: $passed of $total cases pass, $((total - passed)) fail, $beyond beyond the straight game's end;" \
  "$(($(date +%s) - START)) s"
if [ "$passed" -eq "$total" ] && [ "$KEEP" != 1 ]; then rm -rf "$WORK"; fi
[ "$passed" -eq "$total" ]
