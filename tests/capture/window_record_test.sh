#!/usr/bin/env bash
# Records the window on a private X server as .mp4 and .mkv, in real time: the videos play, at
# the run's rate, their first and last frames are the run's (the .mkv exactly), and a run ended
# by SIGTERM still leaves a whole video.
# Usage: window_record_test.sh VUELO
set -uo pipefail
vuelo=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../host/make_fixture.sh"
. "$here/../host/x_server.sh"

make_fixture "$work/data"
"$vuelo" --headless --data "$work/data" --frames 140 --dump-frames 1,140 --dump-dir "$work/ref" \
    >/dev/null || { echo "headless reference run failed"; exit 1; }
start_x_server

probe() { # file field
    ffprobe -v error -count_frames -select_streams v:0 -show_entries "stream=$2" \
        -of default=noprint_wrappers=1:nokey=1 "$1"
}

# The first and the last frame of a video as 320 x 200 PNGs, sampled at the middle of each
# screen pixel.
ends() { # video
    ffmpeg -v error -i "$1" -vf "scale=320:200:flags=neighbor" -f image2 "$work/decoded-%04d.png"
    local all=("$work"/decoded-*.png)
    mv "${all[0]}" "$work/first.png" && mv "${all[-1]}" "$work/last.png"
    rm -f "$work"/decoded-*.png
}

for name in run.mp4 run.mkv; do
    rm -f "$work/$name"
    started=$(date +%s%N)
    "$vuelo" --data "$work/data" --frames 140 --record "$work/$name" </dev/null >/dev/null \
        2>"$work/err" || { fail "$name: the window run failed: $(cat "$work/err")"; continue; }
    seconds=$((($(date +%s%N) - started) / 1000000000))
    [ "$(ls "$work" | grep -c "$name")" = 1 ] || fail "$name: more than the video was left"
    errors=$(ffmpeg -v error -i "$work/$name" -f null - 2>&1)
    [ -z "$errors" ] || fail "$name: does not decode cleanly: $errors"
    [ "$(probe "$work/$name" r_frame_rate)" = 70/1 ] || fail "$name: not at 70 frames a second"
    # 140 frames at about 70 a second: at least one tick each, more where the window was late.
    frames=$(probe "$work/$name" nb_read_frames)
    [ "$frames" -ge 140 ] && [ "$frames" -le $(((seconds + 1) * 70)) ] \
        || fail "$name: $frames frames for a run of 140 frames in about $seconds s"
    ends "$work/$name"
    # H.264 keeps a pixel's colour within a little; the lossless video keeps it exactly.
    limit=0
    [ $name = run.mp4 ] && limit=2000
    for end in first:1 last:140; do
        picture=${end%:*} frame=$(printf '%s/ref/frame-%06d.png' "$work" ${end#*:})
        d=$(compare -metric AE -fuzz 6% "$work/$picture.png" "$frame" null: 2>&1)
        [ "${d%% *}" -le $limit ] 2>/dev/null \
            || fail "$name: the $picture frame differs from frame ${end#*:} in $d pixels"
    done
    [ $failures -eq 0 ] && echo "ok: $name: $frames frames at 70 a second, first and last right"
done

# SIGTERM in the middle of the flight, once frame 40's dump shows it is well under way (within a
# bound for a loaded machine): the program ends with 0 and the video is whole, with every frame
# before 40 in it (frame 40 itself may meet the signal between its dump and its recording).
for name in run.mp4 run.mkv; do
    rm -rf "$work/$name" "$work/dump"
    "$vuelo" --data "$work/data" --record "$work/$name" --dump-frames 40 --dump-dir "$work/dump" \
        </dev/null >/dev/null 2>&1 &
    pid=$!
    for _ in $(seq 1200); do
        [ -f "$work/dump/frame-000040.png" ] || ! kill -0 $pid 2>/dev/null && break
        sleep 0.05
    done
    [ -f "$work/dump/frame-000040.png" ] || fail "$name: frame 40 was never dumped"
    kill -TERM $pid
    wait $pid
    status=$?
    [ $status = 0 ] || fail "$name: SIGTERM: status $status"
    errors=$(ffmpeg -v error -i "$work/$name" -f null - 2>&1)
    frames=$(probe "$work/$name" nb_read_frames)
    [ -z "$errors" ] && [ "${frames:-0}" -ge 39 ] && echo "ok: $name: SIGTERM leaves $frames frames" \
        || fail "$name: after SIGTERM: $frames frames, $errors"
done
exit $((failures > 0))
