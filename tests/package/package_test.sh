#!/usr/bin/env bash
# The Debian packages as a user gets them: made by CPack from a build, vuelo and (in a build with
# video) vuelo-video, unpacked into a scratch root, and vuelo run from an empty directory on the
# data set the package brings, which must give the build's own frames. vuelo alone records a GIF
# and refuses video in one line naming vuelo-video; with vuelo-video beside it, it records .mp4
# and .mkv. The manual pages render without a warning and list every option the programs take,
# the desktop entry validates, each package's dependencies name the package of every shared
# library its programs and modules load, each carries its copyright file and changelog, and
# lintian finds no error or warning.
# Usage: package_test.sh BUILD VERSION [DIR]  (DIR holds the packages; without it, they are made)
set -euo pipefail
build=$(cd "$1" && pwd)
version=$2
debs=${3:-}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

if [ -z "$debs" ]; then
    debs=$scratch/out
    cpack -G DEB --config "$build/CPackConfig.cmake" -B "$debs" >"$scratch/cpack.log" 2>&1 ||
        { cat "$scratch/cpack.log"; echo "FAIL: cpack" >&2; exit 1; }
fi
arch=$(dpkg --print-architecture)
deb=$debs/vuelo_${version}-1_$arch.deb
video_deb=$debs/vuelo-video_${version}-1_$arch.deb
video=$(grep -q '^VUELO_VIDEO:BOOL=ON' "$build/CMakeCache.txt" && echo yes || echo no)
for package in "$deb" $([ "$video" = yes ] && echo "$video_deb"); do
    [ -f "$package" ] || { ls "$debs"; echo "FAIL: no $(basename "$package")" >&2; exit 1; }
    echo "package: $package, $(stat -c %s "$package") bytes"
done
[ "$video" = yes ] || [ ! -e "$video_deb" ] || fail "a build without video made vuelo-video"

# The control fields.
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = vuelo ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version-1" ] || fail "Version: $(field Version)"
[ "$(field Section)" = graphics ] || fail "Section: $(field Section)"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
depends=$(field Depends)
echo "Depends: $depends"
if [ "$video" = yes ]; then
    [ "$(field Suggests)" = vuelo-video ] || fail "vuelo suggests '$(field Suggests)'"
    [ "$(dpkg-deb -f "$video_deb" Section)" = video ] || fail "vuelo-video's section"
    [[ $(dpkg-deb -f "$video_deb" Depends) == "vuelo (= $version-1), "* ]] ||
        fail "vuelo-video does not depend on its own vuelo: $(dpkg-deb -f "$video_deb" Depends)"
    [[ $depends != *libav* ]] || fail "vuelo depends on FFmpeg's libraries: $depends"
fi

# Both packages pass lintian, with no error or warning.
if command -v lintian >/dev/null; then
    lintian --fail-on error,warning "$deb" $([ "$video" = yes ] && echo "$video_deb") \
        >"$scratch/lintian.txt" 2>&1 || fail "lintian: $(cat "$scratch/lintian.txt")"
    grep -E '^[EW]: ' "$scratch/lintian.txt" && fail "lintian reports the above"
else
    fail "no lintian to check the packages with"
fi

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
modules=$(cd "$root" && find usr -name '*.so' | sort)
[ "$modules" = "$([ "$window" = yes ] && echo "usr/lib/$(gcc -print-multiarch)/vuelo/vuelo-window.so")" ] ||
    fail "vuelo's modules: $modules"

# Every shared library a program or module names must come from a package it depends on.
# check_depends PACKAGE.deb ROOT: for the ELF objects of PACKAGE, unpacked in ROOT.
check_depends() {
    local depends object soname library owner
    depends=$(dpkg-deb -f "$1" Depends)
    for object in $(dpkg-deb -c "$1" | awk '{ print $6 }' | grep -E '^\./usr/(bin/.+|lib/.*\.so)$'); do
        for soname in $(objdump -p "$2/$object" | awk '$1 == "NEEDED" { print $2 }'); do
            library=$(ldd "$2/$object" | awk -v so="$soname" '$1 == so { print $3 }')
            owner=$(dpkg -S "$library" 2>/dev/null || dpkg -S "$(readlink -f "$library")" 2>/dev/null) ||
                { fail "no package owns $library ($soname)"; continue; }
            owner=${owner%%:*}
            [[ ", $depends," == *", $owner "* || ", $depends," == *", $owner,"* ]] ||
                fail "$(basename "$object") loads $soname from $owner, which Depends does not name"
        done
    done
}
check_depends "$deb" "$root"

# The copyright file and the changelog of each package.
check_documents() { # PACKAGE-NAME ROOT
    local doc=$2/usr/share/doc/$1
    grep -q '^License: Expat' "$doc/copyright" 2>/dev/null || fail "$1 has no Expat copyright file"
    [[ $(zcat "$doc/changelog.Debian.gz" 2>/dev/null | head -1) == "vuelo ($version-1) "* ]] ||
        fail "$1 has no changelog of $version-1"
}
check_documents vuelo "$root"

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

# vuelo alone records a GIF, and says in one line that video needs vuelo-video; with vuelo-video
# unpacked beside it, it records both kinds of video.
record() { # FILE: status 0 and nothing on standard error, or the one line said
    (cd "$empty" && exec "$bin/vuelo" --headless --frames 20 --record "$scratch/$1") 2>&1 >/dev/null
}
said=$(record alone.gif) || fail "vuelo alone records no GIF: $said"
[ -s "$scratch/alone.gif" ] || fail "vuelo alone wrote no GIF"
said=$(record alone.mp4) && fail "vuelo alone recorded .mp4"
if [ "$video" = yes ]; then
    [ "$(wc -l <<<"$said")" -eq 1 ] || fail "vuelo alone said more than one line: $said"
    [[ $said == "vuelo: cannot record "*"video needs the vuelo-video package ("* ]] ||
        fail "vuelo alone, asked for .mp4, said: $said"
    dpkg -x "$video_deb" "$root"
    check_depends "$video_deb" "$root"
    check_documents vuelo-video "$root"
    for file in run.mp4 run.mkv; do
        said=$(record $file) || fail "vuelo with vuelo-video records no $file: $said"
        frames=$(ffprobe -v error -count_frames -select_streams v:0 -show_entries \
            stream=nb_read_frames -of csv=p=0 "$scratch/$file" 2>&1)
        [ "$frames" = 20 ] || fail "$file holds $frames frames, not 20"
    done
fi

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
