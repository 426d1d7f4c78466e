#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a few seconds from a small
# seed corpus. Usage: tests/fuzz/run.sh [seconds per target]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$root/build/fuzz"
seconds="${1:-10}"
CC=clang CXX=clang++ cmake -S "$root/tests/fuzz" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$build" --target fuzz_ini fuzz_packed >"$build/build.log" 2>&1 || { tail -n 30 "$build/build.log"; exit 1; }
# Seeds: the shipped ZEDI.INI, and a packed save holding a small chunked file.
mkdir -p "$build/corpus/fuzz_ini" "$build/corpus/fuzz_packed"
cp "$root/data/INI/ZEDI.INI" "$build/corpus/fuzz_ini/"
{
  printf 'PACKED'; head -c 10 /dev/zero; printf 'V1.0'; head -c 12 /dev/zero
  printf '\x1e\0\0\0\x18\0\0\0'; head -c 84 /dev/zero
  printf '\x78\xda\x73\xf6\x08\xf5\xf3\x76\x75\x61\x10\x60\x60\x60\x70\x0f\xf2\x0f\x0d\x60'
  printf '\x60\x02\xb2\x12\x93\x00\x3b\xec\x04\x65'
} >"$build/corpus/fuzz_packed/save.sav"
for target in fuzz_ini fuzz_packed; do
  mkdir -p "$build/work/$target"
  log="$build/$target.log"
  if ! "$build/$target" -max_total_time="$seconds" -max_len=4096 -rss_limit_mb=1024 \
      -artifact_prefix="$build/" "$build/work/$target" "$build/corpus/$target" >"$log" 2>&1; then
    tail -n 40 "$log"
    echo "fuzz: $target found a fault (input saved in $build/)" >&2
    exit 1
  fi
  echo "fuzz: $target $(grep -Eo 'Done [0-9]+ runs' "$log" | tail -1), nothing found"
done
