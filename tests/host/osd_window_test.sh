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
. "$here/osd_checks.sh"

patience=30 # seconds: a bound for a loaded machine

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
    expected status "$WIDTH" "$HEIGHT" --status "$status"
    expected both "$WIDTH" "$HEIGHT" --status "$status" --message "$message"
    expected message "$WIDTH" "$HEIGHT" --message "$message"
    # Each state is read in the boxes of both, so what it must not show is checked too.
    expect_osd "$want: the status line" status "$patience" both
    xdotool key F6
    expect_osd "$want: the status line and a message" both 4
    xdotool key Tab
    expect_osd "$want: Tab hides the status line, the message stays" message 4 both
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
    stop_vuelo
done

# The console message is one of the messages, with a line asking for a key, and stays: here the
# colour map of mode 2 is short, so & is answered by the demo's message.
cp -r "$work/data" "$work/short"
head -c 100 "$work/data/colores.dat" >"$work/short/colores.raw"
"$vuelo" --data "$work/short" </dev/null >/dev/null 2>"$work/err" &
vuelo_pid=$!
find_window $patience
expected console 960 720 --asks "no se pudo leer el archivo de colores"
xdotool key Tab ampersand
expect_osd "the console message, asking for a key" console
sleep 7 # longer than a message shows
expect_osd "the console message stays until a key answers it" console 0
xdotool key x
stop_vuelo

[ $failures -eq 0 ] && echo "all on-screen display checks passed"
exit $((failures > 0))
