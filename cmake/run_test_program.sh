#!/bin/sh
# Runs one test program (or the shard of it that GTEST_TOTAL_SHARDS and
# GTEST_SHARD_INDEX select) with its whole output kept in a log. When it fails, what
# a reader needs is printed: each failed test with its own output, the test a crash
# or an early exit stopped in (with the sanitizer's report), and the summary.
# A program that ends with status 0 before its summary (a test called exit) fails.
# Usage: run_test_program.sh LOG PROGRAM [ARGUMENT...]
log=$1
shift
"$@" >"$log" 2>&1
status=$?
if [ "$status" -eq 0 ] && ! grep -Eq '^\[==========\] [0-9]+ tests? from .* ran\.' "$log"; then
  echo "$1 ended with status 0 before its tests had all run"
  status=1
fi
if [ "$status" -ne 0 ]; then
  awk '
    /^\[ RUN      \]/ { test = $0 "\n"; running = 1; next }
    /^\[       OK \]/ || /^\[  SKIPPED \]/ { if (running) { test = ""; running = 0; next } }
    /^\[  FAILED  \]/ { if (running) { printf "%s%s\n", test, $0; test = ""; running = 0; next } }
    /^\[==========\] [0-9]+ tests? from .* ran\./ { summary = 1 }
    summary { print; next }
    running { test = test $0 "\n"; next }
    NF && !/^\[/ && !/^Running main\(\)/ && !/^Note: / { print }
    END { if (running) printf "stopped during:\n%s", test }
  ' "$log"
  echo "exit status $status; the whole output is in $log"
fi
exit "$status"
