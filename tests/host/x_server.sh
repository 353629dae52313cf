# What the window tests share: a scratch directory $work, a private X server (Xvfb), the count of
# failures, starting and stopping the program ($vuelo), finding its window and reading its title.
# Sourced by the tests: however a test ends, the program it started ($vuelo_pid), the server and
# $work go. The home directory is one of $work's, so screenshots of a run without a terminal never
# reach the real pictures folder.
work=$(mktemp -d)
export HOME="$work/home"
unset XDG_CONFIG_HOME XDG_PICTURES_DIR
mkdir -p "$HOME"
xvfb_pid= vuelo_pid=
cleanup() {
    [ -n "$vuelo_pid" ] && kill "$vuelo_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Starts Xvfb on a free display and exports DISPLAY; logs to $work/xvfb.log.
start_x_server() {
    for n in $(seq 90 160); do
        [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
        Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
        xvfb_pid=$!
        for _ in $(seq 600); do # a minute, for a loaded machine
            if DISPLAY=":$n" xdotool getdisplaygeometry >/dev/null 2>&1; then
                export DISPLAY=":$n"
                return 0
            fi
            kill -0 "$xvfb_pid" 2>/dev/null || break
            sleep 0.1
        done
        kill "$xvfb_pid" 2>/dev/null
        xvfb_pid=
    done
    echo "cannot start Xvfb"
    exit 1
}

# Finds the program's window within $1 seconds and gives it the focus; sets `window`. With no
# window the test ends, failed, with what the program said.
find_window() {
    window=$(timeout "$1" xdotool search --sync --name '^vuelo' | head -1)
    [ -n "$window" ] || { fail "no window appeared: $(cat "$work/err")"; exit 1; }
    xdotool windowfocus --sync "$window"
}

# Starts $vuelo on the test's data set with options $@, its standard error in $work/err, and finds
# its window within $patience seconds.
start_vuelo() {
    "$vuelo" --data "$work/data" "$@" </dev/null >/dev/null 2>"$work/err" &
    vuelo_pid=$!
    find_window "${patience:-30}"
}

# Stops the program the test started, and what it started (a run under `script` is its child).
stop_vuelo() {
    pkill -P "$vuelo_pid" 2>/dev/null
    kill "$vuelo_pid" 2>/dev/null
    wait "$vuelo_pid" 2>/dev/null
    vuelo_pid=
}

# Waits until $1 holds for up to $patience seconds (30 unless the test sets it); its status is the
# last try's.
wait_until() {
    local deadline=$((SECONDS + ${patience:-30}))
    until eval "$1"; do
        [ $SECONDS -ge $deadline ] && return 1
        sleep 0.1
    done
}

# Waits until the window's picture is exactly picture $1, within a bound for a loaded machine (the
# keys typed before it may still be on their way); sets `differ` to the pixels that differ.
wait_picture() {
    for _ in $(seq 100); do
        xwd -silent -id "$window" | convert xwd:- "png24:$work/shot.png"
        differ=$(compare -metric AE "$work/shot.png" "$1" null: 2>&1)
        [ "$differ" = 0 ] && return 0
        sleep 0.1
    done
    return 1
}

# Waits until the window's title matches the pattern $1; sets `title`.
wait_title() {
    for _ in $(seq 200); do
        title=$(xdotool getwindowname "$window" 2>/dev/null)
        [[ $title =~ $1 ]] && return 0
        kill -0 "$vuelo_pid" 2>/dev/null || { fail "the program ended waiting for '$1'"; exit 1; }
        sleep 0.05
    done
    fail "the title never matched '$1': $title"
    return 1
}
