#!/usr/bin/env bash
# scripts/run on a machine with nothing installed: it asks apt-get only for what building and
# running need, says it will use sudo before it does, builds no test, and passes its arguments to
# vuelo without doubling its own, in the window and in the GIF it records where there is none.
set -euo pipefail
source_dir=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
mkdir -p "$root/scripts" "$root/bin" "$root/build"
cp "$source_dir/scripts/run" "$source_dir/scripts/install-deps" "$root/scripts/"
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

run --frames 100 --data /somewhere
install=$(grep '^apt-get install' "$log" || true)
[ -n "$install" ] || fail "nothing was installed: $(cat "$log")"
for wanted in cmake g++ libsdl2-dev libpng-dev libjpeg62-turbo-dev libavcodec-dev; do
  [ "$(count "$install" "$wanted")" = 1 ] || fail "$wanted not asked for: $install"
done
for unwanted in emscripten chromium nodejs npm qemu-user clang g++-aarch64-linux-gnu \
                libgtest-dev libbenchmark-dev; do
  [ "$(count "$install" "$unwanted")" = 0 ] || fail "$unwanted asked for: $install"
done
grep -q 'dpkg --add-architecture' "$log" && fail "added a foreign architecture"
grep -q 'sudo before saying so' "$log" && fail "used sudo before saying so"
grep -qF "$(sed 's/^apt-get install -y -qq --no-install-recommends //' <<<"$install")" "$out" \
  || fail "the packages were not listed: $(cat "$out")"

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

[ "$failures" = 0 ] && echo "scripts/run: all checks passed"
[ "$failures" = 0 ]
