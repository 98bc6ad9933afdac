#!/usr/bin/env bash
# The save states as a player uses them, on a virtual screen (Xvfb) with a window manager, with the
# keys pressed through the X server and the window's picture read back from outside. The key
# script plays into the first level's cut-scene, where the dialog's first page waits for the
# player: nothing moves there, so the picture is exactly the same for as long as it waits, and
# every comparison below is exact. Going on with the dialog types its second page, which then
# waits as well.
#
#   - F2 saves the waiting first page; the dialog goes on; F4 brings the first page back.
#   - Played on from the load, the second page comes out as before; holding R shows pictures of
#     it being typed backwards, then the first page again, and play goes on from there.
#   - A quit keeps the moment; the next start asks, and its first picture is the one at the quit.
#
# usage: states-check.sh PROGRAM DATA_FOLDER KEY_SCRIPT WORK_FOLDER
# It runs on a display of its own that the server picks, and is skipped (exit code 77) when the X
# tools it needs are not installed.
set -uo pipefail
PROGRAM=$1 DATA=$2 KEYS=$3 WORK=$4
# shellcheck source=tests/host/window-look.sh
source "$(dirname "$0")/../window-look.sh"
skip_unless_installed Xvfb openbox xwininfo xdotool xdpyinfo wmctrl import compare convert
rm -rf "$WORK"
SHOTS=$WORK/shots SAVE=$WORK/save
mkdir -p "$SHOTS" "$SAVE"
program_pid='' wm_pid='' xvfb_pid='' window=''

# A program that waits in its question box does not end on a plain kill.
stop_program() {
    kill "$program_pid" 2>/dev/null || return 0
    poll 30 program_exits || kill -9 "$program_pid" 2>/dev/null
    wait "$program_pid" 2>/dev/null
}

finish() {
    [[ -n $program_pid ]] && stop_program
    [[ -n $wm_pid ]] && kill "$wm_pid" 2>/dev/null && wait "$wm_pid" 2>/dev/null
    [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    echo "     shots in $SHOTS"
    exit "$1"
}

display_written() {
    grep -qx '[0-9][0-9]*' "$WORK/display-number" 2>/dev/null
}

server_answers() {
    kill -0 "$xvfb_pid" 2>/dev/null && xdpyinfo >/dev/null 2>&1
}

start_display() {
    Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$WORK/display-number" >"$WORK/xvfb.log" 2>&1 &
    xvfb_pid=$!
    poll 100 display_written || return 1
    DISPLAY=:$(cat "$WORK/display-number")
    export DISPLAY
    poll 50 server_answers
}

# The settings of a player who has run the game before (so no help covers the picture), with
# resume on start as it is by default.
printf '[game]\nresume_on_start=1\n' >"$SAVE/settings.ini"

start_program() {
    local label=$1
    shift
    # The leak check stays off, as in the first-window check: the X session's libraries keep
    # memory to the end.
    ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 \
        SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software "$PROGRAM" --windowed \
        --fps 60 --data "$DATA" --save-dir "$SAVE" "$@" >"$WORK/$label.log" 2>&1 &
    program_pid=$!
}

# The picture the window shows now, in $SHOTS/NAME.png.
shot() {
    import -window "$window" "$SHOTS/$1.png" 2>/dev/null
}

# How many pixels of two shots differ (a large number when one cannot be read).
differing() {
    local count
    count=$(compare -metric AE "$SHOTS/$1.png" "$SHOTS/$2.png" null: 2>&1)
    [[ $? -le 1 && $count =~ ^[0-9]+$ ]] && echo "$count" || echo 999999
}

# Exactly the same picture: compare's exit code is 0 only then.
same() {
    compare -metric AE "$SHOTS/$1.png" "$SHOTS/$2.png" null: >/dev/null 2>&1
}

# Looks at the window until it shows the picture of shot REFERENCE (or, with "not", anything else),
# at most the given number of tenths of a second; the last look stays in shot NAME.
await() {
    local name=$1 relation=$2 reference=$3 tenths=$4 i
    for ((i = 0; i < tenths; i++)); do
        shot "$name"
        if [[ $relation == is ]] && same "$name" "$reference"; then return 0; fi
        if [[ $relation == not ]] && ! same "$name" "$reference"; then return 0; fi
        sleep 0.1
    done
    return 1
}

# Something is lit: the window is black before the program's first picture.
lit() {
    [[ $(convert "$SHOTS/$1.png" -format '%[fx:maxima]' info: 2>/dev/null) != 0 ]]
}

# Waits until the picture holds still for eight looks in a row, a quarter of a second apart (longer
# than any pause of the key script before the dialog), at most the given number of looks; the
# picture in shot NAME.
await_still() {
    local name=$1 looks=$2 still=0 i
    shot "$name"
    for ((i = 0; i < looks; i++)); do
        sleep 0.25
        shot "$name-next"
        if same "$name" "$name-next"; then
            still=$((still + 1))
            ((still >= 8)) && lit "$name" && return 0
        else
            mv "$SHOTS/$name-next.png" "$SHOTS/$name.png"
            still=0
        fi
    done
    return 1
}

press() {
    xdotool key --clearmodifiers "$1"
}

# A key for the game is held for a few ticks: the game reads its keys once a tick, so a press and
# release between two ticks would pass it by.
tap() {
    xdotool keydown "$1"
    sleep 0.15
    xdotool keyup "$1"
}

program_exits() {
    ! kill -0 "$program_pid" 2>/dev/null
}

quit_program() {
    wmctrl -c 'Veyra+'
    check "closing the window ends the program" poll 100 program_exits
    wait "$program_pid"
    local status=$?
    program_pid=
    check "with exit code 0 (got $status)" test "$status" -eq 0
}

check "a virtual 1280 x 800 screen starts" start_display
[[ -n $xvfb_pid ]] || finish 1
start_window_manager "$WORK/openbox.log"

start_program first --autoplay "$KEYS"
poll 300 find_window
check "a window titled Veyra+ opens" test -n "$window"
[[ -n $window ]] || finish 1
timeout 10 xdotool windowactivate --sync "$window" 2>/dev/null

# ---- Quick save and quick load ----

check "the key script reaches the dialog's first page, which waits" await_still page1 160
[[ -f $SHOTS/page1.png ]] || finish 1

press F2
check "F2 shows a toast" await toast not page1 30
check "the slot's file is written" poll 30 test -s "$SAVE/state-1.vpstate"
check "once the toast has gone the first page is still there" await saved is page1 50

tap space
check "the dialog goes on" await typing not page1 30
check "its second page is typed and waits" await_still page2 60
check "the second page is not the first" test "$(differing page1 page2)" -gt 1000

press F4
check "F4 brings the saved first page back (once the toast has gone)" await loaded is page1 60

# ---- Rewinding ----

tap space
check "played on from the load, the dialog goes on" await typing-again not page1 30
check "and its second page waits again" await_still page2-again 60
check "the same second page as before the load, pixel for pixel" same page2 page2-again

xdotool keydown r
between=0 looks=0 back=1
for ((i = 0; i < 150; i++)); do
    shot "rewinding-$i"
    looks=$((looks + 1))
    if same "rewinding-$i" page1; then
        back=0
        break
    fi
    if ! same "rewinding-$i" page2; then
        between=$((between + 1))
        cp "$SHOTS/rewinding-$i.png" "$SHOTS/rewinding-between.png"
    fi
    sleep 0.05
done
check "holding R goes back to the first page (after $looks looks)" test "$back" -eq 0
check "through pictures of the second page typed backwards ($between seen)" test "$between" -gt 0
sleep 0.5
shot rewound-held
check "held on, the picture stays at the oldest moment kept" same rewound-held page1
xdotool keyup r

tap space
check "after the rewind play goes on: the dialog goes on" await typing-after-rewind not page1 30
check "to the same second page" await_still page2-after-rewind 60
check "pixel for pixel" same page2 page2-after-rewind

# ---- Resume on start ----

shot at-quit
quit_program
check "the quit keeps its moment in resume.vpstate" test -s "$SAVE/resume.vpstate"

# The question box has the program's title too, but no class.
find_box() {
    box=$(xwininfo -root -tree | awk '/"Veyra\+": \(\)/ {print $1; exit}')
    [[ -n $box ]]
}
box_gone() {
    ! xwininfo -id "$box" >/dev/null 2>&1
}
start_program second
check "the next start asks whether to go on" poll 300 find_box
[[ -n $box ]] || finish 1
timeout 10 xdotool windowactivate --sync "$box" 2>/dev/null
press Return
check "Enter answers yes and the question goes" poll 50 box_gone
window=''
poll 300 find_window
check "then the game's window opens" test -n "$window"
[[ -n $window ]] || finish 1

# The first shot of the window that is not all black (it is black until the program presents).
first_picture() {
    local i
    for ((i = 0; i < 100; i++)); do
        shot resumed
        lit resumed && return 0
        sleep 0.05
    done
    return 1
}
check "it shows a picture" first_picture
check "its first picture is the one at the quit, pixel for pixel" same resumed at-quit
tap space
check "and play goes on from there" await resumed-on not at-quit 50
quit_program

finish $((failures > 0))
