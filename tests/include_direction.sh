#!/usr/bin/env bash
# Includes point one way: the program -> the demo and the host side; host -> capture -> study ->
# pc -> command_line, and the demo -> its scenes -> display -> resources -> pc; host and capture
# open their optional parts through modules, and the host draws text and shows the hd view. Fails
# naming each #include in src/ that points against that (a folder may include itself, the folders
# its row lists, and the headers at the top of src/), and each that names another folder's header
# of its own.
# Usage: include_direction.sh [SRC]
set -euo pipefail
src=${1:-$(cd "$(dirname "$0")/../src" && pwd)}

declare -A may_include=(
    [host]="capture study pc command_line modules text view" # the window shows the hd view
    [capture]="study pc command_line modules view"
    [modules]=""
    [pc]="command_line"
    [study]="pc command_line"
    [command_line]="vuelo-data view" # a seed's set made as vuelo-data does; the hd view's sizes
    [program]="demo host pc command_line" # main: the demo on the PC the host side switches on
    [demo]="terrain wave cube display resources pc numeric"
    [terrain]="cube display resources pc numeric view" # the flight draws the cube
    [wave]="display resources pc numeric view"
    [cube]="display resources pc numeric view"
    [display]="resources pc numeric"
    [resources]="pc numeric"
    [numeric]=""
    [text]="" # the lettering of the picture and of the window's messages
    [view]="" # the hd view: its geometry, and the screen the scenes draw and the captures output
)

# The headers of each folder that other folders may include; its other headers are its own.
declare -A public_headers=(
    [host]="power_on.h"
    [capture]="capture.h crt_mask.h output_file.h screenshot.h"
    [study]="inspect.h key_log.h replay.h study.h"
    [modules]="module.h"
    [pc]="dac_rgb.h dos_keyboard.h host.h interrupts.h machine.h pc.h pixel_sources.h scene.h study.h"
    [command_line]="data_dir.h options.h quoted.h scripts.h window_size.h"
    [vuelo-data]="seed_set.h"
    [program]=""
    [demo]="demo.h"
    [terrain]="terrain.h"
    [wave]="wave.h"
    [cube]="cube.h"
    [display]="display.h"
    [resources]="resources.h"
    [numeric]="sin_cos.h"
    [text]="bitmap_font.h"
    [view]="hd_frame.h hd_moment.h hd_screen.h hd_view.h"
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
            if [[ $allowed != *" $target "* ]]; then
                fault "src/$folder/$(basename "$file"): $line points against the include direction"
            elif [[ $target != "$folder" && " ${public_headers[$target]} " != *" ${header#*/} "* ]]; then
                fault "src/$folder/$(basename "$file"): $line is a header of $target's own"
            fi
        done < <(grep -E '^#include "' "$file" || true)
    done
done

if ((faults)); then
    echo "$faults fault(s) in the include direction"
    exit 1
fi
