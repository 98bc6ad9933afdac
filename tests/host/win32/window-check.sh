#!/usr/bin/env bash
# Looks at the desktop program's window under wine as a player's desktop shows it: runs inside an
# X session (xvfb-run) with a window manager of its own (openbox) and checks from outside, with
# the X tools, the title, the picture's scale and black borders against the window's size (in a
# window and fullscreen), F11 and Alt+Enter into fullscreen and back to the same placement, the
# settings written at exit and the log's word on the music, which has no MIDI device under wine.
#
# usage: window-check.sh PROGRAM.exe DATA_FOLDER SAVE_FOLDER KEY_SCRIPT EXPECTED_SETTINGS
set -uo pipefail
PROGRAM=$1 DATA=$2 SAVE=$3 KEYS=$4 EXPECTED_SETTINGS=$5
SHOTS=$SAVE/shots
mkdir -p "$SHOTS"
failures=0
program_pid= wm_pid=
cw= ch= px= py= pw= ph= scale= lx= ly= lw= lh= picture_rows=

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

finish() {
    if [[ -n $program_pid ]]; then
        kill "$program_pid" 2>/dev/null
        wineserver -k
    fi
    wineserver -w
    [[ -n $wm_pid ]] && kill "$wm_pid" 2>/dev/null
    exit "$1"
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

# "X Y WIDTH HEIGHT" of a window's inside (under a window manager, wine's window is the client area).
geometry() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4}
        /^ *Width:/ {w = $2} /^ *Height:/ {h = $2} END {print x, y, w, h}'
}

has_geometry() {
    [[ $(geometry "$1") == "$2" ]]
}

# Where the picture goes for a client size: the logical width follows the client's shape (5:3 up
# to about 2:1, even), the picture 480 high is scaled to fit and centred. Prints "X Y WIDTH HEIGHT SCALE".
expected_picture() {
    awk -v cw="$1" -v ch="$2" 'BEGIN {
        v = int(cw * 480 / ch + 0.5); if (v < 800) v = 800; if (v > 970) v = 970; v -= v % 2
        f = ch / 480; if (cw / v < f) f = cw / v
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
# right edges, nothing lit above or below it, and (given the rows of the windowed look) the same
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

# The key goes to the focused window, as a player's would; F11 or Alt+Enter.
toggle_fullscreen_and_back() {
    local window=$1 key=$2 before
    before=$(geometry "$window")
    xdotool windowactivate --sync "$window" 2>/dev/null
    xdotool key --clearmodifiers "$key"
    local screen
    screen=$(xwininfo -root | awk '/^ *Width:/ {w = $2} /^ *Height:/ {h = $2} END {print w, h}')
    check "$key switches to fullscreen (0 0 $screen)" poll 50 has_geometry "$window" "0 0 $screen"
    check "$key: the window manager knows it as fullscreen" \
        sh -c "xprop -id $window _NET_WM_STATE | grep -q _NET_WM_STATE_FULLSCREEN"
    if [[ $key == F11 ]]; then
        check_picture "$window" fullscreen "$window_rows"
    fi
    xdotool key --clearmodifiers "$key"
    check "$key switches back to the same placement ($before)" poll 50 has_geometry "$window" "$before"
}

wineserver -w
openbox --sm-disable >"$SAVE/openbox.log" 2>&1 &
wm_pid=$!
check "a window manager runs" poll 100 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"'

wine "$PROGRAM" --windowed --fps 60 --data "$(winepath -w "$DATA")" --save-dir "$(winepath -w "$SAVE")" \
    --log "$(winepath -w "$SAVE/run.log")" --autoplay "$(winepath -w "$KEYS")" >"$SAVE/wine.log" 2>&1 &
program_pid=$!

# A search can trip over a window that goes away while it looks, so it is simply asked again.
find_window() {
    window=$(xdotool search --onlyvisible --name '^Veyra\+$' 2>/dev/null | head -1)
    [[ -n $window ]]
}
poll 600 find_window
check "a window titled Veyra+ opens" test -n "$window"
[[ -n $window ]] || finish 1
check "its title reads Veyra+ for the window manager" \
    test "$(xprop -id "$window" _NET_WM_NAME)" = '_NET_WM_NAME(UTF8_STRING) = "Veyra+"'
read -r _ _ width height < <(geometry "$window")
check "it opens 854 wide and at least 480 high inside (got ${width}x$height)" \
    test "$width" -eq 854 -a "$height" -ge 480

# The key script plays into the game (about four seconds); the help text of the first run has
# gone after eight. Then the player makes the window wider than the game goes.
sleep 9
xdotool windowsize --sync "$window" 1200 500
check "the window takes the new size" poll 50 sh -c "xwininfo -id $window | grep -q 'Width: 1200'"
sleep 0.5
check_picture "$window" window
window_rows=$picture_rows

toggle_fullscreen_and_back "$window" F11
toggle_fullscreen_and_back "$window" alt+Return

xdotool key --clearmodifiers F6 # mute: a change only the settings written at exit can hold
sleep 0.5
wmctrl -c 'Veyra+'
check "closing the window ends the program" poll 300 sh -c "! kill -0 $program_pid 2>/dev/null"
wait "$program_pid"
status=$?
program_pid=
check "with exit code 0 (got $status)" test "$status" -eq 0

check "settings.ini is written at exit with the settings in force" \
    cmp "$EXPECTED_SETTINGS" "$SAVE/settings.ini"
[[ -f $SAVE/settings.ini ]] && diff "$EXPECTED_SETTINGS" "$SAVE/settings.ini" | head -8
grep '^music:' "$SAVE/run.log" 2>/dev/null | sed 's/^/     /' | cut -c1-200
check "the log says why the music is silent" grep -q '^music: no MIDI output device (..*)$' "$SAVE/run.log"

finish $((failures > 0))
