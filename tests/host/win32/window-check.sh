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
program_pid='' wm_pid=''
# shellcheck source=tests/host/window-look.sh
source "$(dirname "$0")/../window-look.sh"

finish() {
    if [[ -n $program_pid ]]; then
        kill "$program_pid" 2>/dev/null
        wineserver -k
    fi
    wineserver -w
    [[ -n $wm_pid ]] && kill "$wm_pid" 2>/dev/null
    exit "$1"
}

# The key goes to the focused window, as a player's would. On a loaded machine a key sent just as the
# window manager hands the window its focus now and then never reaches wine's window: a key that
# moved nothing in five seconds is pressed once more, and the check says so.
press_on_window() {
    local window=$1 key=$2 placement
    placement=$(geometry "$window")
    xdotool windowactivate --sync "$window" 2>/dev/null
    xdotool key --clearmodifiers "$key"
    if ! poll 50 moved_from "$window" "$placement"; then
        echo "     $key moved nothing in 5 s: pressed again"
        xdotool windowactivate --sync "$window" 2>/dev/null
        xdotool key --clearmodifiers "$key"
    fi
}

moved_from() {
    [[ $(geometry "$1") != "$2" ]]
}

# F11 or Alt+Enter.
toggle_fullscreen_and_back() {
    local window=$1 key=$2 before
    before=$(geometry "$window")
    press_on_window "$window" "$key"
    local screen
    screen=$(xwininfo -root | awk '/^ *Width:/ {w = $2} /^ *Height:/ {h = $2} END {print w, h}')
    check "$key switches to fullscreen (0 0 $screen)" poll 50 has_geometry "$window" "0 0 $screen"
    check "$key: the window manager knows it as fullscreen" \
        sh -c "xprop -id $window _NET_WM_STATE | grep -q _NET_WM_STATE_FULLSCREEN"
    if [[ $key == F11 ]]; then
        check_picture "$window" fullscreen "$window_rows"
    fi
    press_on_window "$window" "$key"
    check "$key switches back to the same placement ($before)" poll 50 has_geometry "$window" "$before"
}

wineserver -w
start_window_manager "$SAVE/openbox.log"

wine "$PROGRAM" --windowed --fps 60 --data "$(winepath -w "$DATA")" --save-dir "$(winepath -w "$SAVE")" \
    --log "$(winepath -w "$SAVE/run.log")" --autoplay "$(winepath -w "$KEYS")" >"$SAVE/wine.log" 2>&1 &
program_pid=$!

poll 600 find_window
check "a window titled Veyra+ opens" test -n "$window"
[[ -n $window ]] || finish 1
check "its title reads Veyra+ for the window manager" \
    test "$(xprop -id "$window" _NET_WM_NAME)" = '_NET_WM_NAME(UTF8_STRING) = "Veyra+"'
# The picture's own size: the smallest size the window may take, frame added, does not make it
# any larger.
read -r _ _ width height < <(geometry "$window")
check "it opens 854 x 480 inside, the picture's size (got ${width}x$height)" \
    test "$width" -eq 854 -a "$height" -eq 480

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
