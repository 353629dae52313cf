#!/usr/bin/env bash
# What a seek keeps stays bounded however far it goes: a headless run to frame 50,000,000 (the
# wave from frame 2, whose unseen frames are the costliest to keep) runs under an address-space
# limit of 1 GB and peaks within 64 MB of a run to frame 50,000.
# Usage: seek_memory_test.sh VUELO DATA
set -euo pipefail
vuelo=$1 data=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The peak resident memory in kB of a headless run to frame $1, which must end with status 0.
peak_kb() {
    if ! /usr/bin/time -o "$work/time" -f %M prlimit --as=1000000000 \
        "$vuelo" --headless --data "$data" --keys esc@1 --pause-at "$1" >/dev/null 2>"$work/err"; then
        echo "FAIL: the run to frame $1 did not end well: $(cat "$work/err")"
        exit 1
    fi
    tail -1 "$work/time"
}
near=$(peak_kb 50000)
far=$(peak_kb 50000000)
echo "peak memory: ${near} kB to frame 50,000, ${far} kB to frame 50,000,000"
if ((far - near > 64 * 1024)); then
    echo "FAIL: the far run kept $(((far - near) / 1024)) MB more"
    exit 1
fi
