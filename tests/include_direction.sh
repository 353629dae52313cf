#!/usr/bin/env bash
# Includes point one way: host -> capture -> pc -> command_line, and the demo -> its scenes ->
# display -> resources -> pc; host and capture open their optional parts through modules, and the
# host draws text. Fails naming each #include in src/ that points against that: a
# folder may include itself, the folders its row lists, and the headers at the top of src/.
# Usage: include_direction.sh [SRC]
set -euo pipefail
src=${1:-$(cd "$(dirname "$0")/../src" && pwd)}

declare -A may_include=(
    [host]="capture study pc command_line modules text"
    [capture]="study pc command_line modules"
    [modules]=""
    [pc]="command_line"
    [study]="pc command_line"
    [command_line]=""
    [program]="demo host pc" # main: the demo on the PC the host side switches on
    [demo]="terrain wave cube display resources pc numeric"
    [terrain]="cube display resources pc numeric" # the flight draws the cube
    [wave]="display resources pc numeric"
    [cube]="display resources pc numeric"
    [display]="resources pc numeric"
    [resources]="pc numeric"
    [numeric]=""
    [text]="" # the lettering of the picture and of the window's messages
)

faults=0
fault() {
    echo "$1"
    faults=$((faults + 1))
}

for dir in "$src"/*/; do
    folder=$(basename "$dir")
    [[ -v may_include[$folder] ]] || fault "src/$folder: a folder the include rules do not know"
done
for top in "$src"/*.h; do
    if grep -q '^#include "' "$top"; then
        fault "src/$(basename "$top"): a header at the top of src/ may include only system headers"
    fi
done

for folder in "${!may_include[@]}"; do
    allowed=" $folder ${may_include[$folder]} "
    for file in "$src/$folder"/*; do
        while IFS= read -r line; do
            header=$(sed -E 's/^#include "([^"]+)".*/\1/' <<<"$line")
            if [[ $header == */* ]]; then
                target=${header%%/*}
            elif [[ -e $src/$folder/$header ]]; then
                target=$folder
            elif [[ -e $src/$header ]]; then
                continue
            else
                fault "src/$folder/$(basename "$file"): $line names no header of src/"
                continue
            fi
            [[ $allowed == *" $target "* ]] ||
                fault "src/$folder/$(basename "$file"): $line points against the include direction"
        done < <(grep -E '^#include "' "$file" || true)
    done
done

if ((faults)); then
    echo "$faults fault(s) in the include direction"
    exit 1
fi
