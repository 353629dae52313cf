#!/usr/bin/env bash
# F10's recordings on a private X server: F10 stops --record's recording, then starts and stops
# recordings of its own in the capture folder, named by their first frame and never overwriting,
# each holding exactly the frames from its start to its stop (however the run steps, plays and
# goes back meanwhile) as the headless run records them (.mkv) or dumps them (.gif); the status line (title and picture) says
# "recording" and its length while one runs, and the messages say where it goes and that it is
# saved; without --record, a .mp4 in the videos folder; and a capture folder that is missing,
# read-only or refuses the bytes (as a full disk does), said in one line on standard error and
# over the picture, with nothing left of the file and the run going on.
# Usage: record_key_window_test.sh VUELO OSD_EXPECT
set -uo pipefail
vuelo=$(realpath "$1") osd_expect=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
. "$here/make_fixture.sh"
. "$here/x_server.sh"
. "$here/bad_folders.sh"
. "$here/osd_checks.sh"

patience=30

# The frames a video holds, or why it holds none.
video_frames() {
    ffprobe -v error -count_frames -select_streams v:0 -show_entries stream=nb_read_frames \
        -of default=noprint_wrappers=1:nokey=1 "$1" 2>&1
}
# The frame the title shows.
shown() { xdotool getwindowname "$window" | sed -E 's/.*frame ([0-9]+).*/\1/'; }
# The status line, as the title has it.
status_line() { xdotool getwindowname "$window" | sed 's/^vuelo – //'; }

# The frames of a video, one MD5 a line, a frame shown for several ticks counted once.
frames_of() {
    ffmpeg -v error -i "$1" -f framemd5 - | grep -v '^#' | awk -F, '{ print $NF }' | uniq
}
# Frames $1 to $2 of the headless run, one MD5 a line as frames_of gives them.
straight_frames() {
    sed -n "$1,$2p" "$work/straight.all" | uniq
}

make_fixture "$work/data"
mkdir -p "$work/caps"
# At the refresh's rate, each frame of the headless run takes exactly one tick.
"$vuelo" --headless --data "$work/data" --frames 600 --record "$work/straight.mkv" >/dev/null ||
    { echo "headless reference run failed"; exit 1; }
ffmpeg -v error -i "$work/straight.mkv" -f framemd5 - | grep -v '^#' | awk -F, '{ print $NF }' \
    >"$work/straight.all"
start_x_server

# --record's recording runs from the start, and the status line says so with its length.
start_vuelo --pause-at 140 --record "$work/first.mkv" --capture-dir "$work/caps"
wait_title 'frame 140, paused, recording 0:02$' && echo "ok: the title says '$title'"
line=$(status_line)
expected running 960 720 --status "$line"
expect_osd "the status line over the picture says '$line'" running
xdotool key F10
wait_title 'frame 140, paused$' && echo "ok: F10 stops --record's recording"
wait_until 'grep -q "^vuelo: recorded .*first.mkv.: " "$work/err"' &&
    [ -s "$work/first.mkv" ] || fail "stopping --record's recording said: $(cat "$work/err")"
# The frames before 140 came at speed, many to a tick, the last of each tick the one kept: the
# file ends with the frame that was on screen, 140.
[ "$(frames_of "$work/first.mkv" | tail -1)" = "$(straight_frames 140 140)" ] &&
    echo "ok: first.mkv ends with frame 140, held through the pause" ||
    fail "first.mkv does not end with frame 140"

# F10 again starts a recording of frame 140 in --record's format, in the capture folder; stepping,
# playing and going back by replay, it takes each frame once, in order. (A recording follows real
# time, keeping of frames that come faster than its rate the last of each tick: here they come
# slower.)
xdotool key F10
wait_title 'frame 140, paused, recording 0:00$' && echo "ok: F10 starts a recording: '$title'"
line=$(status_line)
expected started 960 720 --status "$line" --message "saved first.mkv" \
    --message "recording to vuelo-000140.mkv in $work/caps"
expect_osd "the messages say what was saved and where the next recording goes" started 4
xdotool key --delay 100 Right Right Right
wait_title 'frame 143, paused, recording 0:00$'
xdotool key F7 F5
sleep 3
xdotool key F5 F7 F7
wait_title 'frame [0-9]+, paused, recording 0:0[1-9]$' &&
    echo "ok: the length grows with the frames recorded: '$title'"
played=$(shown)
xdotool key --delay 100 Left Left Left Left Left
wait_title "frame $((played - 5)), paused, recording"
xdotool key --delay 100 Right Right Right Right Right Right Right Right
wait_title "frame $((played + 3)), paused, recording"
last=$(shown)
xdotool key F10
wait_title "frame $last, paused\$"
saved=$work/caps/vuelo-000140.mkv
wait_until '[ -f "$saved" ]' || fail "$saved was not saved: $(cat "$work/err")"
if [ "$(frames_of "$saved")" = "$(straight_frames 140 "$last")" ]; then
    echo "ok: vuelo-000140.mkv holds frames 140 to $last exactly, each once"
else
    fail "vuelo-000140.mkv is not frames 140 to $last: $(diff <(frames_of "$saved") \
        <(straight_frames 140 "$last") | head -4)"
fi
# Twice more at the same frame: a second name, never the first overwritten.
xdotool key F10
wait_title "frame $last, paused, recording 0:00\$"
xdotool key F10
wait_title "frame $last, paused\$"
xdotool key F10
wait_title "frame $last, paused, recording 0:00\$"
xdotool key F10
wait_title "frame $last, paused\$"
name=$(printf 'vuelo-%06d' "$last")
wait_until '[ -f "$work/caps/$name-2.mkv" ]'
[ "$(frames_of "$work/caps/$name.mkv")" = "$(straight_frames "$last" "$last")" ] &&
    [ "$(frames_of "$work/caps/$name-2.mkv")" = "$(straight_frames "$last" "$last")" ] &&
    echo "ok: two recordings of frame $last: $name.mkv and $name-2.mkv, each that frame" ||
    fail "two recordings of frame $last: $(ls "$work/caps")"
said=$(grep -v '^vuelo: recorded' "$work/err")
want="vuelo: recording to vuelo-000140.mkv in $work/caps
vuelo: saved vuelo-000140.mkv
vuelo: recording to $name.mkv in $work/caps
vuelo: saved $name.mkv
vuelo: recording to $name-2.mkv in $work/caps
vuelo: saved $name-2.mkv"
[ "$said" = "$want" ] && echo "ok: standard error says each start and end in a line" ||
    fail "standard error said: $said"
# Ended by SIGTERM while one runs, the program saves it whole.
xdotool key F10
wait_title "frame $last, paused, recording 0:00\$"
stop_vuelo
[ "$(frames_of "$work/caps/$name-3.mkv")" = "$(straight_frames "$last" "$last")" ] &&
    [ "$(tail -1 "$work/err")" = "vuelo: saved $name-3.mkv" ] &&
    echo "ok: ended by SIGTERM, the program saves $name-3.mkv whole" ||
    fail "ended by SIGTERM while recording: $(tail -1 "$work/err"); $(ls "$work/caps")"
[ "$(ls -A "$work/caps" | wc -l)" = 4 ] || fail "the capture folder holds more: $(ls -A "$work/caps")"

# In --record's .gif, twice in one run: each GIF exactly its frames, each once (the headless run's
# dumps, scaled to the GIF's shape by repeating whole rows and columns).
"$vuelo" --headless --data "$work/data" --frames 120 --dump-frames 100-120 --dump-dir "$work/ref" \
    >/dev/null || { echo "headless dump run failed"; exit 1; }
mkdir -p "$work/gifs"
start_vuelo --pause-at 100 --record "$work/first.gif" --capture-dir "$work/gifs"
wait_title 'frame 100, paused, recording'
xdotool key F10
wait_title 'frame 100, paused$'
rm -f "$work"/gif-*.png
wait_until '[ -s "$work/first.gif" ]' && convert "$work/first.gif" -coalesce "png24:$work/gif-%d.png"
gif_frames=$(ls "$work"/gif-*.png 2>/dev/null | wc -l)
d=$(convert "$work/ref/frame-000100.png" -sample '640x480!' png24:- |
    compare -metric AE "$work/gif-$((gif_frames - 1)).png" - null: 2>&1)
[ "$d" = 0 ] && echo "ok: first.gif ends with frame 100, held through the pause" ||
    fail "first.gif does not end with frame 100 ($d pixels differ)"
for from in 100 110; do
    xdotool key F10
    wait_title "frame $from, paused, recording 0:00\$"
    xdotool key --delay 100 Right Right Right Right
    wait_title "frame $((from + 4)), paused, recording"
    xdotool key F10
    wait_title "frame $((from + 4)), paused\$"
    gif=$work/gifs/vuelo-000$from.gif
    wait_until '[ -f "$gif" ]' || { fail "$gif was not saved: $(cat "$work/err")"; continue; }
    rm -f "$work"/gif-*.png
    convert "$gif" -coalesce "png24:$work/gif-%d.png"
    differing=0
    for j in 0 1 2 3 4; do
        d=$(convert "$(printf '%s/ref/frame-%06d.png' "$work" $((from + j)))" -sample '640x480!' \
            png24:- | compare -metric AE "$work/gif-$j.png" - null: 2>&1)
        [ "$d" = 0 ] || differing=$((differing + 1))
    done
    [ "$(ls "$work"/gif-*.png | wc -l)" = 5 ] && [ $differing = 0 ] &&
        echo "ok: vuelo-000$from.gif holds frames $from to $((from + 4)) exactly" ||
        fail "vuelo-000$from.gif: $(ls "$work"/gif-*.png | wc -l) frames, $differing differ"
    xdotool key --delay 100 Right Right Right Right Right Right
    wait_title "frame $((from + 10)), paused\$"
done
stop_vuelo

# Without --record or --capture-dir, and started without a terminal: a .mp4 in the vuelo folder
# of the videos folder that xdg-user-dir names.
mkdir -p "$work/bin"
printf '#!/bin/sh\n[ "$1" = VIDEOS ] && echo "%s"\n' "$HOME/Filme" >"$work/bin/xdg-user-dir"
chmod +x "$work/bin/xdg-user-dir"
PATH=$work/bin:$PATH start_vuelo --pause-at 200
wait_title 'frame 200, paused$'
xdotool key F10
wait_title 'frame 200, paused, recording 0:00$'
xdotool key F5
sleep 1
xdotool key F10
wait_title 'frame [0-9]+$'
video=$HOME/Filme/vuelo/vuelo-000200.mp4
wait_until '[ -f "$video" ]'
frames=$(video_frames "$video")
[ "${frames:-0}" -ge 20 ] 2>/dev/null && echo "ok: F10 without --record saved $video, $frames frames" ||
    fail "F10 without --record: $video has '$frames' frames; $(cat "$work/err")"
grep -qxF "vuelo: recording to vuelo-000200.mp4 in ~/Filme/vuelo" "$work/err" ||
    fail "the start of the .mp4 said: $(cat "$work/err")"
# Ended by SIGTERM during a .mp4, whose module the first F10 loaded: the last frames are still
# converted with it, and the file is saved whole.
xdotool key F10
wait_title ', recording 0:0[1-9]$'
at=$(sed -n 's/^vuelo: recording to \(vuelo-[0-9]*\.mp4\) in .*/\1/p' "$work/err" | tail -1)
kill "$vuelo_pid"
wait "$vuelo_pid"
status=$?
vuelo_pid=
frames=$(video_frames "$HOME/Filme/vuelo/$at")
[ "$status" = 0 ] && [ "${frames:-0}" -ge 20 ] 2>/dev/null &&
    [ "$(tail -1 "$work/err")" = "vuelo: saved $at" ] &&
    echo "ok: ended by SIGTERM during $at, it is saved whole, $frames frames" ||
    fail "ended by SIGTERM during a .mp4: status $status, '$frames' frames; $(tail -2 "$work/err")"

# A capture folder F10 cannot write: one line on standard error and the same over the picture,
# nothing left behind, no recording running, and the run goes on.
for case in "${bad_folders[@]}"; do
    IFS='|' read -r name reason <<<"$case"
    start_in_bad_folder "$name" 64
    line="cannot write '$work/bad/vuelo-000200.mp4': $reason"
    xdotool key Tab F10
    if [[ $name = refusing* ]]; then
        # The recording starts, and the disk refuses its frames as they come.
        wait_title 'frame 200, paused, recording'
        xdotool key F5
        expected failed 960 720 --message "recording to vuelo-000200.mp4 in $work/bad" \
            --message "$line"
        expect_osd "$name: the message over the picture says '$line'" failed
        wait_title 'frame [0-9]+$' && echo "ok: $name: the recording ended itself"
        xdotool key F5
    else
        expected failed 960 720 --message "$line"
        expect_osd "$name: the message over the picture says '$line'" failed 4
    fi
    wait_until 'grep -q "^vuelo: cannot" "$work/err"'
    [ "$(grep -v '^vuelo: recording to' "$work/err")" = "vuelo: $line" ] &&
        echo "ok: $name: standard error says so in one line" ||
        fail "$name: standard error said: $(cat "$work/err")"
    [ -z "$(ls -A "$work/bad" 2>/dev/null)" ] && echo "ok: $name: nothing is left of the file" ||
        fail "$name: left $(ls -A "$work/bad")"
    xdotool key Right
    wait_title 'frame [0-9]+, paused$' && echo "ok: $name: the run goes on, with no recording"
    stop_vuelo
    chmod 755 "$work/bad" 2>/dev/null
done

[ $failures -eq 0 ] && echo "all recording key checks passed"
exit $((failures > 0))
