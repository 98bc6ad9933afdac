# shellcheck shell=bash
# Sourced by the window checks: looks at the desktop program's window from outside with the X tools,
# the way a player's desktop shows it. Each check prints "ok" or "FAIL" and counts the failures.
failures=0
cw='' ch='' px='' py='' pw='' ph='' scale='' lx='' ly='' lw='' lh='' picture_rows=''

# A check needs these X tools; without one of them it is skipped (exit code 77), not failed.
skip_unless_installed() {
    local tool
    for tool in "$@"; do
        if ! command -v "$tool" >/dev/null; then
            echo "skipped: $tool is not installed"
            exit 77
        fi
    done
}

check() {
    local what=$1
    shift
    if "$@"; then
        echo "ok   $what"
    else
        echo "FAIL $what"
        failures=$((failures + 1))
    fi
}

# Waits until the command succeeds, at most the given number of tenths of a second.
poll() {
    local tenths=$1 i
    shift
    for ((i = 0; i < tenths; i++)); do
        "$@" && return 0
        sleep 0.1
    done
    "$@"
}

# "X Y WIDTH HEIGHT" of a window's inside (under a window manager, the program's own X window is
# the client area; the manager's frame is a window around it).
geometry() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4}
        /^ *Width:/ {w = $2} /^ *Height:/ {h = $2} END {print x, y, w, h}'
}

has_geometry() {
    [[ $(geometry "$1") == "$2" ]]
}

# Where the picture goes for a client size with the default settings (automatic width, free
# scaling, blocky pixels): the logical width follows the client's shape (5:3 up to about 2:1,
# even), the picture 480 high is scaled to fit, at 1x while the factor is below 1.5, and centred.
# Prints "X Y WIDTH HEIGHT SCALE".
expected_picture() {
    awk -v cw="$1" -v ch="$2" 'BEGIN {
        v = int(cw * 480 / ch + 0.5); if (v < 800) v = 800; if (v > 970) v = 970; v -= v % 2
        f = ch / 480; if (cw / v < f) f = cw / v
        if (f > 1 && f < 1.5) f = 1
        w = int(v * f + 0.5); h = int(480 * f + 0.5)
        printf "%d %d %d %d %.6f\n", int((cw - w) / 2), int((ch - h) / 2), w, h, f }'
}

# The box around every pixel that is not black in a screenshot: "X Y WIDTH HEIGHT".
lit_box() {
    convert "$1" -bordercolor black -border 1 -fuzz 2% -format '%@' info: |
        awk -F'[x+]' '{print $3 - 1, $4 - 1, $1, $2}'
}

# A screenshot of the window: its client size, where the picture belongs, the lit box and the lit
# rows in the game's own pixels. True when the lit box spans the picture's width, as the play scene
# does (the splash pictures do not), and, given the rows of an earlier look, shows the same rows.
look() {
    local window=$1 shot=$2 rows=${3:-}
    read -r _ _ cw ch < <(geometry "$window")
    read -r px py pw ph scale < <(expected_picture "$cw" "$ch")
    import -window "$window" "$shot"
    read -r lx ly lw lh < <(lit_box "$shot")
    picture_rows=$(awk -v top="$((ly - py))" -v bottom="$((ly + lh - py))" -v f="$scale" \
        'BEGIN {printf "%.1f %.1f\n", top / f, bottom / f}')
    [[ $lx -eq $px && $((lx + lw)) -eq $((px + pw)) ]] && { [[ -z $rows ]] || same_rows "$rows" "$picture_rows"; }
}

same_rows() {
    awk -v a="$1" -v b="$2" 'BEGIN {split(a, x, " "); split(b, y, " ");
        d1 = x[1] - y[1]; d2 = x[2] - y[2]; exit !(d1 * d1 <= 4 && d2 * d2 <= 4)}'
}

# Checks the window's picture: black outside where it belongs, its content reaching its left and
# right edges, nothing lit above or below it, and (given the rows of an earlier look) the same
# rows of the game's picture. The picture follows a new size within a frame or two and a slow start
# may still show the splash pictures, so the window is looked at again for a while.
check_picture() {
    local window=$1 label=$2 rows=${3:-} start=$EPOCHREALTIME
    poll 25 look "$window" "$SHOTS/$label.png" "$rows"
    echo "     $label: client ${cw}x$ch, picture expected ${pw}x$ph at $px,$py, lit ${lw}x$lh at $lx,$ly" \
        "(seen after $(awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN {printf "%.1f", b - a}') s)"
    check "$label: the picture spans ${pw} columns from $px, black beside it" \
        test "$lx" -eq "$px" -a "$((lx + lw))" -eq "$((px + pw))"
    check "$label: black above and below the picture's ${ph} rows from $py" \
        test "$ly" -ge "$py" -a "$((ly + lh))" -le "$((py + ph))"
    if [[ -n $rows ]]; then
        check "$label: the picture shows the same rows as in the window ($rows; here $picture_rows)" \
            same_rows "$rows" "$picture_rows"
    fi
}

# A search can trip over a window that goes away while it looks, so it is simply asked again.
find_window() {
    window=$(xdotool search --onlyvisible --name '^Veyra\+$' 2>/dev/null | head -1)
    [[ -n $window ]]
}

# Starts openbox on $DISPLAY; its process id in wm_pid.
start_window_manager() {
    openbox --sm-disable >"$1" 2>&1 &
    wm_pid=$!
    check "a window manager runs" poll 100 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"'
}
