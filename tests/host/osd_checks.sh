# Reading the window's on-screen display back, for the window tests that source it after
# x_server.sh and set $osd_expect (the program that draws what the display must be) and
# $patience: a state's expected pictures, and waiting until the window shows that state.

# The window's picture as $work/$1.png.
shot() { xwd -silent -id "$window" | convert xwd:- "png24:$work/$1.png"; }

# What osd_expect draws for state $1 in a window of $2 x $3 (4:3) with options ${@:4}, as
# $work/ink-$1.pgm and $work/boxes-$1.pgm.
expected() {
    "$osd_expect" "$2" "$3" 240 "$work/ink-$1.pgm" "$work/boxes-$1.pgm" "${@:4}" ||
        { echo "osd_expect failed"; exit 1; }
}

# The pure white pixels of picture $1 inside the boxes of osd_expect's state $2, as $work/white.pgm.
white_in_boxes() {
    convert "$1" -fill black +opaque white -colorspace gray "$work/boxes-$2.pgm" \
        -compose multiply -composite "$work/white.pgm"
}

# Waits up to $3 seconds ($patience unless given) until the window shows state $2 (osd_expect's
# ink-$2): inside its boxes, or those of state $4 when given, exactly the text's pixels are white.
# Keeps the picture as $work/$2.png; $1 says what is checked. A message shows whole for 5 seconds,
# so each look must come within that; one takes a fraction.
expect_osd() {
    local d deadline=$((SECONDS + ${3:-$patience}))
    while :; do
        shot "$2"
        white_in_boxes "$work/$2.png" "${4:-$2}"
        d=$(compare -metric AE "$work/white.pgm" "$work/ink-$2.pgm" null: 2>&1)
        [ "$d" = 0 ] && { echo "ok: $1"; return 0; }
        [ $SECONDS -ge $deadline ] && break
        sleep 0.1
    done
    fail "$1: $d pixels differ from what the font draws"
    return 1
}
