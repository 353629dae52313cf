# A window test's scratch directory $work and its private X server (Xvfb). Sourced by the tests:
# however a test ends, the program it started ($vuelo_pid), the server and $work go.
work=$(mktemp -d)
xvfb_pid= vuelo_pid=
cleanup() {
    [ -n "$vuelo_pid" ] && kill "$vuelo_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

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
