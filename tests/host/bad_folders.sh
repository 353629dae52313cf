# The capture folders a window run cannot write, for the tests of F10 and F12: `bad_folders`, each
# "kind|what the system says", and a run started with $work/bad made that kind. Sourced after
# x_server.sh.
bad_folders=(
    "missing|No such file or directory"
    "read-only|Permission denied"
    "refusing the bytes|File too large"
)

# Starts $vuelo paused at frame 200 with --capture-dir $work/bad made folder kind $1 (read-only
# holds for root only as another user; a file refused past $2 blocks, as a full disk refuses it),
# from directory $3 (or the current one), and waits for the paused window. A missing folder goes after the start, as
# the program looks for it only when it captures.
start_in_bad_folder() {
    local as_other=() options=(--data "$work/data" --pause-at 200 --capture-dir "$work/bad")
    [ "$(id -u)" = 0 ] && as_other=(setpriv --reuid=65534 --regid=65534 --clear-groups)
    chmod 755 "$work"
    rm -rf "$work/bad"
    mkdir -p "$work/bad"
    (
        cd "${3:-.}"
        case $1 in
        read-only) chmod 555 "$work/bad"; exec "${as_other[@]}" "$vuelo" "${options[@]}" \
            </dev/null >/dev/null 2>"$work/err" ;;
        refusing*) trap '' XFSZ; ulimit -f "$2"; exec "$vuelo" "${options[@]}" </dev/null \
            >/dev/null 2>"$work/err" ;;
        *) exec "$vuelo" "${options[@]}" </dev/null >/dev/null 2>"$work/err" ;;
        esac
    ) &
    vuelo_pid=$!
    find_window "${patience:-30}"
    wait_title 'frame 200, paused$'
    [ "$1" = missing ] && rm -rf "$work/bad"
}
