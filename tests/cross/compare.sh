#!/usr/bin/env bash
# Runs a program of this build and the same program of a build for another CPU, the latter under
# an emulator, with the same arguments, and compares every file the two write byte for byte.
# Usage: compare.sh NATIVE CROSS ARG...
#   In the arguments, @OUT@ stands for the directory each program writes into (empty at start).
#   CROSS_EMULATOR runs CROSS (default: qemu-aarch64).
set -uo pipefail
native=$1 cross=$2
shift 2
read -r -a emulator <<< "${CROSS_EMULATOR:-qemu-aarch64}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Both run at once; each gets its own output directory and its own copy of the arguments.
run() {
    local side=$1 out="$work/$1" start=$SECONDS status
    shift
    mkdir "$out"
    "$@" "${args[@]//@OUT@/$out}" > "$work/$side.log" 2>&1
    status=$?
    echo $((SECONDS - start)) > "$work/$side.seconds"
    return $status
}
args=("$@")
run native "$native" & native_pid=$!
run cross "${emulator[@]}" "$cross" & cross_pid=$!
wait $native_pid; native_status=$?
wait $cross_pid; cross_status=$?
echo "$(basename "$native") took $(cat "$work/native.seconds") s here," \
     "$(cat "$work/cross.seconds") s under ${emulator[0]}"
for side in native cross; do
    status=${side}_status
    if [ "${!status}" -ne 0 ]; then
        echo "FAIL: the $side run ended with status ${!status}:"
        cat "$work/$side.log"
        exit 1
    fi
done

(cd "$work/native" && find . -type f | sort) > "$work/native.files"
(cd "$work/cross" && find . -type f | sort) > "$work/cross.files"
files=$(wc -l < "$work/native.files")
[ "$files" -gt 0 ] || { echo "FAIL: the native run wrote no file"; exit 1; }
if ! cmp -s "$work/native.files" "$work/cross.files"; then
    echo "FAIL: the two runs wrote different files:"
    diff "$work/native.files" "$work/cross.files"
    exit 1
fi

# Each differing file is named with the number of bytes that differ (pixels, in a .vga frame).
declare -A compared=() differ=() bytes=()
differing=0
while read -r file; do
    kind=${file##*.}
    compared[$kind]=$((${compared[$kind]:-0} + 1))
    cmp -s "$work/native/$file" "$work/cross/$file" && continue
    count=$(cmp -l "$work/native/$file" "$work/cross/$file" 2>/dev/null | wc -l)
    differ[$kind]=$((${differ[$kind]:-0} + 1))
    bytes[$kind]=$((${bytes[$kind]:-0} + count))
    differing=$((differing + 1))
    [ $differing -le 40 ] && echo "differs: ${file#./} ($count bytes)"
done < "$work/native.files"
for kind in $(printf '%s\n' "${!compared[@]}" | sort); do
    echo ".$kind: ${differ[$kind]:-0} of ${compared[$kind]} files differ," \
         "${bytes[$kind]:-0} bytes in all"
done
if [ $differing -gt 0 ]; then
    echo "FAIL: $differing of $files files differ"
    exit 1
fi
echo "ok: all $files files are identical"
