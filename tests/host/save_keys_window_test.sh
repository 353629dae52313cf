#!/usr/bin/env bash
# A window run on a private X server, typed at by xdotool and recorded as lossless video with
# --save-keys, against the headless replay of the saved keys: the same frames in the same order.
# Usage: save_keys_window_test.sh VUELO
set -uo pipefail
vuelo=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
. "$here/make_fixture.sh"
. "$here/x_server.sh"

fail() { echo "FAIL: $*"; exit 1; }

# Waits until the window run has shown frame $1, which it dumps as it goes.
reach() {
    local file
    file=$(printf '%s/window/frame-%06d.png' "$work" "$1")
    for _ in $(seq 400); do
        [ -f "$file" ] && return 0
        kill -0 "$vuelo_pid" 2>/dev/null || fail "the window run ended before frame $1"
        sleep 0.05
    done
    fail "the window run did not reach frame $1"
}

# The frames of a video, one MD5 a line, a frame shown for several ticks counted once.
frames_of() {
    ffmpeg -v error -i "$1" -f framemd5 - | grep -v '^#' | awk -F, '{ print $NF }' | uniq
}

make_fixture "$work/data"
start_x_server
"$vuelo" --data "$work/data" --record "$work/window.mkv" --save-keys "$work/keys" \
    --dump-frames 1-100000 --dump-dir "$work/window" </dev/null >/dev/null 2>"$work/err" &
vuelo_pid=$!
find_window 10
reach 20
xdotool key ampersand
reach 50
xdotool key F1 F3
reach 90
xdotool key Escape
reach 140
xdotool key x
for _ in $(seq 200); do kill -0 "$vuelo_pid" 2>/dev/null || break; sleep 0.05; done
wait "$vuelo_pid"
status=$?
vuelo_pid=
[ $status = 0 ] || fail "the window run ended with status $status: $(cat "$work/err")"
keys=$(cat "$work/keys")
echo "saved keys: $keys"
[[ $keys == *0x26@* && $keys == *0xFA@* && $keys == *0xA8@* && $keys == *0x1B@* && $keys == *0x78@* ]] ||
    fail "the saved keys lack some that were typed"

"$vuelo" --headless --data "$work/data" --keys "$keys" --record "$work/replay.mkv" \
    --dump-frames 1-100000 --dump-dir "$work/replay" >/dev/null || fail "the replay failed"
frames_of "$work/window.mkv" >"$work/window.md5"
frames_of "$work/replay.mkv" >"$work/replay.md5"
shown=$(ls "$work/replay" | wc -l) distinct=$(wc -l <"$work/replay.md5")
[ "$shown" -ge 140 ] && [ "$distinct" -gt 50 ] ||
    fail "the replay shows $shown frames, $distinct of them distinct in the video"
cmp -s "$work/window.md5" "$work/replay.md5" || fail "the videos differ: $(diff "$work/window.md5" "$work/replay.md5" | head -5)"
[ "$(ls "$work/window" | wc -l)" = "$(ls "$work/replay" | wc -l)" ] || fail "the runs showed different numbers of frames"
for f in "$work"/window/*.png; do
    cmp -s "$f" "$work/replay/${f##*/}" || fail "${f##*/} differs"
done
echo "ok: the headless replay of the saved keys gives the window's $shown frames exactly" \
    "($distinct distinct in the video)"
