#!/usr/bin/env bash
# scripts/run and scripts/package on a machine with nothing installed: each asks apt-get only for
# what it needs (running: the build's; packaging: that and the packaging and its check's tools),
# waits for the package lock held by another package manager and says so, lists the packages and
# says it will use sudo before it does, and builds no test or benchmark. scripts/run passes its
# arguments to vuelo without doubling its own, in the window and in the GIF it records where there
# is none.
set -euo pipefail
source_dir=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
mkdir -p "$root/scripts" "$root/bin" "$root/build" "$root/build-package" "$root/tests/package"
cp "$source_dir/scripts/run" "$source_dir/scripts/package" "$source_dir/scripts/install-deps" \
  "$root/scripts/"
log=$root/log
out=$root/out

stub() {
  printf '#!/usr/bin/env bash\n%s\n' "$2" >"$root/bin/$1"
  chmod +x "$root/bin/$1"
}
stub dpkg-query 'exit 1'
stub dpkg "echo \"dpkg \$*\" >>$log"
stub id 'echo 1000'
stub apt-get "echo \"apt-get \$*\" >>$log"
# sudo is used only once the output has said so.
stub sudo "grep -q 'with sudo' $out || echo 'sudo before saying so' >>$log; \"\$@\""
stub cmake "echo \"cmake \$*\" >>$log"
stub cpack "echo \"cpack \$*\" >>$log"
printf '#!/usr/bin/env bash\necho "package_test $*" >>%s\n' "$log" >"$root/tests/package/package_test.sh"
chmod +x "$root/tests/package/package_test.sh"
echo "CMAKE_PROJECT_VERSION:STATIC=1.0.0" >"$root/build-package/CMakeCache.txt"
# A vuelo with no display: a window run fails as the real one does, a headless run succeeds.
cat >"$root/build/vuelo" <<STUB
#!/usr/bin/env bash
echo "vuelo \$*" >>$log
case " \$* " in *" --headless "*) exit 0 ;; esac
echo "vuelo: cannot open a window (no display: neither DISPLAY nor WAYLAND_DISPLAY is set)" >&2
exit 2
STUB
chmod +x "$root/build/vuelo"

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
# How many times the word (a whole argument) is in the line.
count() { tr ' ' '\n' <<<"$1" | grep -cxF -- "$2" || true; }

run() {
  : >"$log"
  PATH="$root/bin:$PATH" "$root/scripts/run" "$@" >"$out" 2>&1 || fail "scripts/run $* failed: $(cat "$out")"
}

# The packages a script asked apt-get for, each checked for the lock wait and listed in its output.
installed() {
  local install
  install=$(grep '^apt-get .*install' "$log" || true)
  [ -n "$install" ] || fail "$1: nothing was installed: $(cat "$log")"
  for command in update install; do
    line=$(grep "^apt-get .*$command" "$log" || true)
    wait=$(grep -oE 'DPkg::Lock::Timeout=[0-9]+' <<<"$line" | cut -d= -f2)
    [ -n "$wait" ] && [ "$wait" -ge 60 ] || fail "$1: apt-get $command waits no minute for the lock: $line"
  done
  grep -qi 'waiting up to' "$out" || fail "$1: the lock wait is not said: $(cat "$out")"
  grep -q 'sudo before saying so' "$log" && fail "$1: used sudo before saying so"
  grep -qF "$(sed 's/^.* --no-install-recommends //' <<<"$install")" "$out" \
    || fail "$1: the packages were not listed: $(cat "$out")"
  asked=$install
}
# Each of the words is asked for (1) or not (0).
asked_for() {
  local want=$1 what=$2
  shift 2
  for package in "$@"; do
    [ "$(count "$asked" "$package")" = "$want" ] || fail "$what: $package not asked for $want time(s): $asked"
  done
}
run_libraries=(cmake g++ libsdl2-dev libpng-dev libjpeg62-turbo-dev libavcodec-dev)
test_only=(emscripten chromium nodejs npm qemu-user clang g++-aarch64-linux-gnu libgtest-dev
           libbenchmark-dev xvfb)

: >"$log"
PATH="$root/bin:$PATH" "$root/scripts/package" >"$out" 2>&1 || fail "scripts/package failed: $(cat "$out")"
installed scripts/package
asked_for 1 scripts/package "${run_libraries[@]}" dpkg-dev lintian desktop-file-utils man-db file ffmpeg
asked_for 0 scripts/package "${test_only[@]}"
configure=$(grep '^cmake -S' "$log" || true)
[[ "$configure" == *-DBUILD_TESTING=OFF* ]] || fail "scripts/package configured tests: $configure"
[[ "$configure" == *-DVUELO_BENCH=OFF* ]] || fail "scripts/package configured benchmarks: $configure"
grep -q '^package_test build-package 1.0.0 build-package' "$log" \
  || fail "scripts/package did not check its packages: $(cat "$log")"

run --frames 100 --data /somewhere
installed scripts/run
asked_for 1 scripts/run "${run_libraries[@]}"
asked_for 0 scripts/run "${test_only[@]}" dpkg-dev lintian
grep -q 'dpkg --add-architecture' "$log" && fail "added a foreign architecture"

configure=$(grep '^cmake -S' "$log" || true)
[[ "$configure" == *-DBUILD_TESTING=OFF* ]] || fail "tests configured: $configure"
[[ "$configure" == *-DVUELO_BENCH=OFF* ]] || fail "benchmarks configured: $configure"
build=$(grep '^cmake --build' "$log" || true)
[[ "$build" == *"--target vuelo vuelo-data vuelo_default_data" ]] || fail "built: $build"

window=$(grep '^vuelo' "$log" | sed -n 1p)
gif=$(grep '^vuelo' "$log" | sed -n 2p)
for option in --frames --data --capture-dir; do
  [ "$(count "$window" "$option")" = 1 ] || fail "$option not once in the window run: $window"
done
[[ "$window" == *"--frames 100"* && "$window" == *"--data /somewhere"* ]] || fail "$window"
for option in --frames --data --headless --record --keys --capture-dir; do
  [ "$(count "$gif" "$option")" = 1 ] || fail "$option not once in the GIF run: $gif"
done
[[ "$gif" == *"--frames 100"* && "$gif" == *"--record build/vuelo.gif"* ]] || fail "$gif"

# Options given as --name=VALUE replace the script's too.
run --frames=50 --record=mine.gif
gif=$(grep '^vuelo' "$log" | sed -n 2p)
[ "$(count "$gif" --frames)" = 0 ] && [ "$(count "$gif" --record)" = 0 ] || fail "$gif"
grep -q "build/vuelo.gif" "$out" && fail "named build/vuelo.gif for --record=mine.gif"

[ "$failures" = 0 ] && echo "scripts/run and scripts/package: all checks passed"
[ "$failures" = 0 ]
