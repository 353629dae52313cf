#!/bin/sh
# A fuzz target leaves nothing in the temporary directory or its working directory, however its
# run ends: replaying inputs, or (a fuzzer build) fuzzing until its time is up, a SIGTERM (which
# ends it at once) or a SIGKILL.
# Usage: leaves_nothing.sh TARGET SEEDS fuzz|replay
set -u
# Absolute, since each run starts in a directory of its own.
target=$(realpath "$1") seeds=$(realpath "$2") kind=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failed=0

# run NAME SIGNAL COMMAND...: runs COMMAND in an empty directory with an empty TMPDIR, sends
# SIGNAL after a second (none: lets it end), then checks that it ended and both are still empty.
run() {
  name=$1 signal=$2
  shift 2
  mkdir -p "$scratch/$name/tmp" "$scratch/$name/cwd"
  (cd "$scratch/$name/cwd" && TMPDIR="$scratch/$name/tmp" exec "$@") >"$scratch/$name.log" 2>&1 &
  pid=$!
  start=$(date +%s)
  if [ "$signal" != none ]; then
    sleep 1
    kill -s "$signal" "$pid"
  fi
  wait "$pid"
  # The runs that are signalled would go on for a minute.
  if [ $(($(date +%s) - start)) -gt 20 ]; then
    echo "$name: did not end when signalled"
    failed=1
  fi
  left=$(ls -A "$scratch/$name/tmp" "$scratch/$name/cwd" | grep -v ':$' | grep -v '^$')
  if [ -n "$left" ]; then
    echo "after $name, left behind: $left"
    failed=1
  fi
}

if [ "$kind" = fuzz ]; then
  # New inputs go to the first corpus directory: a scratch one, never the seeds.
  mkdir -p "$scratch/corpus"
  run replay none "$target" -runs=0 "$seeds"
  run time_up none "$target" -max_total_time=1 "$scratch/corpus" "$seeds"
  # libFuzzer's own handler of SIGTERM allocates, so a signal landing in its leak check, which
  # holds the allocator while it stops the threads, would hang it: this run checks no leaks.
  run sigterm TERM "$target" -max_total_time=60 -detect_leaks=0 "$scratch/corpus" "$seeds"
  run sigkill KILL "$target" -max_total_time=60 "$scratch/corpus" "$seeds"
else
  run replay none "$target" "$seeds"
fi
exit "$failed"
