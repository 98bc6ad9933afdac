#!/usr/bin/env bash
# The first window as a player's desktop shows it: a virtual 1280 x 800 screen (Xvfb) with a window
# manager (openbox) that frames the window, looked at from outside with the X tools. On that screen
# the window opens at the picture's own size, 854 x 480 inside, and stays so once the manager has
# put its frame around it: the client area equals the picture, which fills it at 1:1. A window made
# a little larger than the picture keeps the blocky pixels whole: the picture at 1:1, centred on
# black.
#
# usage: first-window-check.sh PROGRAM DATA_FOLDER KEY_SCRIPT WORK_FOLDER
# It runs on a display of its own that the server picks, and is skipped (exit code 77) when the X tools
# it needs are not installed.
set -uo pipefail
PROGRAM=$1 DATA=$2 KEYS=$3 WORK=$4
# shellcheck source=tests/host/window-look.sh
source "$(dirname "$0")/../window-look.sh"
skip_unless_installed Xvfb openbox xwininfo xprop xdotool xdpyinfo wmctrl import convert
rm -rf "$WORK"
SHOTS=$WORK/shots
mkdir -p "$SHOTS" "$WORK/save"
program_pid='' wm_pid='' xvfb_pid=''

finish() {
    [[ -n $program_pid ]] && kill "$program_pid" 2>/dev/null && wait "$program_pid" 2>/dev/null
    [[ -n $wm_pid ]] && kill "$wm_pid" 2>/dev/null && wait "$wm_pid" 2>/dev/null
    [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    exit "$1"
}

server_answers() {
    kill -0 "$xvfb_pid" 2>/dev/null && xdpyinfo >/dev/null 2>&1
}

# The server picks a free display number itself and writes it out once it listens, so that two
# checks started at once never share a display.
display_written() {
    grep -qx '[0-9][0-9]*' "$WORK/display-number" 2>/dev/null
}

start_display() {
    Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$WORK/display-number" >"$WORK/xvfb.log" 2>&1 &
    xvfb_pid=$!
    poll 100 display_written || return 1
    export DISPLAY=:$(cat "$WORK/display-number")
    poll 50 server_answers
}

check "a virtual 1280 x 800 screen starts" start_display
[[ -n $xvfb_pid ]] || finish 1
start_window_manager "$WORK/openbox.log"

# A first run (no settings yet) with the default window scale, 2, which this screen cannot hold.
# In a sanitizer build the leak check stays off: the X session's libraries (D-Bus among them) keep
# memory to the end, some of it in libraries unloaded by then, which no suppression can name.
ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 \
    SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software "$PROGRAM" --windowed --fps 60 \
    --data "$DATA" --save-dir "$WORK/save" --log "$WORK/run.log" --autoplay "$KEYS" >"$WORK/program.log" 2>&1 &
program_pid=$!
poll 300 find_window
check "a window titled Veyra+ opens" test -n "$window"
[[ -n $window ]] || finish 1

framed() {
    xprop -id "$window" _NET_FRAME_EXTENTS | grep -q '= '
}
check "the window manager frames it" poll 50 framed
xprop -id "$window" _NET_FRAME_EXTENTS | sed 's/^/     /'

# The program reads the frame a little after the window appears and sets its smallest size then;
# that must not make the window any larger.
stays_at_picture_size() {
    local i
    for ((i = 0; i < 30; i++)); do
        has_geometry_size "854 480" || return 1
        sleep 0.1
    done
}
has_geometry_size() {
    read -r _ _ width height < <(geometry "$window")
    [[ "$width $height" == "$1" ]]
}
stays_at_picture_size
stayed=$?
check "it opens 854 x 480 inside and stays so for 3 s (seen ${width}x$height)" test "$stayed" -eq 0
minimum=$(xprop -id "$window" WM_NORMAL_HINTS | sed -n 's/.*minimum size: //p')
check "its smallest size is the original picture's, 800 x 480 inside (got $minimum)" test "$minimum" = "800 by 480"

# The key script plays into the game (about four seconds); the help text of the first run has
# gone after eight. The play scene reaches both edges of its picture.
sleep 9
check_picture "$window" first-window
check "the picture belongs at 1:1 over the whole client area (${pw}x$ph at $px,$py, scale $scale)" \
    test "$pw $ph $px $py $scale" = "854 480 0 0 1.000000"

# A little larger than the picture (1.08 times): the blocky pixels stay whole.
xdotool windowsize --sync "$window" 900 520
check "the window takes the size 900 x 520" poll 50 has_geometry_size "900 520"
sleep 0.5
check_picture "$window" slightly-larger
check "the picture belongs at 1:1 in the middle (${pw}x$ph at $px,$py, scale $scale)" \
    test "$pw $ph $px $py $scale" = "830 480 35 20 1.000000"

wmctrl -c 'Veyra+'
check "closing the window ends the program" poll 300 sh -c "! kill -0 $program_pid 2>/dev/null"
wait "$program_pid"
status=$?
program_pid=
check "with exit code 0 (got $status)" test "$status" -eq 0
[[ $status -eq 0 ]] || tail -20 "$WORK/program.log"

finish $((failures > 0))
