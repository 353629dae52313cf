#!/usr/bin/env bash
# The Debian package as a user gets it: made by CPack from a build, unpacked into a scratch root,
# and its vuelo run from an empty directory on the data set the package brings, which must give
# the build's own frames. Its manual pages render without a warning and list every option the
# programs take, its desktop entry validates, and its dependencies name the package of every
# shared library the programs load.
# Usage: package_test.sh BUILD VERSION [PACKAGE.deb]  (without a package, one is made from BUILD)
set -euo pipefail
build=$(cd "$1" && pwd)
version=$2
deb=${3:-}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

if [ -z "$deb" ]; then
    cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
        { cat "$scratch/cpack.log"; echo "FAIL: cpack" >&2; exit 1; }
    deb=$scratch/out/vuelo_${version}_$(dpkg --print-architecture).deb
    [ -f "$deb" ] || { ls "$scratch/out"; echo "FAIL: no $(basename "$deb")" >&2; exit 1; }
fi
echo "package: $deb, $(stat -c %s "$deb") bytes"

# The control fields.
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = vuelo ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Section)" = games ] || fail "Section: $(field Section)"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
depends=$(field Depends)
echo "Depends: $depends"

root=$scratch/root
dpkg -x "$deb" "$root"
bin=$root/usr/bin
# A build with a window brings its desktop entry and icon; one without brings neither.
desktop=(usr/share/applications/vuelo.desktop usr/share/icons/hicolor/128x128/apps/vuelo.png
         usr/share/icons/hicolor/256x256/apps/vuelo.png)
window=$(grep -q '^VUELO_WINDOW:BOOL=ON' "$build/CMakeCache.txt" && echo yes || echo no)
for path in usr/bin/vuelo usr/bin/vuelo-data usr/share/man/man6/vuelo.6.gz \
    usr/share/man/man6/vuelo-data.6.gz "${desktop[@]}"; do
    if [ "$window" = yes ] || [[ $path != usr/share/[ai]* ]]; then
        [ -f "$root/$path" ] || fail "the package holds no $path"
    else
        [ ! -e "$root/$path" ] || fail "a package without a window holds $path"
    fi
done

# Every shared library a program names must come from a package it depends on.
for program in "$bin/vuelo" "$bin/vuelo-data"; do
    for soname in $(objdump -p "$program" | awk '$1 == "NEEDED" { print $2 }'); do
        library=$(ldd "$program" | awk -v so="$soname" '$1 == so { print $3 }')
        owner=$(dpkg -S "$library" 2>/dev/null || dpkg -S "$(readlink -f "$library")" 2>/dev/null) ||
            { fail "no package owns $library ($soname)"; continue; }
        owner=${owner%%:*}
        [[ ", $depends," == *", $owner "* || ", $depends," == *", $owner,"* ]] ||
            fail "$(basename "$program") loads $soname from $owner, which Depends does not name"
    done
done

# The installed vuelo, from an empty directory, on the installed data set: the build's frames.
empty=$scratch/empty
mkdir "$empty" "$scratch/installed" "$scratch/built"
args=(--headless --frames 10 --dump-frames 1,10 --dump-raw)
status=0
(cd "$empty" && exec "$bin/vuelo" "${args[@]}" --dump-dir "$scratch/installed") \
    >"$scratch/out.txt" 2>"$scratch/err.txt" || status=$?
[ "$status" -eq 0 ] || fail "installed vuelo ended with status $status"
[ -s "$scratch/out.txt" ] && fail "installed vuelo printed: $(cat "$scratch/out.txt")"
[ -s "$scratch/err.txt" ] && fail "installed vuelo complained: $(cat "$scratch/err.txt")"
[ -z "$(ls -A "$empty")" ] || fail "installed vuelo wrote into the directory it ran from"
"$build/vuelo" "${args[@]}" --data "$build/data" --dump-dir "$scratch/built"
for file in frame-000001.vga frame-000001.dac frame-000010.vga frame-000010.dac; do
    cmp -s "$scratch/installed/$file" "$scratch/built/$file" ||
        fail "installed vuelo's $file differs from the build's on its data set"
done
[[ $("$bin/vuelo" --help) == *"$root/usr/share/vuelo/data"* ]] ||
    fail "vuelo --help does not name the installed data set"

# The installed vuelo-data makes the installed set again.
"$bin/vuelo-data" "$scratch/made" || fail "installed vuelo-data ended with status $?"
diff -r "$scratch/made" "$root/usr/share/vuelo/data" >/dev/null ||
    fail "vuelo-data with no options does not make the installed data set"

for program in vuelo vuelo-data; do
    [ "$("$bin/$program" --version)" = "$program $version" ] ||
        fail "$program --version printed '$("$bin/$program" --version)'"
done

# Manual pages: rendered without a warning, and naming every option of --help.
for program in vuelo vuelo-data; do
    page=$root/usr/share/man/man6/$program.6.gz
    LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l "$page" \
        >"$scratch/page.txt" 2>"$scratch/page.err" || fail "man $program.6: status $?"
    [ -s "$scratch/page.err" ] && fail "man $program.6 warns: $(cat "$scratch/page.err")"
    grep -q "^NAME" "$scratch/page.txt" || fail "man $program.6 rendered no NAME section"
    source=$(zcat "$page" | sed 's/\\-/-/g')
    for option in $("$bin/$program" --help | grep -oE -- '(^|[ ,])--?[a-z][a-z-]*' | tr -d ' ,'); do
        grep -qE -- "(^|[^a-z-])$option([^a-z-]|$)" <<<"$source" ||
            fail "man $program.6 does not describe $option"
    done
done

[ "$failures" -eq 0 ] || { echo "$failures failures" >&2; exit 1; }
[ "$window" = yes ] || { echo "package test passed (a build without a window)"; exit 0; }

# The desktop entry, and the icon it names.
entry=$root/usr/share/applications/vuelo.desktop
desktop-file-validate "$entry" >"$scratch/validate.txt" 2>&1 || fail "desktop-file-validate failed"
[ -s "$scratch/validate.txt" ] && fail "desktop-file-validate: $(cat "$scratch/validate.txt")"
grep -qx 'Exec=vuelo' "$entry" || fail "the desktop entry does not run vuelo"
grep -qx 'Icon=vuelo' "$entry" || fail "the desktop entry names another icon"
for size in 128 256; do
    icon=$root/usr/share/icons/hicolor/${size}x$size/apps/vuelo.png
    [[ $(file -b "$icon") == "PNG image data, $size x $size,"* ]] ||
        fail "icon $size: $(file -b "$icon")"
done

[ "$failures" -eq 0 ] || { echo "$failures failures" >&2; exit 1; }
echo "package test passed"
