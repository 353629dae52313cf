#!/usr/bin/env bash
# Builds the web page and runs its Chromium test against the desktop programs; with --measure it
# times the page beside them instead, with --screenshot it saves docs/web.png.
# Usage: run.sh [--measure | --screenshot] [VUELO VUELO_DATA]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
script=web_test.mjs
case "${1:-}" in
--measure) script=measure.mjs; shift ;;
--screenshot) script=screenshot.mjs; shift ;;
esac
vuelo=$(realpath "${1:-$root/build/vuelo}")
vuelo_data=$(realpath "${2:-$root/build/tools/vuelo-data}")

"$root/scripts/web" >/dev/null

# playwright-core as package-lock.json pins it, installed with the test scripts in a directory of
# their own; it downloads no browser, the tests drive Debian's chromium.
work=$root/build-web/test
if ! cmp -s "$here/package-lock.json" "$work/package-lock.json"; then
    mkdir -p "$work"
    cp "$here/package.json" "$here/package-lock.json" "$work/"
    (cd "$work" && npm ci --no-audit --no-fund --loglevel=error)
fi
cp "$here"/*.mjs "$work/"
exec node "$work/$script" "$root/build-web" "$vuelo" "$vuelo_data" "$root/docs/web.png"
