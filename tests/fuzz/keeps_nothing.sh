#!/usr/bin/env bash
# A fuzz target's run keeps nothing in memory that the next one would not reuse: run again in the
# same process, each seed input allocates no more blocks than it frees. Otherwise libFuzzer turns
# its leak detection off after a thousand such runs. The first run of an input may build what
# later runs reuse (a lazily made table, a buffer that only grows).
# Usage: keeps_nothing.sh TARGET SEEDS...
set -euo pipefail
target=$1
shift
inputs=()
for seeds in "$@"; do
  inputs+=("$seeds"/*)
done
log=$(mktemp)
trap 'rm -f "$log"' EXIT
# libFuzzer runs each input three times, and once more after a run with more mallocs than frees,
# ending each run with MallocFreeTracer: STOP MALLOCS FREES. The tracer counts every thread's
# blocks, so the memory-watching thread, which allocates when it wakes, is not started.
status=0
"$target" -runs=3 -trace_malloc=1 -rss_limit_mb=0 "${inputs[@]}" 2>&1 | grep -v '^MALLOC\[\|^FREE\[' >"$log" ||
  status=$?
if [ "$status" -ne 0 ]; then
  cat "$log"
  exit 1
fi
awk '
  /^Running: / { input = $2; run = 0; next }
  /^MallocFreeTracer: STOP / {
    if (run++ > 0 && $3 > $4) {
      print input ": run " run " allocated " $3 " blocks and freed " $4
      kept = 1
    }
  }
  /^Executed / { ran++ }
  END {
    if (ran == 0) { print "no input was run"; kept = 1 }
    exit kept
  }' "$log"
