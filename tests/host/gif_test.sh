#!/usr/bin/env bash
# Records 200 headless frames as a GIF and reads it back with ImageMagick: the frames a browser
# would show, their delays, and their pixels and colours against the frames dumped as PNGs, scaled
# to the GIF's shape by repeating whole rows and columns (ImageMagick's -sample takes the pixel
# under each middle, as vuelo does).
# Usage: gif_test.sh VUELO
set -uo pipefail
vuelo=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/make_fixture.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

make_fixture "$work/data"
# Esc at frame 150 takes the run into the wave scene, so the recording holds both palettes. The
# GIF has the window's shape, 4:3 unless --no-aspect, at 640 x 480 from --scale 2 on (the default
# is 3).
cases=(
    "70|640x480|"
    "50|640x480|"
    "70|320x240|--scale 1"
    "70|320x200|--no-aspect"
)
for c in "${cases[@]}"; do
    IFS='|' read -r fps size shape <<< "$c"
    rm -rf "$work/dump" "$work/run.gif" "$work"/gif-*.png
    # shellcheck disable=SC2086 # the shape's options are words
    "$vuelo" --headless --data "$work/data" --frames 200 --keys esc@150 --fps $fps $shape \
        --record "$work/run.gif" --dump-frames 1-200 --dump-dir "$work/dump" 2>"$work/err" \
        || { fail "--fps $fps $shape: run failed: $(cat "$work/err")"; continue; }
    sizes=$(identify -format '%wx%h\n' "$work/run.gif" | sort -u)
    [ "$sizes" = "$size" ] || fail "--fps $fps $shape: frames of $sizes, expected $size"
    # Delays under 2/100 s are stretched by browsers, so at 70 fps every second frame is kept;
    # at 50 fps every frame lasts 2/100 s and is kept.
    step=$(( fps > 50 ? 2 : 1 ))
    # Not a terminal, so no progress line: only the one line that names the file at the end.
    line="vuelo: recorded '$work/run.gif': $(( 200 / step )) frames, [0-9.]+ s, [0-9.]+ [kM]B"
    [ "$(wc -l <"$work/err")" -eq 1 ] && grep -Eqx "$line" "$work/err" \
        || fail "--fps $fps $shape: expected one line naming the file, got: $(cat "$work/err")"
    delays=($(identify -format '%T ' "$work/run.gif"))
    frames=${#delays[@]}
    [ "$frames" -eq $(( 200 / step )) ] \
        || fail "--fps $fps $shape: $frames frames, expected $(( 200 / step ))"
    total=0
    for d in "${delays[@]}"; do
        [ "$d" -ge 2 ] || fail "--fps $fps $shape: a delay of $d/100 s"
        total=$((total + d))
    done
    # The delays add up to the run's time at this rate, to within the last frame's rounding.
    expected=$(( 200 * 100 / fps ))
    [ $(( total - expected )) -ge -3 ] && [ $(( total - expected )) -le 3 ] \
        || fail "--fps $fps $shape: delays add up to $total/100 s, expected about $expected"
    convert "$work/run.gif" -coalesce "png24:$work/gif-%03d.png"
    differing=0
    for ((j = 0; j < frames; j++)); do
        png=$(printf '%s/dump/frame-%06d.png' "$work" $(( 1 + j * step )))
        d=$(convert "$png" -sample "$size!" png24:- |
            compare -metric AE "$(printf '%s/gif-%03d.png' "$work" $j)" - null: 2>&1)
        [ "$d" = 0 ] || differing=$((differing + 1))
    done
    [ $differing -eq 0 ] \
        || fail "--fps $fps $shape: $differing GIF frames differ from the dumped frames"
    [ $failures -eq 0 ] && echo "ok: --fps $fps $shape: $frames $size frames, $total/100 s, all exact"
done
exit $((failures > 0))
