#!/usr/bin/env bash
# The window's pixel inspector on a private X server, at one screen pixel a window pixel: a left
# click on the paused picture prints the pixel's record on standard error, equal to the --inspect
# record of a headless run of the same keys, says it in the title, and leaves the picture as it
# was; a click while playing asks for nothing.
# Usage: inspect_window_test.sh VUELO
set -uo pipefail
vuelo=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
. "$here/make_fixture.sh"
. "$here/x_server.sh"

# Frame, x and y of each click: the landscape and the sky of the flight in two modes, and the
# wave, the pixels beside the picture among them, which older frames wrote or nobody did.
clicks="200:160,150 200:10,5 201:100,120 250:300,190 700:40,60 700:56,30 700:0,0 700:150,90"
keys=amp@30,esc@600
make_fixture "$work/data"
args=()
for c in $clicks; do args+=(--inspect "$c"); done
"$vuelo" --headless --data "$work/data" --keys "$keys" --frames 700 --dump-frames 200,201,250,700 \
    --dump-dir "$work/ref" "${args[@]}" >/dev/null || { echo "headless reference run failed"; exit 1; }
start_x_server

"$vuelo" --data "$work/data" --scale 1 --no-aspect --keys "$keys" --pause-at 200 </dev/null \
    >/dev/null 2>"$work/err" &
vuelo_pid=$!
find_window 10
xdotool key Tab
wait_title 'frame 200, paused$'

shown=200
n=0
for c in $clicks; do
    n=$((n + 1))
    frame=${c%:*} xy=${c#*:}
    if [ "$frame" != "$shown" ]; then
        # By seconds, then frames.
        while [ "$shown" -lt "$frame" ]; do
            if [ $((frame - shown)) -ge 70 ]; then
                shown=$((shown + 70)); xdotool key Next
            else
                shown=$((shown + 1)); xdotool key Right
            fi
            wait_title "frame $shown, paused\$" || exit 1
        done
    fi
    xdotool mousemove --window "$window" "${xy%,*}" "${xy#*,}" click 1
    wait_title "frame $frame, paused – $xy: " || continue
    echo "ok: the title says $title"
    got=$(grep -c '^{' "$work/err")
    [ "$got" = "$n" ] || { fail "after click $n, $got records on standard error"; continue; }
    want=$(sed -n "${n}p" "$work/ref/inspect.jsonl")
    [ "$(grep '^{' "$work/err" | tail -1)" = "$want" ] && echo "ok: frame $frame pixel $xy: $want" ||
        fail "frame $frame pixel $xy: printed $(grep '^{' "$work/err" | tail -1), --inspect gives $want"
    wait_picture "$(printf '%s/ref/frame-%06d.png' "$work" "$frame")" ||
        fail "after the click the window differs from frame $frame in $differ pixels"
done

# Playing, a click asks for nothing.
xdotool key F5
wait_title 'frame [0-9]+$'
xdotool mousemove --window "$window" 100 100 click 1
sleep 0.5
[ "$(grep -c '^{' "$work/err")" = "$n" ] || fail "a click while playing printed a record"
stop_vuelo

[ $failures -eq 0 ] && echo "all inspector checks passed"
exit $((failures > 0))
