#!/usr/bin/env bash
# Outputs that fail late, after the checks before the run found them writable: the keys, the
# records of --inspect and dumped frames, each on a disk that fills up (a small tmpfs, mounted in
# a user and mount namespace of the test's own), in a directory that turns read-only during the
# run (for a user other than root, as root writes anywhere), and over a file size limit
# (RLIMIT_FSIZE, whose signal vuelo must not die of). Each ends with status 2 and one line naming
# the lost file, leaves no part of it, and dumps stop where the failure came: every frame before
# it whole, with all its files, none after. Then a recording over the limit, whose keys are
# still saved.
# Usage: late_failure_test.sh VUELO ON|OFF (whether the build records video)
set -uo pipefail
vuelo=$(realpath "$1")
video=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../host/make_fixture.sh"
work=$(mktemp -d)
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
chmod 755 "$work"
# Runs as another user read no config of the user running the test.
export XDG_CONFIG_HOME=$work/config
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

make_fixture "$work/data"
# Root writes into a read-only directory, so the read-only cases run as nobody.
as_user=()
[ "$(id -u)" = 0 ] && as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
# Each frame's files when nothing fails, for the frames the dumps list first.
"$vuelo" --headless --data "$work/data" --frames 60 --dump-frames 27-60 --dump-raw \
    --dump-dir "$work/reference" 2>/dev/null || { echo "the reference run failed"; exit 1; }

# Runs vuelo with DIR a tmpfs of SIZE, filled up before the run when `full`, and copies what it
# holds afterwards into COPY; the status is vuelo's.
on_small_disk() { # SIZE full|empty DIR COPY VUELO-ARGUMENTS...
    unshare -rm sh -c '
        mount -t tmpfs -o size="$1" vuelo-test "$3" || exit 99
        [ "$2" = full ] && cat /dev/zero >"$3/fill" 2>/dev/null
        dir=$3 copy=$4
        shift 4
        "$@"
        status=$?
        rm -f "$dir/fill"
        cp -a "$dir/." "$copy/"
        exit $status' sh "$@"
}

# Runs vuelo as a user other than root until READY exists, makes DIR read-only, and lets the
# run end, by itself (a dump fails) or at SIGTERM.
read_only_during_run() { # DIR READY VUELO-ARGUMENTS...
    local dir=$1 ready=$2
    shift 2
    "${as_user[@]}" "$vuelo" "$@" &
    local pid=$!
    for _ in $(seq 1200); do
        [ -f "$ready" ] || ! kill -0 $pid 2>/dev/null && break
        sleep 0.05
    done
    chmod 555 "$dir"
    for _ in $(seq 100); do kill -0 $pid 2>/dev/null || break; sleep 0.05; done
    kill -TERM $pid 2>/dev/null
    wait $pid
}

# A dumped file that is whole: a PNG to its last chunk, video memory and the DAC to their sizes,
# and the reference's bytes where it has the frame.
whole() { # FILE
    case $1 in
    *.png) [ "$(tail -c 8 "$1" | od -An -tx1 | tr -d ' \n')" = 49454e44ae426082 ] ;;
    *.vga) [ "$(stat -c %s "$1")" = 64000 ] ;;
    *.dac) [ "$(stat -c %s "$1")" = 768 ] ;;
    esac || return 1
    [ ! -f "$work/reference/${1##*/}" ] || cmp -s "$1" "$work/reference/${1##*/}"
}

# What DIR holds: frames 27 up to the one the line names, each whole with all its KINDS, and
# nothing of that frame or after it; in a directory that turns read-only, the files of the frame
# that failed named before it did stay, as nothing can be taken out of it then.
check_dumps() { # CASE DIR KINDS WHY
    local name=$1 dir=$2 kinds=$3 why=$4 failed file
    failed=$(sed -En "s|^vuelo: cannot write '$dir/frame-0*([0-9]+)\.[a-z]{3}': $why\$|\1|p" \
        "$work/err")
    if [ "$(wc -l <"$work/err")" != 1 ] || [ -z "$failed" ]; then
        fail "$name: expected one line naming a dumped file ($why), got: $(cat "$work/err")"
        return
    fi
    for ((frame = 27; frame < failed; frame++)); do
        for kind in $kinds; do
            file=$dir/$(printf 'frame-%06d.%s' $frame "$kind")
            whole "$file" || fail "$name: ${file##*/}, before the failure, is not whole"
        done
    done
    extra=$(cd "$dir" && ls | awk -v failed="$failed" -v partial="$([ "$why" = "Permission denied" ] && echo 1)" \
        '{ n = substr($0, 7, 6) + 0 } substr($0, 1, 6) != "frame-" || n > failed || (n == failed && !partial)')
    [ -z "$extra" ] || fail "$name: files of the frame that failed or after it: $extra"
    [ $failures -eq 0 ] && echo "ok: $name: status 2, frames 27 to $((failed - 1)) whole, none after"
}

# A side file lost: the one line names it, and nothing of it is left.
check_lost() { # CASE FILE WHY
    [ "$(cat "$work/err")" = "vuelo: cannot write '$2': $3" ] \
        || fail "$1: expected the line naming '$2' ($3), got: $(cat "$work/err")"
    [ -e "$2" ] && fail "$1: a part of $2 was left"
    [ $failures -eq 0 ] && echo "ok: $1: status 2, one line"
}

check() { # CASE OUTPUT DIR STATUS WHY [KINDS]
    [ "$4" = 2 ] || fail "$1: status $4, not 2"
    case $2 in
    keys) check_lost "$1" "$3/run.keys" "$5" ;;
    inspect) check_lost "$1" "$3/inspect.jsonl" "$5" ;;
    dumps) check_dumps "$1" "$3" "${6:-png vga dac}" "$5" ;;
    esac
}

# The options of each output written into DIR.
output_args() { # OUTPUT DIR
    case $1 in
    keys) echo "--keys a@1,b@2 --save-keys $2/run.keys" ;;
    inspect) echo "--dump-dir $2 --inspect 2:5,5" ;;
    dumps) echo "--dump-dir $2 --dump-frames 27-1000000 --dump-raw" ;;
    esac
}

for output in keys inspect dumps; do
    # A full disk: for the small files, full from the start; the dumps fill it up on the way.
    dir=$work/disk-$output copy=$work/copy-$output
    mkdir "$dir" "$copy"
    fullness=full size=64k
    [ $output = dumps ] && fullness=empty size=512k
    # shellcheck disable=SC2046 # the output's options are words
    on_small_disk $size $fullness "$dir" "$copy" "$vuelo" --headless --data "$work/data" \
        --frames 60 --jobs 5 $(output_args $output "$dir") 2>"$work/err"
    status=$?
    [ $status = 99 ] && { fail "cannot mount a tmpfs in a user namespace (unshare -rm)"; break; }
    sed -i "s|'$dir/|'$copy/|" "$work/err"
    check "$output on a full disk" $output "$copy" $status "No space left on device"

    # A directory made read-only once the run, which has no end of its own, is under way, as a
    # dump shows: frame 5's elsewhere, or in the dump directory; or the dumps' own.
    dir=$work/read-only-$output aux=$work/aux-$output
    mkdir -m 777 "$dir" "$aux"
    under_way="--dump-frames 5 --dump-dir $aux" ready=$aux/frame-000005.png
    [ $output = inspect ] && under_way="--dump-frames 5" ready=$dir/frame-000005.png
    [ $output = dumps ] && under_way= ready=$dir/frame-000030.png
    # shellcheck disable=SC2046,SC2086
    read_only_during_run "$dir" "$ready" --headless --data "$work/data" --frames 1000000 \
        --jobs 5 $(output_args $output "$dir") $under_way 2>"$work/err"
    status=$?
    check "$output in a directory turned read-only" $output "$dir" $status "Permission denied"
    chmod 755 "$dir"

    # A file size limit: the keys and the record are longer than it; the dumps' lets the PNGs of
    # frames 27 to 31 pass (and no .vga), and fails on the first after them that is larger.
    dir=$work/limit-$output
    mkdir "$dir"
    limit=8 kinds=
    [ $output = inspect ] && limit=40
    if [ $output = dumps ]; then
        limit=$(cd "$work/reference" && stat -c %s frame-0000{27..31}.png | sort -n | tail -1)
        args="--dump-dir $dir --dump-frames 27-60" kinds=png
    else
        args=$(output_args $output "$dir")
    fi
    # Standard error goes through a pipe, as a file of its own would be held to the limit too.
    # shellcheck disable=SC2086
    prlimit --fsize=$limit -- "$vuelo" --headless --data "$work/data" --frames 60 --jobs 5 \
        $args 2>&1 >/dev/null | cat >"$work/err"
    status=${PIPESTATUS[0]}
    check "$output over a file size limit" $output "$dir" $status "File too large" $kinds
    [ $output = dumps ] && [ ! -f "$dir/frame-000031.png" ] \
        && fail "dumps over a file size limit: frames 27 to 31 fit under it, yet were not dumped"
done

# A recording over the limit says so, with status 2, and the keys are saved all the same.
name=run.gif
[ "$video" = ON ] && name=run.mkv
dir=$work/limit-recording
mkdir "$dir"
prlimit --fsize=2000000 -- "$vuelo" --headless --data "$work/data" --frames 3000 \
    --keys a@5 --record "$dir/$name" --save-keys "$dir/run.keys" 2>&1 >/dev/null | cat >"$work/err"
status=${PIPESTATUS[0]}
[ $status = 2 ] && [ "$(cat "$work/err")" = "vuelo: cannot write '$dir/$name': File too large" ] \
    && [ "$(cat "$dir/run.keys")" = 0x61@5 ] && [ "$(ls "$dir")" = run.keys ] \
    && echo "ok: $name over a file size limit: status 2, one line, the keys saved" \
    || fail "$name over a file size limit: status $status, $(cat "$work/err"), left $(ls "$dir")"
exit $((failures > 0))
