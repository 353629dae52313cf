#!/usr/bin/env bash
# The web page's tests in Debian's Chromium, against the desktop programs.
#   run.sh --prepare               builds the page into build-web/ (scripts/web) and installs
#                                  playwright-core as package-lock.json pins it; scripts/test does
#                                  this before the tests run, as it makes the cross build
#   run.sh TEST.mjs VUELO VUELO_DATA  runs one test script against the page built there
#   run.sh --measure | --screenshot   prepares, then times the page beside the desktop build or
#                                  saves docs/web.png
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
page=$root/build-web
work=$page/test

prepare() {
    "$root/scripts/web" >/dev/null
    # It downloads no browser: the tests drive Debian's chromium.
    if ! cmp -s "$here/package-lock.json" "$work/package-lock.json"; then
        mkdir -p "$work"
        cp "$here/package.json" "$here/package-lock.json" "$work/"
        (cd "$work" && npm ci --no-audit --no-fund --loglevel=error)
    fi
}

case "${1:-}" in
--prepare)
    prepare
    exit 0
    ;;
--measure | --screenshot)
    prepare
    script=${1#--}.mjs
    shift
    ;;
*.mjs)
    script=$1
    shift
    ;;
*)
    echo "usage: run.sh --prepare | --measure | --screenshot | TEST.mjs [VUELO VUELO_DATA]" >&2
    exit 2
    ;;
esac
vuelo=$(realpath "${1:-$root/build/vuelo}")
vuelo_data=$(realpath "${2:-$root/build/tools/vuelo-data}")

# A test never builds the page; it fails when the page is missing or not the one web/ holds.
for source in "$root"/web/*.html "$root"/web/*.css "$root"/web/*.js; do
    file=$(basename "$source")
    if ! cmp -s "$source" "$page/$file"; then
        echo "run.sh: $page holds no page built from web/$file: run tests/web/run.sh --prepare" >&2
        exit 1
    fi
done
for file in vuelo.js vuelo.wasm test/node_modules/playwright-core/package.json; do
    if [ ! -e "$page/$file" ]; then
        echo "run.sh: $page/$file is missing: run tests/web/run.sh --prepare" >&2
        exit 1
    fi
done

# The scripts run from a directory of this run's own, so tests running side by side share only
# the installed modules.
scripts=$(mktemp -d "${TMPDIR:-/tmp}/vuelo-web-scripts-XXXXXX")
trap 'rm -rf "$scripts"' EXIT
cp "$here"/*.mjs "$scripts/"
ln -s "$work/node_modules" "$scripts/node_modules"
node "$scripts/$script" "$page" "$vuelo" "$vuelo_data" "$root/docs/web.png"
