#!/usr/bin/env bash
# The window's time controls on a private X server, at one screen pixel a window pixel: the
# picture against the headless frames of the same keys, exactly, after --pause-at, stepping,
# seeking back and forth, pausing a playing run and typing while paused; then the saved keys.
# Usage: time_controls_window_test.sh VUELO
set -uo pipefail
vuelo=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
. "$here/make_fixture.sh"
. "$here/x_server.sh"

# The window shows frame $1 paused, exactly the headless frame (the status line hidden); $2 says
# how it got there.
expect_paused() {
    wait_title "frame $1, paused\$" || return
    wait_picture "$(printf '%s/ref/frame-%06d.png' "$work" "$1")" &&
        echo "ok: $2 shows frame $1 exactly, paused" ||
        fail "$2: the window differs from frame $1 in $differ pixels"
}

make_fixture "$work/data"
keys=amp@30,middot@150
"$vuelo" --headless --data "$work/data" --keys "$keys" --frames 600 --dump-frames 1-600 \
    --dump-dir "$work/ref" >/dev/null || { echo "headless reference run failed"; exit 1; }
start_x_server

"$vuelo" --data "$work/data" --scale 1 --no-aspect --keys "$keys" --pause-at 200 \
    --save-keys "$work/saved" </dev/null >/dev/null 2>"$work/err" &
vuelo_pid=$!
find_window 10
xdotool key Tab
eval "$(xdotool getwindowgeometry --shell "$window")"
[ "$WIDTH" = 320 ] && [ "$HEIGHT" = 200 ] || fail "window is ${WIDTH}x$HEIGHT, expected 320x200"

expect_paused 200 "--pause-at 200"
for step in Right:201 Right:202 Left:201 Left:200 Left:199 Next:269 Prior:199 Prior:129 \
    Home:1 Left:1 Right:2 Next:72 Next:142 Right:143 Left:142 Prior:72; do
    xdotool key "${step%:*}"
    expect_paused "${step#*:}" "${step%:*}"
done

# Playing on from frame 72 replays the logged keys at their frames; F5 then holds a frame still,
# and keys typed while paused reach nobody.
xdotool key F5
wait_title 'frame 1[0-9]{2}$'
xdotool key F5
wait_title 'paused$'
held=$(sed -E 's/.*frame ([0-9]+).*/\1/' <<<"$title")
expect_paused "$held" "F5 while playing"
[ "$held" -lt 500 ] || fail "paused at frame $held, past the reference"
# Had Esc reached the demo, the next frame would be the wave's.
xdotool key Escape x F1 Right
expect_paused $((held + 1)) "Esc, x and F1 typed while paused, then Right,"

# After going back, a key typed replaces the log from its frame on: Home, play, then Esc.
xdotool key Home
expect_paused 1 "Home"
xdotool key F5
wait_title 'frame ([4-9][0-9]|[0-9]{3,})$'
xdotool key Escape x
for _ in $(seq 100); do kill -0 "$vuelo_pid" 2>/dev/null || break; sleep 0.05; done
wait "$vuelo_pid"
status=$?
vuelo_pid=
[ $status = 0 ] || fail "the run ended with status $status"
saved=$(cat "$work/saved")
echo "saved keys: $saved"
[[ $saved =~ ^0x26@30,0x1B@[0-9]+,0x78@[0-9]+$ ]] ||
    fail "the saved keys are not amp@30, then Esc and x typed after going back"

# In the wave, whose frames build on each other, and across the change of scene: references in
# place of the flight's (-y).
"$vuelo" --headless --data "$work/data" --keys esc@20 --frames 300 --dump-frames 1-300 \
    --dump-dir "$work/ref" -y >/dev/null || { echo "headless reference run failed"; exit 1; }
"$vuelo" --data "$work/data" --scale 1 --no-aspect --keys esc@20 --pause-at 250 </dev/null \
    >/dev/null 2>"$work/err" &
vuelo_pid=$!
find_window 10
xdotool key Tab
expect_paused 250 "--pause-at 250 in the wave"
for step in Left:249 Prior:179 Right:180 Home:1 Next:71 Right:72 Left:71; do
    xdotool key "${step%:*}"
    expect_paused "${step#*:}" "${step%:*} in the wave"
done
# F8 and F5 never reach the demo, where any key would end the wave; with F8 the frames come as
# fast as they are computed, far past the 700 that ten seconds at the run's pace would give.
xdotool key F8 F5
wait_title 'frame [0-9]{4,}, fast forward$' && echo "ok: F8 runs the wave fast forward: $title"
stop_vuelo

[ $failures -eq 0 ] && echo "all time control checks passed"
exit $((failures > 0))
