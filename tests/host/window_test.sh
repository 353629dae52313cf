#!/usr/bin/env bash
# Runs vuelo in a window on a private X server, types at it as a person would and reads the
# window back: its size, its picture against the headless frames of the same data set (the status
# line hidden with Tab), the mode keys, Esc to the second scene, a key to end, F12 screenshots and
# closing the window.
# Usage: window_test.sh VUELO CLOSE_WINDOW
set -uo pipefail
vuelo=$(realpath "$1") close_window=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
. "$here/make_fixture.sh"
. "$here/x_server.sh"

# The window's picture brought back to 320 x 200: every window pixel sampled at the middle of
# the block that one screen pixel covers. $2, if given, is the part of the window the picture
# fills (WxH+X+Y).
capture() {
    xwd -silent -id "$window" | convert xwd:- ${2:+-crop "$2" +repage} -sample 320x200\! "png24:$1"
}

# Which of red, green and blue appear in picture $1.
colours() {
    convert "$1" -format '%[fx:maxima.r > 0] %[fx:maxima.g > 0] %[fx:maxima.b > 0]' info:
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

# How long a check waits for the window to show what it expects: a bound for a loaded machine,
# never a time a check relies on.
patience=30

# The window must come to show one of the frames in $2 (allowing a few pixels where scaling
# rounds differently), within $patience seconds; $1 says what is being checked and $3, if given,
# is the part of the window the picture fills.
# Until the picture has the reference's colours (which tell the fixture's palettes apart), it
# is not searched for among the frames, which takes long.
last_frame=1
expect_frame() {
    local match="0 64000" shown want deadline=$((SECONDS + patience))
    want=$(colours "$(printf '%s/frame-%06d.png' "$2" $last_frame)")
    while :; do
        capture "$work/shown.png" "${3:-}"
        shown=$(colours "$work/shown.png")
        if [ "$shown" = "$want" ]; then
            match=$(best_match "$work/shown.png" "$2" $last_frame)
            [ "${match#* }" -le 64 ] && break
        fi
        [ $SECONDS -ge $deadline ] && break
    done
    if [ "$shown" != "$want" ]; then
        fail "$1: the window's red, green and blue are $shown, not $want"
    elif [ "${match#* }" -gt 64 ]; then
        fail "$1: closest frame from $last_frame on, ${match% *}, differs in ${match#* } pixels"
    else
        echo "ok: $1 (frame ${match% *}, ${match#* } pixels differ)"
        last_frame=${match% *}
    fi
}

# Sets `status` to the exit status of the program, or "running" if it has not ended within
# $patience seconds (the flight never ends by itself), once its window is gone.
wait_exit() {
    local deadline=$((SECONDS + patience))
    status=running
    while [ $SECONDS -lt $deadline ]; do
        if ! kill -0 "$vuelo_pid" 2>/dev/null; then
            wait "$vuelo_pid"
            status=$?
            break
        fi
        sleep 0.05
    done
    vuelo_pid=
    # The X server may list the window a moment longer; the next search must not find it.
    while [ $SECONDS -lt $deadline ] && xdotool getwindowname "$window" >/dev/null 2>&1; do
        sleep 0.05
    done
}

# The window shows a picture (not all black): the program is in its loop, reading keys.
showing() {
    [ "$(xwd -silent -id "$window" | convert xwd:- -format '%[fx:maxima]' info:)" != 0 ]
}

open_window() { # the data set is $data, else $work/data
    (cd "$work/start" && exec "$vuelo" --data "${data:-$work/data}" --fps 10 "$@" </dev/null \
        >"$work/out" 2>"$work/err") &
    vuelo_pid=$!
    find_window $patience
    xdotool key Tab
    wait_until showing || fail "the window shows nothing"
}

make_fixture "$work/data"
mkdir -p "$work/start"
# Headless frames 1-600 of the same data set, a minute of the window's at --fps 10.
reference() { # directory, extra options
    "$vuelo" --headless --data "$work/data" --frames 600 --dump-frames 1-600 --dump-dir "$1" "${@:2}" \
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
expect_frame "window at start shows the flight in mode 3" "$work/mode3"

# Each mode key, typed as a character, with its function key or (for &) as Alt+L, which DOS
# reads as 0 and then 26h, the byte of &, switches the palette at once.
# The Spanish layout has keys for · and ¿, as the keyboards this was made for did.
setxkbmap -layout es
for step in ampersand:mode2 F1:mode1 F3:mode3 alt+l:mode2 F1:mode1 F2:mode2 periodcentered:mode1 \
    questiondown:mode3; do
    key=${step%:*} mode=${step#*:}
    xdotool key "$key"
    expect_frame "$key shows $mode" "$work/$mode"
done

# F12 saves the screen exactly, as an indexed PNG named by its frame, never overwriting; started
# without a terminal, into the pictures folder (screenshot_window_test.sh tries each place).
pictures=$HOME/Pictures/vuelo
xdotool key F12 F12
wait_until '[ "$(ls "$pictures" 2>/dev/null | wc -l)" = 2 ]'
[ "$(ls "$pictures" 2>/dev/null | wc -l)" = 2 ] || fail "two F12s saved: $(ls "$pictures" 2>&1)"
for shot in $(ls "$pictures" 2>/dev/null); do
    identify -format '%r %w %h\n' "$pictures/$shot" | grep -q 'PseudoClass.* 320 200' \
        || fail "$shot is not a 320 x 200 indexed PNG"
    match=$(best_match "$pictures/$shot" "$work/mode3" $last_frame)
    named=$(sed -E 's/^vuelo-0*([0-9]+)(-2)?\.png$/\1/' <<<"$shot")
    [ "${match#* }" -eq 0 ] && [ "$named" = "${match% *}" ] \
        && echo "ok: F12 saved $shot, exactly frame ${match% *}" \
        || fail "$shot is not exactly frame $named: ${match% *} differs in ${match#* } pixels"
done
ls "$work/data" "$work/start" | grep -q '^vuelo-' && fail "F12 saved into the data or starting directory"

# A wider window keeps the picture's proportions, with black borders left and right.
xdotool windowmove --sync "$window" 0 0 windowsize --sync "$window" 1200 720
eval "$(xdotool getwindowgeometry --shell "$window")"
border=$(((WIDTH - 960) / 2))
expect_frame "a ${WIDTH}x$HEIGHT window shows the whole picture in its middle" "$work/mode3" \
    "960x720+$border+0"
borders=$(xwd -silent -id "$window" | convert xwd:- \( -clone 0 -crop "${border}x720+0+0" \) \
    \( -clone 0 -crop "${border}x720+$((border + 960))+0" \) -delete 0 -append \
    -format '%[fx:maxima]' info:)
[ "$border" -ge 60 ] && [ "$borders" = 0 ] && echo "ok: the borders are black" \
    || fail "borders of $border pixels, not all black"
xdotool windowsize --sync "$window" 960 720

xdotool key Escape
last_frame=2
expect_frame "Esc leads to the wave scene" "$work/wave"
wait_title '^vuelo – wave, frame [0-9]+$' && echo "ok: the wave's title: $title"

xdotool key x
wait_exit
[ "$status" = 0 ] && echo "ok: a key in the wave scene ends the program with status 0" \
    || fail "a key in the wave scene: status $status, expected 0"

# The pause between the scenes is real time in a window: one flight frame, the pause, and two
# wave frames, unpaced.
started=$(date +%s%N)
"$vuelo" --data "$work/data" --fps 0 --keys esc@0 --frames 3 </dev/null >/dev/null 2>&1
took_ms=$((($(date +%s%N) - started) / 1000000))
[ "$took_ms" -ge 500 ] && echo "ok: the pause takes 500 ms (the run took $took_ms ms)" \
    || fail "a run with the pause took $took_ms ms"

# The number of the last frame dumped into directory $1 (0 for none).
last_dumped() {
    local last
    last=$(ls "$1" 2>/dev/null | tail -1)
    last=${last#frame-}
    last=${last%.png}
    echo $((10#${last:-0}))
}

# Ctrl-C, Ctrl-Break, closing the window and the terminal's signals end the program at once, in
# the middle of the flight (which never ends by itself), with status 0: at once counted in frames
# shown (each dumped on the demo's thread), not in time, which a loaded machine stretches.
for way in "key ctrl+c" "key ctrl+Pause" close "signal INT" "signal TERM"; do
    rm -rf "$work/shown"
    open_window --jobs 1 --dump-frames 1-1000000 --dump-dir "$work/shown"
    before=$(last_dumped "$work/shown")
    case $way in
    key*) xdotool key "${way#key }" ;;
    close) "$close_window" "$window" ;;
    signal*) kill -s "${way#signal }" "$vuelo_pid" ;;
    esac
    wait_exit
    after=$(last_dumped "$work/shown")
    [ "$status" = 0 ] && [ "$before" -gt 0 ] && [ $((after - before)) -le 3 ] \
        && echo "ok: $way ends the program at once with status 0 (frame $before, then $after)" \
        || fail "$way: status $status within $patience s, expected 0; frame $before, then $after"
done

# --scale larger than the display opens at the largest whole multiple that fits, in one line;
# F12 saves into --capture-dir.
mkdir "$work/shots"
open_window --scale 16 --capture-dir "$work/shots"
eval "$(xdotool getwindowgeometry --shell "$window")"
[ "$WIDTH" = 1280 ] && [ "$HEIGHT" = 960 ] && [ "$(wc -l <"$work/err")" -eq 1 ] \
    && grep -q -- "--scale 4" "$work/err" && echo "ok: --scale 16 opens at --scale 4 and says so" \
    || fail "--scale 16: a ${WIDTH}x$HEIGHT window, said: $(cat "$work/err")"
xdotool key F12
wait_until '[ -n "$(ls "$work/shots")" ]'
[ "$(ls "$work/shots" | grep -c '^vuelo-[0-9]\{6\}\.png$')" = 1 ] && [ "$(ls "$pictures" | wc -l)" = 2 ] \
    && echo "ok: F12 saves into --capture-dir" || fail "F12 did not save into --capture-dir"
kill "$vuelo_pid"
wait_exit

# Losing the display (the X server closes the connection) finishes the recording and ends the
# program at once with status 1 and one line.
open_window --record "$work/lost.gif"
xdotool windowkill "$window"
wait_exit
lost_line=$(grep -c "^vuelo: the connection to the display was lost$" "$work/err")
[ "$status" = 1 ] && [ "$lost_line" = 1 ] && [ "$(head -c 6 "$work/lost.gif")" = GIF89a ] \
    && [ "$(tail -c 1 "$work/lost.gif" | od -An -tx1 | tr -d ' ')" = 3b ] \
    && echo "ok: a lost display ends the program with status 1 and a whole recording" \
    || fail "a lost display: status $status, stderr: $(cat "$work/err")"

# White pixels in picture $1's part $2 (WxH+X+Y).
white_pixels() {
    convert "$1" -crop "$2" +repage -fill black +opaque white -fill white -opaque white \
        -format '%[fx:int(mean*w*h+0.5)]' info:
}
# Distinct colours in a picture, and its mean brightness in thousandths.
distinct_colours() { convert "$1" -format '%k' info:; }
brightness() { convert "$1" -colorspace gray -format '%[fx:int(mean*1000)]' info:; }

# A message printed while the window is open shows on the screen, over the picture, and in the
# title, until a key answers it: here the colour map of mode 2 is short, so & ends the program
# with status 1 after the key. The picture above the message stands still meanwhile, so each
# look is read from it: pixels keeps the palette's colours alone, sharp blends the rows where
# 720 is no whole multiple of 200, crt darkens the lines between them.
cp -r "$work/data" "$work/short"
head -c 100 "$work/data/colores.dat" >"$work/short/colores.raw"
for look in pixels sharp crt full; do
    if [ $look = full ]; then
        (cd "$work/start" && exec "$vuelo" --data "$work/short" --fullscreen </dev/null \
            >"$work/out" 2>"$work/err") &
        vuelo_pid=$!
        find_window $patience
        xdotool key Tab
        wait_until showing || fail "full: the window shows nothing"
    else
        data=$work/short open_window --look $look
    fi
    xdotool key ampersand
    wait_until 'xwd -silent -id "$window" | convert xwd:- "png24:$work/message-$look.png" &&
        [ "$(white_pixels "$work/message-$look.png" 960x200+0+520)" -gt 500 ]'
    title=$(xdotool getwindowname "$window")
    [[ $title == *"no se pudo leer el archivo de colores"* ]] \
        || fail "$look: window title was: $title"
    drawn=$(white_pixels "$work/message-$look.png" 960x200+0+520)
    [ "$drawn" -gt 500 ] && echo "ok: $look: the message is drawn on the screen ($drawn white pixels)" \
        || fail "$look: the message is not on the screen ($drawn white pixels)"
    [ $look != full ] && convert "$work/message-$look.png" -crop 960x480+0+0 +repage \
        "png24:$work/look-$look.png"
    xdotool key x
    wait_exit
    [ "$status" = 1 ] && echo "ok: $look: a key after the message ends the program with status 1" \
        || fail "$look: a key after the message: status $status, expected 1"
done
pixels=$(distinct_colours "$work/look-pixels.png") sharp=$(distinct_colours "$work/look-sharp.png")
[ "$pixels" -le 256 ] && [ "$sharp" -gt $((pixels * 2)) ] \
    && echo "ok: pixels shows $pixels colours, sharp blends rows into $sharp" \
    || fail "pixels shows $pixels colours, sharp $sharp"
lit=$(brightness "$work/look-sharp.png") crt=$(brightness "$work/look-crt.png")
[ "$crt" -lt $((lit * 85 / 100)) ] && echo "ok: crt's scanlines darken the picture ($crt against $lit)" \
    || fail "crt's picture is as bright as sharp's ($crt against $lit)"

[ $failures -eq 0 ] && echo "all window checks passed"
exit $((failures > 0))
