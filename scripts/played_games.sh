#!/bin/bash
# Played games under the state check, run by hand.
#
# For each seed, the seeded player (SARVEK_PLAYER_SEED) plays headless games on 50 ms
# steps with the world's kept state checked after every step (SARVEK_STATE_CHECK=1, or
# every CHECK steps):
# the one-player sample mission (/M), a skirmish on each skirmish map, and a network
# game of two machines on loopback whose transport loses, doubles and reorders
# messages, each machine with a player of its own. A case passes when every program
# ends with status 0 at its last step, no state check line and no sanitizer report
# was printed, and, in a network game, both machines traced the same state at every
# step they both traced.
#
#   scripts/played_games.sh                      seeds 1 to 20, 24000 steps, every kind
#   SEEDS="3 4" STEPS=6000 KINDS="solo net" scripts/played_games.sh
#   BUILD=build/test scripts/played_games.sh     the sanitized program
#
# Settings (environment): SEEDS (default 1 to 20), STEPS (24000), KINDS (any of solo,
# skirmish, net; default all three), MAPS (the skirmish maps, default "DUEL TRIO:4,3"),
# LOSS (the network faults, default loss=0.25,duplicate=0.1,reorder=0.1), WAIT_SCALE (the
# network waits and countdowns divided by it, SARVEK_NET_WAIT_SCALE; default 1, the
# game's own), LATE_WINDOW (the steps before a resynchronisation in which the machines
# may differ, default 100), JOBS (games at once, default half the cores; a network game
# counts two), BUILD (default build/run: the optimised program, configured and built
# when missing or older than a source), WORK (where the data folders go, default a new
# folder under /tmp, removed at the end unless KEEP=1 or a case failed), CHECK (the
# steps between two state checks, default 1: every step), NET_UNITS (the network
# level's set of start units, SARVEK_NET_UNITS; default 2, the sample level's long
# game's army), NET_MODULES (its optional modules, SARVEK_NET_MODULES; default 1, the
# reinforcement branches: with them the long game's army holds the branches on its
# start point and gets back the bands it loses).
#
# Prints one line per case with the world checksum at its close and its wall time, then
# the player's counts of every order kind, view and panel summed over the games (each
# game's last "Seeded player :" line), and a summary; ends with status 0 when every case
# passes, 1 otherwise. A network game in which a machine dropped the other for its
# silence is compared up to the drop, and its line says so.
set -u
cd "$(dirname "$0")/.." || exit 2
ROOT=$(pwd)
SEEDS=${SEEDS:-$(seq 1 20)}
STEPS=${STEPS:-24000}
KINDS=${KINDS:-"solo skirmish net"}
MAPS=${MAPS:-"DUEL TRIO:4,3"}
LOSS=${LOSS:-"loss=0.25,duplicate=0.1,reorder=0.1"}
# The game's own countdown: a player is dropped after 40 s of checkpoint waits in all,
# counted in whole seconds of one wait. Divided, a countdown second comes as short as the
# retransmission delay (200 ms, not divided), so that a report lost once or twice under
# the faults above costs a second of the countdown, and a long game on a loaded machine
# runs one out: the dropping machine's message is then lost too, and the machines part.
WAIT_SCALE=${WAIT_SCALE:-1}
LATE_WINDOW=${LATE_WINDOW:-100}
JOBS=${JOBS:-$(($(nproc) / 2 > 0 ? $(nproc) / 2 : 1))}
BUILD=${BUILD:-$ROOT/build/run}
KEEP=${KEEP:-0}
CHECK=${CHECK:-1}
NET_UNITS=${NET_UNITS:-${SARVEK_NET_UNITS:-2}}
NET_MODULES=${NET_MODULES:-${SARVEK_NET_MODULES:-1}}
START=$(date +%s)

if [ "$BUILD" = "$ROOT/build/run" ] && { [ ! -x "$BUILD/sarvek" ] || [ -n "$(find "$ROOT" -path "$ROOT/build" -prune -o \
  \( -name '*.cpp' -o -name '*.h' \) -newer "$BUILD/sarvek" -print -quit)" ]; }; then
  echo "Building the optimised program in $BUILD ..."
  cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSARVEK_TESTS=OFF -DSARVEK_BENCH=OFF \
    >/dev/null || exit 2
  cmake --build "$BUILD" -j "$JOBS" >/dev/null || exit 2
fi
PROGRAM=$(cd "$BUILD" && pwd)/sarvek
DATA=$(cd "$BUILD" && pwd)/data
WORK=${WORK:-$(mktemp -d /tmp/played_games.XXXXXX)}
mkdir -p "$WORK"
export PROGRAM DATA WORK STEPS LOSS WAIT_SCALE LATE_WINDOW CHECK NET_UNITS NET_MODULES

# One case: "solo SEED", "skirmish SEED MAP" or "net SEED". Prints its line; the
# outputs stay in WORK/<case>/.
play() {
  local kind=$1 seed=$2 map=${3:-}
  local name="$kind-$seed${map:+-${map%%:*}}" began=$SECONDS
  local dir="$WORK/$name"
  rm -rf "$dir"
  mkdir -p "$dir"
  local common=(SARVEK_HEADLESS=1 SARVEK_FIXED_STEP_MS=50 SARVEK_IDLE_PASSES=0 SARVEK_END_AT_STEP="$STEPS"
    SARVEK_STATE_CHECK="$CHECK" SARVEK_WORLD_CHECKSUM=1)
  local limit=$((600 + STEPS / 5))
  local outs=() status=0
  if [ "$kind" = net ]; then
    local port=$((30000 + (seed * 7 + $$) % 20000))
    for m in 0 1; do cp -r "$DATA" "$dir/m$m"; done
    (cd "$dir/m0" && exec env "${common[@]}" SARVEK_NET_NAME=P0 SARVEK_NET_PORT=$port SARVEK_NET_WAIT_SCALE="$WAIT_SCALE" \
      SARVEK_NET_UNITS="$NET_UNITS" SARVEK_NET_MODULES="$NET_MODULES" \
      SARVEK_NET_FAULTS="$LOSS,seed=$seed" SARVEK_PLAYER_SEED="$seed" SARVEK_NET_HOST=TEST:2 \
      "$PROGRAM" >out.txt 2>&1) &
    local pids=($!)
    sleep 2
    (cd "$dir/m1" && exec env "${common[@]}" SARVEK_NET_NAME=P1 SARVEK_NET_PORT=$port SARVEK_NET_WAIT_SCALE="$WAIT_SCALE" \
      SARVEK_NET_UNITS="$NET_UNITS" SARVEK_NET_MODULES="$NET_MODULES" \
      SARVEK_NET_FAULTS="$LOSS,seed=$((seed + 1000))" SARVEK_PLAYER_SEED=$((seed + 1000)) \
      SARVEK_NET_JOIN=127.0.0.1:$port "$PROGRAM" >out.txt 2>&1) &
    pids+=($!)
    outs=("$dir/m0/out.txt" "$dir/m1/out.txt")
    # A game the players end before the last step (a camp won or lost) leaves both
    # machines in the menus: they are closed 30 s after the first end page, and so is a
    # game that runs past the time limit.
    local start=$SECONDS ended=0
    while kill -0 "${pids[@]}" 2>/dev/null; do
      sleep 3
      grep -q "^End of the network game" "${outs[@]}" 2>/dev/null && ended=$((ended + 3))
      if [ $ended -ge 30 ] || [ $((SECONDS - start)) -gt "$limit" ]; then
        kill "${pids[@]}" 2>/dev/null
        [ $ended -ge 30 ] || status=124
      fi
    done
    for pid in "${pids[@]}"; do
      wait "$pid"
      local code=$?
      [ $ended -ge 30 ] || [ $code = 0 ] || status=$code
    done
  else
    cp -r "$DATA" "$dir/m0"
    local extra=()
    [ "$kind" = skirmish ] && extra=(SARVEK_SKIRMISH="$map")
    (cd "$dir/m0" && env "${common[@]}" SARVEK_SEED="$seed" SARVEK_PLAYER_SEED="$seed" "${extra[@]}" \
      timeout "$limit" "$PROGRAM" /M >out.txt 2>&1)
    status=$?
    outs=("$dir/m0/out.txt")
  fi
  local why=""
  [ "$status" = 0 ] || why="status $status"
  local check
  check=$(grep -h -m1 "State check :" "${outs[@]}")
  [ -n "$check" ] && why="$check"
  grep -q -h "ERROR: AddressSanitizer\|runtime error:\|ERROR: LeakSanitizer" "${outs[@]}" && why="a sanitizer report"
  grep -q -h "^Exception\|Fatal error" "${outs[@]}" && [ -z "$why" ] && why="$(grep -h -m1 '^Exception' "${outs[@]}")"
  if [ "$kind" = net ] && [ -z "$why" ]; then
    # A resynchronisation restarts every machine from the host's state: the steps are
    # compared within each stretch between restarts ("ResynchRestart debut"), the n-th
    # of one machine with the n-th of the other, the later hash of a step traced twice
    # in a stretch counting. A restart is asked for when an order reached a machine
    # after its turn (under loss, a message resent too late for the steps the machines
    # run headless): the machines then differ from that turn to the restart, and a
    # difference in the last LATE_WINDOW steps before a restart is noted, not failed.
    # A machine that dropped the other for its silence plays on alone from the next
    # step: the two games part there, and only the steps before it are compared.
    local dropped
    dropped=$(for out in "${outs[@]}"; do
      awk '/^Network state/ { s = $3 } /has left the game: no answer, dropped/ { print s + 0; exit }' "$out"
    done | sort -n | head -n 1)
    local ends diffs differ before
    ends=$(awk '/^ResynchRestart debut/ { n++ } /^Network state/ { e[n + 0] = $3 + 0 }
                END { for (k in e) if (k < n) print k, e[k] }' "${outs[0]}")
    diffs=$(join <(awk '/^ResynchRestart debut/ { n++ } /^Network state/ { h[n + 0 ":" $3] = $5 }
                         END { for (k in h) print k, h[k] }' "${outs[0]}" | sort) \
      <(awk '/^ResynchRestart debut/ { n++ } /^Network state/ { h[n + 0 ":" $3] = $5 }
             END { for (k in h) print k, h[k] }' "${outs[1]}" | sort) |
      awk -v last="${dropped:-}" -v ends="$ends" -v window="$LATE_WINDOW" '
        BEGIN { n = split(ends, a, "\n"); for (i = 1; i <= n; i++) { split(a[i], b, " "); e[b[1]] = b[2] } }
        $2 != $3 { split($1, k, ":"); if (last != "" && k[2] > last) next
                   print ((k[1] in e) && e[k[1]] - k[2] < window ? "before " e[k[1]] : "differ"), k[2] }' |
      sort -k2,2n)
    differ=$(awk '$1 == "differ" { print $2; exit }' <<<"$diffs")
    before=$(awk '$1 == "before"' <<<"$diffs" | sort -k2,2n -k3,3n |
      awk '!seen[$2]++ { printf "%s%s to the restart after step %s", sep, $3, $2; sep = ", " }')
    [ -n "$differ" ] && why="the machines' states differ at step $differ"
  fi
  for out in "${outs[@]}"; do grep "^Seeded player :" "$out" | tail -n 1 >>"$dir/counts"; done
  if [ -z "$why" ]; then
    local note=""
    if [ "$kind" = net ]; then
      note=", $(grep -h "^Network state" "${outs[0]}" | tail -n 1 | cut -d' ' -f3) steps"
      note+=", $(grep -c "^Resynchro tout bien" "${outs[0]}") resynchronisations"
      [ -n "$dropped" ] && note+=", a machine dropped the other after step $dropped (compared up to it)"
      [ -n "$before" ] && note+=", states differed before a resynchronisation: from step $before"
      local page
      page=$(grep -h -m1 "^End of the network game" "${outs[@]}" | cut -d: -f2 | paste -sd, -)
      [ -n "$page" ] && note+=", ended by${page}"
    fi
    # A played game prints a checksum at each close of the mission, each load from the
    # in-game menu included: the game's own is the last one.
    echo "ok   $name ($(grep -h -o 'World checksum : [0-9A-F]*' "${outs[0]}" | tail -n 1 | cut -d' ' -f4)$note) in $((SECONDS - began)) s"
  else
    echo "FAIL $name: $why (in $((SECONDS - began)) s)"
  fi
}
export -f play

cases=()
for seed in $SEEDS; do
  for kind in $KINDS; do
    case $kind in
      solo | net) cases+=("$kind $seed") ;;
      skirmish) for map in $MAPS; do cases+=("skirmish $seed $map"); done ;;
    esac
  done
done
printf '%s\n' "${cases[@]}" | xargs -P "$JOBS" -I{} bash -c 'play {}' | tee "$WORK/results"

echo
echo "The player's counts over the games:"
cat "$WORK"/*/counts 2>/dev/null | sed 's/^Seeded player : //' | tr ',' '\n' | sed 's/^ *//' |
  awk 'NF { n = $NF; $NF = ""; sub(/ $/, ""); total[$0] += n; games[$0]++ }
       END { for (k in total) printf "  %-40s %8d  (%d games)\n", k, total[k], games[k] }' | sort
passed=$(grep -c "^ok" "$WORK/results")
failed=$(grep -c "^FAIL" "$WORK/results")
echo "Summary: $passed passed, $failed failed, $STEPS steps each, in $(($(date +%s) - START)) s"
if [ "$failed" = 0 ] && [ "$KEEP" != 1 ]; then rm -rf "$WORK"; else echo "Outputs kept in $WORK"; fi
[ "$failed" = 0 ]
