#!/usr/bin/env bash
# In the window, which keeps what helps it go back quickly, a run opened paused at frame
# 5,000,000 of the wave peaks within 64 MB of one opened at frame 50,000, and shows it, under an
# address-space limit of 1 GB. Mesa's software renderer starts a thread for each core, whose
# reserved space alone passes the limit on a large machine, so it is given two.
# Usage: seek_memory_window_test.sh VUELO
set -uo pipefail
vuelo=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
. "$here/make_fixture.sh"
. "$here/x_server.sh"

# Opens the window paused at frame $1 and gives its peak resident memory in kB in `peak`.
peak_at() {
    LP_NUM_THREADS=2 prlimit --as=1000000000 "$vuelo" --data "$work/data" --scale 1 --keys esc@1 \
        --pause-at "$1" </dev/null >/dev/null 2>"$work/err" &
    vuelo_pid=$!
    find_window 10
    for _ in $(seq 1200); do # two minutes, for a loaded machine
        title=$(xdotool getwindowname "$window" 2>/dev/null)
        [[ $title =~ frame\ $1[^0-9].*paused ]] && break
        kill -0 "$vuelo_pid" 2>/dev/null || { fail "the run to $1 ended: $(cat "$work/err")"; exit 1; }
        sleep 0.1
    done
    [[ $title =~ frame\ $1[^0-9].*paused ]] || fail "frame $1 was never shown paused: $title"
    peak=$(awk '/^VmHWM:/ { print $2 }' "/proc/$vuelo_pid/status")
    stop_vuelo
}

make_fixture "$work/data"
start_x_server
peak_at 50000
near=$peak
peak_at 5000000
far=$peak
echo "peak memory: $near kB paused at 50,000, $far kB paused at 5,000,000"
((far - near <= 64 * 1024)) || fail "the far run kept $(((far - near) / 1024)) MB more"
((failures == 0))
