#!/usr/bin/env bash
# The window's hd view on a private X server: F4 shows the paused frame's hd picture drawn at the
# window's drawable size, pixel for pixel the headless run's hd picture at that size, and says
# "hd view" in the status; a resize draws it at the new size; a click maps to the exact frame's
# pixel under the cursor, its record the --inspect one; a step shows the next frame's hd picture;
# F4 again shows the exact picture as before.
# Usage: hd_window_test.sh VUELO
set -uo pipefail
vuelo=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
. "$here/make_fixture.sh"
. "$here/x_server.sh"

make_fixture "$work/data"
for size in 640x480 800x450; do
    "$vuelo" --headless --data "$work/data" --view hd --size "$size" --frames 201 \
        --dump-frames 200,201 --dump-dir "$work/ref-$size" --inspect 200:160,100 >/dev/null ||
        { echo "headless reference run at $size failed"; exit 1; }
done
start_x_server

"$vuelo" --data "$work/data" --scale 2 --pause-at 200 </dev/null >/dev/null 2>"$work/err" &
vuelo_pid=$!
find_window 10
xdotool key Tab
wait_title '^vuelo – flight, mode 3, frame 200, paused$' || exit 1
sleep 0.5
xwd -silent -id "$window" | convert xwd:- "png24:$work/exact.png"

xdotool key F4
wait_title '^vuelo – flight, mode 3, frame 200, paused, hd view$' && echo "ok: F4: $title"
wait_picture "$work/ref-640x480/frame-000200.png" &&
    echo "ok: the hd view at 640 x 480 is the headless hd picture at that size" ||
    fail "the hd view at 640 x 480 differs from the headless hd picture in $differ pixels"

# The window's middle: column 160 of the exact frame, and row 100 (480 rows for 200).
xdotool mousemove --window "$window" 320 240 click 1
wait_title 'frame 200, paused, hd view – exact frame: 160,100: ' && echo "ok: the click: $title"
want=$(cat "$work/ref-640x480/inspect.jsonl")
[ "$(grep '^{' "$work/err" | tail -1)" = "$want" ] && echo "ok: the click's record is --inspect's" ||
    fail "the click printed $(grep '^{' "$work/err" | tail -1), --inspect gives $want"

xdotool key Right
wait_title 'frame 201, paused, hd view' || exit 1
wait_picture "$work/ref-640x480/frame-000201.png" && echo "ok: a step shows frame 201's hd picture" ||
    fail "after a step the hd view differs from frame 201's hd picture in $differ pixels"

xdotool windowsize --sync "$window" 800 450
wait_picture "$work/ref-800x450/frame-000201.png" &&
    echo "ok: resized, the hd view is the headless hd picture at 800 x 450" ||
    fail "at 800 x 450 the hd view differs from the headless hd picture in $differ pixels"

xdotool key Left F4
wait_title '^vuelo – flight, mode 3, frame 200, paused' && echo "ok: a step back and F4: $title"
xdotool windowsize --sync "$window" 640 480
wait_picture "$work/exact.png" && echo "ok: the exact view is as it was" ||
    fail "the exact view differs from before F4 in $differ pixels"

# A pixel clicked in the hd view, then the exact view: the summary is the same pixel's, no longer
# said to be the exact frame's under an hd picture.
xdotool key F4
wait_title 'frame 200, paused, hd view$' || exit 1
xdotool mousemove --window "$window" 320 240 click 1
wait_title 'hd view – exact frame: 160,100: ' || exit 1
xdotool key F4
wait_title 'frame 200, paused – 160,100: ' && echo "ok: back in the exact view: $title" ||
    fail "back in the exact view the title says: $(xdotool getwindowname "$window")"

stop_vuelo
[ $failures -eq 0 ] && echo "all hd window checks passed"
exit $((failures > 0))
