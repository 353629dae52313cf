#!/usr/bin/env bash
# Every build/... path the README names exists in the build, as written; the files scripts/run
# makes as it runs (build/vuelo.gif, build/captures) are named by scripts/run itself instead.
# Usage: readme_paths_test.sh SOURCE_DIR BUILD_DIR
set -uo pipefail
source_dir=$1 build_dir=$2
made_by_run=(build/vuelo.gif build/captures)
failures=0 checked=0
for path in $(grep -o 'build/[A-Za-z0-9_./-]*[A-Za-z0-9_]' "$source_dir/README.md" | sort -u); do
    checked=$((checked + 1))
    if [[ " ${made_by_run[*]} " == *" $path "* ]]; then
        grep -q -- "$path" "$source_dir/scripts/run" || {
            echo "FAIL: $path is in the README but scripts/run does not make it"
            failures=$((failures + 1))
        }
    elif [ -e "$build_dir/${path#build/}" ]; then
        echo "ok: $path"
    else
        echo "FAIL: the README names $path, which the build does not have"
        failures=$((failures + 1))
    fi
done
[ $checked -gt 0 ] || { echo "FAIL: no build/ paths found in the README"; exit 1; }
exit $((failures > 0))
