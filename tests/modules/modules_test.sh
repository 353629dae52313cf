#!/usr/bin/env bash
# The window and video modules are mapped only by a run that needs them: a headless run, with or
# without a GIF, maps neither them nor SDL2, X11, Wayland or FFmpeg's libraries (read from
# /proc/PID/maps once the run's first frame is out), while a video recording maps its module. A
# vuelo whose modules are missing or broken says so in one line with status 2 for a window or a
# video, and still records a GIF byte for byte as the whole build does.
# Usage: modules_test.sh VUELO WINDOW VIDEO  (WINDOW, VIDEO: ON when the build has that module)
set -uo pipefail
vuelo=$(realpath "$1") window=$2 video=$3
here=$(cd "$(dirname "$0")/../host" && pwd)
. "$here/make_fixture.sh"
work=$(mktemp -d)
run_pid=
cleanup() {
    [ -n "$run_pid" ] && kill -KILL "$run_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
make_fixture "$work/data"

# The objects a long headless run of $1 with arguments $2... maps once its first frame is dumped,
# one a line in $mapped.
maps_of() {
    local program=$1
    shift
    rm -rf "$work/dump"
    "$program" --headless --data "$work/data" --frames 1000000 --dump-frames 1 \
        --dump-dir "$work/dump" "$@" >/dev/null 2>"$work/err" &
    run_pid=$!
    for ((i = 0; i < 1500; i++)); do
        [ -f "$work/dump/frame-000001.png" ] && break
        sleep 0.02
    done
    [ -f "$work/dump/frame-000001.png" ] || fail "$*: no first frame: $(cat "$work/err")"
    mapped=$(awk 'NF >= 6 { print $6 }' "/proc/$run_pid/maps" | sort -u)
    # Killed outright: a video recording would otherwise first finish its file.
    kill -KILL "$run_pid"
    wait "$run_pid" 2>/dev/null
    run_pid=
}

optional='libSDL2|libX11|libxcb|libwayland|libavcodec|libavformat|libavutil|libswscale|vuelo-(window|video)\.so'
for args in "" "--record $work/run.gif"; do
    maps_of "$vuelo" $args
    grep -q 'libc\.so' <<<"$mapped" || fail "[$args] the maps were not read: $mapped"
    unwanted=$(grep -E "$optional" <<<"$mapped")
    [ -z "$unwanted" ] || fail "headless [$args] maps $(echo $unwanted)"
done
if [ "$video" = ON ]; then
    maps_of "$vuelo" --record "$work/run.mp4"
    for object in vuelo-video.so libavcodec; do
        grep -q "$object" <<<"$mapped" || fail "a video recording does not map $object"
    done
fi

# The program alone, without its modules beside it or in the library directory: status 2 and one
# line for what needs a module; a GIF as the whole build records it.
mkdir -p "$work/alone/bin"
cp "$vuelo" "$work/alone/bin/vuelo"
alone=$work/alone/bin/vuelo
"$vuelo" --headless --data "$work/data" --frames 30 --record "$work/whole.gif" ||
    fail "the whole build records no GIF"
"$alone" --headless --data "$work/data" --frames 30 --record "$work/alone.gif" 2>"$work/err" ||
    fail "alone, a GIF run failed: $(cat "$work/err")"
cmp -s "$work/whole.gif" "$work/alone.gif" || fail "alone, the GIF differs from the whole build's"

# expect_refusal PATTERN ARGS...: status 2 and one line on standard error matching PATTERN.
expect_refusal() {
    local pattern=$1 status=0
    shift
    DISPLAY=:99 "$alone" --data "$work/data" --frames 5 "$@" >"$work/out" 2>"$work/err" || status=$?
    [ "$status" -eq 2 ] || fail "[$*] status $status, not 2"
    [ "$(wc -l <"$work/err")" -eq 1 ] || fail "[$*] said more than one line: $(cat "$work/err")"
    grep -qE "$pattern" "$work/err" || fail "[$*] said: $(cat "$work/err")"
}
video_missing='^vuelo: cannot record .*video needs the vuelo-video package \(no vuelo-video\.so in .*\); \.gif works without it$'
[ "$video" = ON ] || video_missing='^vuelo: cannot record .*no video recording'
expect_refusal "$video_missing" --headless --record "$work/run.mp4"
expect_refusal "$video_missing" --headless --record "$work/run.mkv"
window_missing='^vuelo: cannot open a window \(no vuelo-window\.so in .*\); run it with --headless'
[ "$window" = ON ] || window_missing='^vuelo: this build has no window'
expect_refusal "$window_missing"
if [ "$video" = ON ]; then
    # Broken modules: one that is no shared object, and one without the entry vuelo asks for.
    printf 'not a module' >"$work/alone/bin/vuelo-video.so"
    expect_refusal 'vuelo-video package \(.*vuelo-video\.so: .*\)' --headless --record "$work/r.mp4"
    if [ "$window" = ON ]; then
        cp "$(dirname "$vuelo")/vuelo-window.so" "$work/alone/bin/vuelo-video.so"
        expect_refusal 'vuelo-video\.so has no vuelo_video_module' --headless --record "$work/r.mp4"
    fi
fi

[ "$failures" -eq 0 ] || { echo "$failures failures"; exit 1; }
echo "modules test passed"
