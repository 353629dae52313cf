#!/usr/bin/env bash
# The icon in the tree is what scripts/make-icon draws from this build's demo, byte for byte, so
# a change to the frames or the default data set cannot leave a stale icon behind.
# Usage: icon_test.sh SOURCE BUILD
set -euo pipefail
source=$1
build=$2
fresh=$(mktemp -d)
trap 'rm -rf "$fresh"' EXIT
"$source/scripts/make-icon" "$build" "$fresh" >/dev/null
for size in 128 256; do
    cmp "$fresh/$size/vuelo.png" "$source/dist/icons/$size/vuelo.png" ||
        { echo "FAIL: dist/icons/$size/vuelo.png is stale: run scripts/make-icon" >&2; exit 1; }
done
echo "icon test passed"
