#!/usr/bin/env bash
# The window's run-time keys on a private X server: F7's slow motion shows the frames of a straight
# run, every one and in order, only later (and the recording, made with the on-screen display
# showing, holds exactly the headless run's frames); F9 shows each look exactly as --look does; F6
# copies the moment, whose command shows the frame again, to the clipboard and standard error, and
# a screenshot of it carries its frame, keys and link.
# Usage: run_keys_window_test.sh VUELO
set -uo pipefail
vuelo=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
. "$here/make_fixture.sh"
. "$here/x_server.sh"

patience=30

# The frame the title shows.
shown() { xdotool getwindowname "$window" | sed -E 's/.*frame ([0-9]+).*/\1/'; }
# The frames shown in $1 seconds.
frames_in() {
    local first
    first=$(shown)
    sleep "$1"
    echo $(($(shown) - first))
}

# The frames of a video, one MD5 a line, a frame shown for several ticks counted once.
frames_of() {
    ffmpeg -v error -i "$1" -f framemd5 - | grep -v '^#' | awk -F, '{ print $NF }' | uniq
}

make_fixture "$work/data"
mkdir -p "$work/shots"
start_x_server

# Slow motion at --fps 20: 1/2 is at most 10 frames a second, 1/4 at most 5 (a loaded machine only
# makes them slower, and an upper bound that holds only if the run's own pace is well above it).
"$vuelo" --headless --data "$work/data" --frames 300 --record "$work/straight.mkv" >/dev/null ||
    { echo "headless reference run failed"; exit 1; }
start_vuelo --fps 20 --frames 300 --record "$work/slow.mkv" --capture-dir "$work/shots"
wait_title 'frame [0-9]+, recording [0-9]+:[0-9]{2}$'
sleep 0.5
normal=$(frames_in 3)
[ "$normal" -gt 40 ] && echo "ok: the run's pace: $normal frames in 3 s" ||
    fail "the run's pace at --fps 20 is $normal frames in 3 s, too slow to tell slow motion from it"
for step in "1/2:3:34" "1/4:4:24"; do
    IFS=: read -r pace seconds most <<<"$step"
    xdotool key F7
    wait_title "frame [0-9]+, slow motion $pace, recording [0-9]+:[0-9]{2}\$" || continue
    # The screenshot's message shows over the picture while the run is recorded.
    [ "$pace" = 1/2 ] && xdotool key F12
    sleep 0.5
    got=$(frames_in "$seconds")
    [ "$got" -ge 2 ] && [ "$got" -le "$most" ] &&
        echo "ok: slow motion $pace: $got frames in $seconds s" ||
        fail "slow motion $pace: $got frames in $seconds s, expected 2 to $most"
done
xdotool key F7
wait_title 'frame [0-9]+, recording [0-9]+:[0-9]{2}$'
wait_until '! kill -0 $vuelo_pid 2>/dev/null' || fail "the run did not reach frame 300"
wait "$vuelo_pid"
vuelo_pid=
frames_of "$work/straight.mkv" >"$work/straight.md5"
frames_of "$work/slow.mkv" >"$work/slow.md5"
[ "$(wc -l <"$work/straight.md5")" -ge 290 ] && cmp -s "$work/straight.md5" "$work/slow.md5" &&
    echo "ok: slowed, the window shows the headless run's $(wc -l <"$work/slow.md5") frames, every one, in order, and records none of the display" ||
    fail "the slowed window's recording differs from the headless run's: $(diff "$work/straight.md5" "$work/slow.md5" | head -3)"
ls "$work/shots" | grep -q '^vuelo-000[0-9]\{3\}\.png$' || fail "F12 during the recording saved nothing"

# F9 goes through the looks, each exactly the picture --look gives (above the message it leaves).
top() { xwd -silent -id "$window" | convert xwd:- -crop 960x600+0+0 +repage "png24:$1"; }
# The picture above the message, with the status line hidden by Tab, as $1.
hidden_status() {
    local picture=$1
    top "$work/before.png"
    xdotool key Tab
    wait_until 'top "$picture" &&
        [ "$(compare -metric AE "$picture" "$work/before.png" null: 2>&1)" != 0 ]' ||
        fail "Tab did not hide the status line"
}
for look in pixels crt; do
    start_vuelo --pause-at 200 --look $look
    wait_title 'paused$'
    hidden_status "$work/look-$look.png"
    stop_vuelo
done
start_vuelo --pause-at 200
wait_title 'paused$'
hidden_status "$work/look-sharp.png"
for look in pixels crt sharp; do
    xdotool key F9
    if wait_until 'top "$work/shown.png" && [ "$(compare -metric AE "$work/shown.png" \
        "$work/look-$look.png" null: 2>&1)" = 0 ]'; then
        echo "ok: F9 shows the look $look as --look $look does"
    else
        fail "after F9 the window is not the picture of --look $look"
    fi
done
[ "$(compare -metric AE "$work/look-sharp.png" "$work/look-crt.png" null: 2>&1)" != 0 ] ||
    fail "the looks look the same"
stop_vuelo

# F6 on the frame shown in crt: the command and the page's link on standard error and the
# clipboard; the command, run headless, gives the frame the window's F12 saved, byte for byte.
keys=amp@30,middot@150 logged=0x26@30,0xFA@150
start_vuelo --keys "$keys" --pause-at 200 --look crt --capture-dir "$work/shots"
wait_title 'frame 200, paused$'
xdotool key F6 F12
moment="vuelo --data $work/data --keys $logged --pause-at 200 --look crt  # the page: ?keys=$logged&pause-at=200&look=crt"
wait_until 'grep -q "^vuelo: saved" "$work/err"'
grep -qxF "vuelo: frame 200: $moment" "$work/err" && echo "ok: F6 says the moment: $moment" ||
    fail "F6 said: $(grep -v saved "$work/err")"
copied=$(xclip -o -selection clipboard 2>&1)
[ "$copied" = "$moment" ] && echo "ok: F6 put the moment on the clipboard" ||
    fail "the clipboard holds: $copied"
command=${copied%%  #*}
eval "\"\$vuelo\" --headless ${command#vuelo } --dump-frames 200 --dump-dir \"\$work/moment\"" \
    >/dev/null || fail "the moment's command failed: $command"
shot=$work/shots/vuelo-000200.png
[ "$(compare -metric AE "$shot" "$work/moment/frame-000200.png" null: 2>&1)" = 0 ] &&
    echo "ok: the moment's command shows the frame F12 saved, exactly" ||
    fail "the moment's command gives another frame than the screenshot"
# The screenshot tells how to reach its frame again, in its text chunks.
for chunk in "frame: 200" "keys: $logged" "link: ?keys=$logged&pause-at=200&look=crt"; do
    identify -verbose "$shot" | grep -qxF "    $chunk" && echo "ok: the screenshot says $chunk" ||
        fail "the screenshot lacks '$chunk': $(identify -verbose "$shot" | grep -E '^    [a-z]+: ')"
done
identify -verbose "$shot" | grep -q '^    seed:' && fail "the screenshot names a seed the run does not know"
# Playing, F6 pauses first, so the moment is the frame that stays.
xdotool key F5
wait_title 'frame [0-9]+$'
xdotool key F6
wait_title 'frame [0-9]+, paused$'
held=$(shown)
wait_until 'grep -q "^vuelo: frame $held: " "$work/err"' &&
    echo "ok: F6 while playing pauses at frame $held and hands that one on" ||
    fail "F6 while playing: paused at $held, said $(tail -1 "$work/err")"
stop_vuelo

[ $failures -eq 0 ] && echo "all run-time key checks passed"
exit $((failures > 0))
