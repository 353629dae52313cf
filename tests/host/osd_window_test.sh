#!/usr/bin/env bash
# The window's on-screen display on a private X server, read back from the window's picture: the
# status line and a message at 640 x 480, 960 x 720 and full screen, pixel for pixel what the
# layout and the font draw (osd_expect); Tab hiding the status line while the message stays; the
# message fading away; each state differing from the bare picture only inside its boxes; the
# console message as one of the messages; the short title.
# Usage: osd_window_test.sh VUELO OSD_EXPECT
set -uo pipefail
vuelo=$(realpath "$1") osd_expect=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
. "$here/make_fixture.sh"
. "$here/x_server.sh"

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# How long a check waits for the window to show what it expects: a bound for a loaded machine.
patience=30

# The window's picture as $work/$1.png.
shot() { xwd -silent -id "$window" | convert xwd:- "png24:$work/$1.png"; }

# The pure white pixels of picture $1 inside the boxes of osd_expect's state $2, as $work/white.pgm.
white_in_boxes() {
    convert "$1" -fill black +opaque white -colorspace gray "$work/boxes-$2.pgm" \
        -compose multiply -composite "$work/white.pgm"
}

# Waits until the window shows state $2 (osd_expect's pictures ink-$2, boxes-$2): inside the boxes
# exactly the text's pixels are white. Keeps the picture as $work/$2.png; $1 says what is checked.
# A message shows whole for 5 seconds, so each look must come within that; one takes a fraction.
expect_osd() {
    local d deadline=$((SECONDS + ${3:-$patience}))
    while :; do
        shot "$2"
        white_in_boxes "$work/$2.png" "$2"
        d=$(compare -metric AE "$work/white.pgm" "$work/ink-$2.pgm" null: 2>&1)
        [ "$d" = 0 ] && { echo "ok: $1"; return 0; }
        [ $SECONDS -ge $deadline ] && break
        sleep 0.1
    done
    fail "$1: $d pixels differ from what the font draws"
    return 1
}

# Pictures $1 and $2 differ, and only inside the boxes of state $3. As the picture with the status
# line alone has no message, the bare picture equal to it outside the status line has no message.
differ_only_in() {
    local outside inside
    outside=$(convert "$1" "$2" -compose difference -composite \( "$work/boxes-$3.pgm" -negate \) \
        -compose multiply -composite -format '%[fx:maxima]' info:)
    inside=$(compare -metric AE "$1" "$2" null: 2>&1)
    [ "$outside" = 0 ] && [ "$inside" != 0 ]
}

make_fixture "$work/data"
start_x_server

status="flight, mode 3, frame 200, paused"
message="copied the command and the link of frame 200"
# Options, and the size the window's drawable must have.
for size in "--scale 2:640x480" "--scale 3:960x720" "--fullscreen:1280x1024"; do
    options=${size%:*} want=${size#*:}
    "$vuelo" --data "$work/data" --pause-at 200 $options </dev/null >/dev/null 2>"$work/err" &
    vuelo_pid=$!
    find_window $patience
    # Xvfb has no window manager to answer a request for full screen, so the test does what one
    # would: the window covers the screen.
    [ "$options" = --fullscreen ] && xdotool windowmove --sync "$window" 0 0 \
        windowsize --sync "$window" 1280 1024
    wait_title "^vuelo – $status\$" && echo "ok: $want: the title is '$title'"
    eval "$(xdotool getwindowgeometry --shell "$window")"
    [ "${WIDTH}x$HEIGHT" = "$want" ] || fail "$options: the window is ${WIDTH}x$HEIGHT, not $want"
    "$osd_expect" "$WIDTH" "$HEIGHT" 240 "$work/ink-status.pgm" "$work/boxes-status.pgm" \
        --status "$status"
    "$osd_expect" "$WIDTH" "$HEIGHT" 240 "$work/ink-both.pgm" "$work/boxes-both.pgm" \
        --status "$status" --message "$message"
    "$osd_expect" "$WIDTH" "$HEIGHT" 240 "$work/ink-message.pgm" "$work/boxes-message.pgm" \
        --message "$message"
    expect_osd "$want: the status line" status
    xdotool key F6
    expect_osd "$want: the status line and a message" both 4
    xdotool key Tab
    expect_osd "$want: Tab hides the status line, the message stays" message 4
    # Once the message has faded (its text is no longer white, then its box goes), nothing is
    # drawn over the picture.
    wait_until 'shot bare && white_in_boxes "$work/bare.png" message &&
        [ "$(convert "$work/white.pgm" -format "%[fx:maxima]" info:)" = 0 ]' ||
        fail "$want: the message is still there after $patience s"
    sleep 1.5
    shot bare
    for state in status both message; do
        differ_only_in "$work/$state.png" "$work/bare.png" "$state" &&
            echo "ok: $want: the picture with the $state differs from the bare one only in its boxes" ||
            fail "$want: the picture with the $state differs from the bare one outside its boxes"
    done
    kill "$vuelo_pid"
    wait "$vuelo_pid" 2>/dev/null
    vuelo_pid=
done

# The console message is one of the messages, with a line asking for a key, and stays: here the
# colour map of mode 2 is short, so & is answered by the demo's message.
cp -r "$work/data" "$work/short"
head -c 100 "$work/data/colores.dat" >"$work/short/colores.raw"
"$vuelo" --data "$work/short" </dev/null >/dev/null 2>"$work/err" &
vuelo_pid=$!
find_window $patience
"$osd_expect" 960 720 240 "$work/ink-console.pgm" "$work/boxes-console.pgm" \
    --asks "no se pudo leer el archivo de colores"
xdotool key Tab ampersand
expect_osd "the console message, asking for a key" console
sleep 7 # longer than a message shows
expect_osd "the console message stays until a key answers it" console 0
xdotool key x
kill "$vuelo_pid" 2>/dev/null
wait "$vuelo_pid" 2>/dev/null
vuelo_pid=

[ $failures -eq 0 ] && echo "all on-screen display checks passed"
exit $((failures > 0))
