#!/usr/bin/env bash
# Runs vuelo in a window on a private X server, types at it as a person would and reads the
# window back: its size, its picture against the headless frames of the same data set, the mode
# keys, Esc to the second scene, a key to end, F12 screenshots and closing the window.
# Usage: window_test.sh VUELO CLOSE_WINDOW
set -uo pipefail
vuelo=$(realpath "$1") close_window=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
. "$here/make_fixture.sh"
. "$here/x_server.sh"

work=$(mktemp -d)
xvfb_pid= vuelo_pid=
cleanup() {
    [ -n "$vuelo_pid" ] && kill "$vuelo_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# The window's picture brought back to 320 x 200: every window pixel sampled at the middle of
# the block that one screen pixel covers. $2, if given, is the part of the window the picture
# fills (WxH+X+Y).
capture() {
    xwd -silent -id "$window" | convert xwd:- ${2:+-crop "$2" +repage} -sample 320x200\! "png24:$1"
}

# The frame of reference directory $2, from frame $3 on, that picture $1 matches best, and how
# many pixels differ. The window shows the frames in order, so each search starts from the frame
# found last, and ends at an exact match; how far on it looks leaves room for a loaded machine.
best_match() {
    local best=64000 best_frame=0 frame f d
    for ((frame = $3; frame < $3 + 250 && best > 0; frame++)); do
        f=$(printf '%s/frame-%06d.png' "$2" $frame)
        [ -f "$f" ] || break
        d=$(compare -metric AE "$1" "$f" null: 2>&1 | awk '{ printf "%d", $1 }')
        if [ "$d" -lt "$best" ]; then best=$d best_frame=$frame; fi
    done
    echo "$best_frame $best"
}

# Picture $2 must be one of the frames in $3 (allowing a few pixels where scaling rounds
# differently); $1 says what is being checked.
last_frame=1
expect_frame() {
    local match
    match=$(best_match "$2" "$3" $last_frame)
    if [ "${match#* }" -gt 64 ]; then
        fail "$1: closest frame from $last_frame on, ${match% *}, differs in ${match#* } pixels"
    else
        echo "ok: $1 (frame ${match% *}, ${match#* } pixels differ)"
        last_frame=${match% *}
    fi
}

# Sets `status` to the exit status of the program, or "running" if it has not ended within $1
# seconds.
wait_exit() {
    status=running
    for _ in $(seq $(($1 * 20))); do
        if ! kill -0 "$vuelo_pid" 2>/dev/null; then
            wait "$vuelo_pid"
            status=$?
            break
        fi
        sleep 0.05
    done
    vuelo_pid=
}

open_window() {
    (cd "$work/start" && exec "$vuelo" --data "$work/data" --fps 10 "$@" </dev/null \
        >"$work/out" 2>"$work/err") &
    vuelo_pid=$!
    window=$(timeout 10 xdotool search --sync --name '^vuelo' | head -1)
    [ -n "$window" ] || { fail "no window appeared: $(cat "$work/err")"; exit 1; }
    xdotool windowfocus --sync "$window"
}

make_fixture "$work/data"
mkdir -p "$work/start"
reference() { # directory, extra options: headless frames 1-300 of the same data set
    "$vuelo" --headless --data "$work/data" --frames 300 --dump-frames 1-300 --dump-dir "$1" "${@:2}" \
        >/dev/null || { echo "headless reference run failed"; exit 1; }
}
reference "$work/mode3"
reference "$work/mode2" --keys amp@0
reference "$work/mode1" --keys middot@0
reference "$work/wave" --keys esc@0
rm -f "$work/wave/frame-000001.png" # the one flight frame before the wave scene

start_x_server

# With no display the program says so in one line and how to run without one.
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$vuelo" --data "$work/data" >/dev/null 2>"$work/nodisplay"
status=$?
[ $status -eq 2 ] || fail "no display: status $status, expected 2"
[ "$(wc -l <"$work/nodisplay")" -eq 1 ] && grep -q -- --headless "$work/nodisplay" \
    || fail "no display: message was: $(cat "$work/nodisplay")"

open_window
eval "$(xdotool getwindowgeometry --shell "$window")"
[ "$WIDTH" = 960 ] && [ "$HEIGHT" = 720 ] || fail "window is ${WIDTH}x$HEIGHT, expected 960x720"
sleep 0.5
capture "$work/start.png"
expect_frame "window at start shows the flight in mode 3" "$work/start.png" "$work/mode3"

# Each mode key, typed as a character, with its function key or (for &) as Alt+L, which DOS
# reads as 0 and then 26h, the byte of &, switches the palette at once.
# The Spanish layout has keys for · and ¿, as the keyboards this was made for did.
setxkbmap -layout es
for step in ampersand:mode2 F1:mode1 F3:mode3 alt+l:mode2 F1:mode1 F2:mode2 periodcentered:mode1 \
    questiondown:mode3; do
    key=${step%:*} mode=${step#*:}
    xdotool key "$key"
    sleep 0.4
    capture "$work/$mode.png"
    expect_frame "$key shows $mode" "$work/$mode.png" "$work/$mode"
done

# F12 saves the screen exactly, as an indexed PNG in the starting directory, never overwriting.
xdotool key F12 F12
sleep 0.3
for shot in vuelo-0001.png vuelo-0002.png; do
    [ -f "$work/start/$shot" ] || { fail "F12 did not save $shot"; continue; }
    identify -format '%r %w %h\n' "$work/start/$shot" | grep -q 'PseudoClass.* 320 200' \
        || fail "$shot is not a 320 x 200 indexed PNG"
    match=$(best_match "$work/start/$shot" "$work/mode3" $last_frame)
    [ "${match#* }" -eq 0 ] && echo "ok: F12 saved $shot, exactly frame ${match% *}" \
        || fail "$shot is not exactly a frame: ${match% *} differs in ${match#* } pixels"
done
[ -e "$work/data/vuelo-0001.png" ] && fail "F12 saved into the data directory"
# Where the starting directory cannot be written, F12 says so in one line and the run goes on.
mv "$work/start" "$work/start-away"
xdotool key F12
sleep 0.3
mv "$work/start-away" "$work/start"
grep -qxF "vuelo: cannot write '$work/start/vuelo-0001.png': No such file or directory" "$work/err" \
    && kill -0 "$vuelo_pid" 2>/dev/null && echo "ok: F12 that cannot save says so and goes on" \
    || fail "F12 into a place it cannot write: $(tail -1 "$work/err")"

# A wider window keeps the picture's proportions, with black borders left and right.
xdotool windowmove --sync "$window" 0 0 windowsize --sync "$window" 1200 720
eval "$(xdotool getwindowgeometry --shell "$window")"
border=$(((WIDTH - 960) / 2))
sleep 0.4
capture "$work/wide.png" "960x720+$border+0"
expect_frame "a ${WIDTH}x$HEIGHT window shows the whole picture in its middle" "$work/wide.png" \
    "$work/mode3"
borders=$(xwd -silent -id "$window" | convert xwd:- \( -clone 0 -crop "${border}x720+0+0" \) \
    \( -clone 0 -crop "${border}x720+$((border + 960))+0" \) -delete 0 -append \
    -format '%[fx:maxima]' info:)
[ "$border" -ge 60 ] && [ "$borders" = 0 ] && echo "ok: the borders are black" \
    || fail "borders of $border pixels, not all black"
xdotool windowsize --sync "$window" 960 720

xdotool key Escape
sleep 1.2
last_frame=2
capture "$work/wave.png"
expect_frame "Esc leads to the wave scene" "$work/wave.png" "$work/wave"

xdotool key x
wait_exit 5
[ "$status" = 0 ] && echo "ok: a key in the wave scene ends the program with status 0" \
    || fail "a key in the wave scene: status $status, expected 0"

# The pause between the scenes is real time in a window: one flight frame, the pause, and two
# wave frames, unpaced.
started=$(date +%s%N)
"$vuelo" --data "$work/data" --fps 0 --keys esc@0 --frames 3 </dev/null >/dev/null 2>&1
took_ms=$((($(date +%s%N) - started) / 1000000))
[ "$took_ms" -ge 500 ] && echo "ok: the pause takes 500 ms (the run took $took_ms ms)" \
    || fail "a run with the pause took $took_ms ms"

# Ctrl-C, Ctrl-Break, closing the window and the terminal's signals end the program at once, in
# the middle of the flight, with status 0.
for way in "key ctrl+c" "key ctrl+Pause" close "signal INT" "signal TERM"; do
    open_window
    sleep 0.5
    case $way in
    key*) xdotool key "${way#key }" ;;
    close) "$close_window" "$window" ;;
    signal*) kill -s "${way#signal }" "$vuelo_pid" ;;
    esac
    wait_exit 1
    [ "$status" = 0 ] && echo "ok: $way ends the program at once with status 0" \
        || fail "$way: status $status within 1 s, expected 0"
done

# Losing the display (the X server closes the connection) finishes the recording and ends the
# program at once with status 1 and one line.
open_window --record "$work/lost.gif"
sleep 0.5
xdotool windowkill "$window"
wait_exit 2
lost_line=$(grep -c "^vuelo: the connection to the display was lost$" "$work/err")
[ "$status" = 1 ] && [ "$lost_line" = 1 ] && [ "$(head -c 6 "$work/lost.gif")" = GIF89a ] \
    && [ "$(tail -c 1 "$work/lost.gif" | od -An -tx1 | tr -d ' ')" = 3b ] \
    && echo "ok: a lost display ends the program with status 1 and a whole recording" \
    || fail "a lost display: status $status, stderr: $(cat "$work/err")"

# A message printed while the window is open shows in its title until a key answers it: here
# the colour map of mode 2 is short, so & ends the program with status 1 after the key.
head -c 100 "$work/data/colores.dat" >"$work/data/colores.raw"
open_window
xdotool key ampersand
sleep 0.5
title=$(xdotool getwindowname "$window")
[[ $title == *"no se pudo leer el archivo de colores"* ]] \
    && echo "ok: the message shows in the window title" || fail "window title was: $title"
xdotool key x
wait_exit 2
[ "$status" = 1 ] && echo "ok: a key after the message ends the program with status 1" \
    || fail "a key after the message: status $status, expected 1"

[ $failures -eq 0 ] && echo "all window checks passed"
exit $((failures > 0))
