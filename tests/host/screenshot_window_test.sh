#!/usr/bin/env bash
# F12's screenshots on a private X server: where they go (--capture-dir; started without a
# terminal, the pictures folder xdg-user-dir names, else ~/Pictures/vuelo; from a terminal, the
# starting directory), named by the frame and never overwriting, each exactly the frame with its
# frame number in a text chunk; and a capture folder that is missing, read-only or refuses the
# file's bytes (as a full disk does), said in one line on standard error and over the picture,
# with nothing left of the file and the run going on.
# Usage: screenshot_window_test.sh VUELO OSD_EXPECT
set -uo pipefail
vuelo=$(realpath "$1") osd_expect=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
. "$here/make_fixture.sh"
. "$here/x_server.sh"
. "$here/bad_folders.sh"
. "$here/osd_checks.sh"

patience=30

make_fixture "$work/data"
"$vuelo" --headless --data "$work/data" --pause-at 200 --dump-frames 200 --dump-dir "$work/ref" \
    >/dev/null || { echo "headless reference run failed"; exit 1; }
mkdir -p "$work/start" "$work/bin" "$work/nobin" "$work/given"
start_x_server

# A stand-in for xdg-user-dir answering $1 for PICTURES, as the real one reads it from the user's
# settings (and answers the home directory when none is set).
fake_xdg() {
    printf '#!/bin/sh\n[ "$1" = PICTURES ] && echo "%s"\n' "$1" >"$work/bin/xdg-user-dir"
    chmod +x "$work/bin/xdg-user-dir"
}

# Runs vuelo paused at frame 200 from $work/start with options $@, on a terminal when $terminal
# is set, with $path as its PATH; its standard error goes to $work/err.
run() {
    local command
    command=$(printf '%q ' "$vuelo" --data "$work/data" --pause-at 200 "$@")
    if [ -n "${terminal:-}" ]; then
        (cd "$work/start" && PATH=$path exec script -qec "exec $command 2>$work/err" /dev/null \
            </dev/null >/dev/null) &
    else
        (cd "$work/start" && PATH=$path exec $command </dev/null >/dev/null 2>"$work/err") &
    fi
    vuelo_pid=$!
    find_window $patience
    wait_title 'frame 200, paused$'
    xdotool key Tab
}

# Each place: a name, the folder the screenshots must go to, how the run is started.
places=(
    "capture-dir|$work/given|--capture-dir $work/given"
    "pictures named by xdg-user-dir|$HOME/Bilder/vuelo|xdg $HOME/Bilder"
    "no pictures folder set|$HOME/Pictures/vuelo|xdg $HOME"
    "no xdg-user-dir|$HOME/Pictures/vuelo|no-xdg"
    "a terminal|$work/start|terminal"
)
# Already there, in the folder --capture-dir names: never overwritten.
echo kept >"$work/given/vuelo-000200.png"
for place in "${places[@]}"; do
    IFS='|' read -r name dir how <<<"$place"
    terminal= path=$PATH options=()
    case $how in
    --capture-dir*) options=($how) ;;
    xdg*) fake_xdg "${how#xdg }"; path=$work/bin:$PATH ;;
    no-xdg) path=$work/nobin ;;
    terminal) terminal=1 ;;
    esac
    rm -rf "$HOME/Bilder" "$HOME/Pictures"
    run "${options[@]}"
    first=vuelo-000200.png second=vuelo-000200-2.png
    [ "$name" = capture-dir ] && first=vuelo-000200-2.png second=vuelo-000200-3.png
    shown=${dir/#$HOME\//\~/} # as the message says it
    expected saved 960 720 --message "saved $first in $shown" --message "saved $second in $shown"
    xdotool key F12 F12
    expect_osd "$name: the messages over the picture say where the screenshots went" saved 4
    wait_until '[ "$(grep -c "^vuelo: saved" "$work/err")" = 2 ]'
    [ "$(grep "^vuelo: saved" "$work/err")" = "vuelo: saved $dir/$first
vuelo: saved $dir/$second" ] || fail "$name: F12 twice said: $(cat "$work/err")"
    for shot in "$first" "$second"; do
        [ "$(compare -metric AE "$dir/$shot" "$work/ref/frame-000200.png" null: 2>&1)" = 0 ] &&
            identify -verbose "$dir/$shot" | grep -qxF "    frame: 200" &&
            echo "ok: $name: $dir/$shot is frame 200 exactly, and says so" ||
            fail "$name: $dir/$shot is not frame 200, with its number"
    done
    stop_vuelo
done
[ "$(cat "$work/given/vuelo-000200.png")" = kept ] && echo "ok: a screenshot never overwrites a file" ||
    fail "F12 overwrote vuelo-000200.png"
[ -z "$(ls "$work/data" "$work/ref" | grep '^vuelo-')" ] || fail "F12 saved beside the data"

# A capture folder F12 cannot write: one line on standard error and the same over the picture,
# nothing left behind, and the run goes on.
for case in "${bad_folders[@]}"; do
    IFS='|' read -r name reason <<<"$case"
    start_in_bad_folder "$name" 4 "$work/start"
    line="cannot write '$work/bad/vuelo-000200.png': $reason"
    expected failed 960 720 --message "$line"
    xdotool key Tab F12
    expect_osd "$name: the message over the picture says '$line'" failed 4
    wait_until '[ -s "$work/err" ]'
    [ "$(cat "$work/err")" = "vuelo: $line" ] && echo "ok: $name: standard error says so in one line" ||
        fail "$name: standard error said: $(cat "$work/err")"
    [ -z "$(ls -A "$work/bad" 2>/dev/null)" ] && echo "ok: $name: nothing is left of the file" ||
        fail "$name: left $(ls -A "$work/bad")"
    xdotool key Right
    wait_title 'frame 201, paused$' && echo "ok: $name: the run goes on"
    stop_vuelo
    chmod 755 "$work/bad" 2>/dev/null
done

[ $failures -eq 0 ] && echo "all screenshot checks passed"
exit $((failures > 0))
