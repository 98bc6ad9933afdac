#!/usr/bin/env bash
# Plays the libretro core in Debian's RetroArch on a virtual display, from a fixed input: the
# first-run keys (splash screens, language, main menu, the first level, a walk, the pause menu)
# played to the core as a RetroArch input movie, so that every button lands on its frame.
#  - The picture after 151 frames must be the replay program's picture after tick 150 of the same
#    keys, pixel for pixel: play in the first level, which only the keys lead to.
#  - In a second run that waits in the pause menu, a state is saved through RetroArch's network
#    commands on the loopback address, the game is reset, and once the state is loaded the picture
#    must be one of the replay program's pictures of that menu again.
# usage: retroarch-check.sh CORE JAR DATA REPLAY KEYS
# DATA is the game data packed in JAR, REPLAY the replay program, KEYS a key script ("TICK + CODE").
# The virtual display is one the server picks free, so that two checks at once never share one.
# Without the tools it needs, the check is skipped (exit code 77).
set -euo pipefail
CORE=$1
JAR=$2
DATA=$3
REPLAY=$4
KEYS=$5
# shellcheck source=tests/host/window-look.sh
source "$(dirname "$0")/../window-look.sh"
skip_unless_installed retroarch Xvfb xdpyinfo dbus-run-session python3 identify compare

# The keys until the pause menu opens. The game then waits in that menu, whose arrows bob: its
# pictures come round every MENU_CYCLE ticks, however late the commands of the second run arrive.
PAUSED_BY_TICK=215
PLAY_FRAMES=151
MENU_FROM_TICK=240
MENU_CYCLE=25

WORK=$(mktemp -d)
XVFB_PID=
RETROARCH_PID=
cleanup() {
    [[ -n "$RETROARCH_PID" ]] && kill "$RETROARCH_PID" 2>/dev/null
    [[ -n "$XVFB_PID" ]] && kill "$XVFB_PID" 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT
fail() {
    echo "retroarch-check: $*" >&2
    [[ -f "$WORK/retroarch.log" ]] && tail -40 "$WORK/retroarch.log" >&2
    exit 1
}

awk -v last="$PAUSED_BY_TICK" 'NF == 3 && $1 < last' "$KEYS" >"$WORK/keys.txt"
mkdir -p "$WORK/menu"
SHOTS=(--shot $((PLAY_FRAMES - 1)) "$WORK/play.ppm")
for ((tick = MENU_FROM_TICK; tick < MENU_FROM_TICK + MENU_CYCLE; tick++)); do
    SHOTS+=(--shot "$tick" "$WORK/menu/$tick.ppm")
done
"$REPLAY" --data "$DATA" --quiet --script "$WORK/keys.txt" --ticks $((MENU_FROM_TICK + MENU_CYCLE)) \
    --width 854 "${SHOTS[@]}" || fail "the replay program could not draw the expected pictures"
# One file for each of the menu's pictures.
declare -A seen
for picture in "$WORK/menu"/*.ppm; do
    sum=$(md5sum <"$picture")
    [[ -n "${seen[$sum]:-}" ]] && rm "$picture"
    seen[$sum]=1
done

# A RetroArch input movie (BSV1): a header (magic, serializer, the content's CRC-32, no start
# state), then the value of every input query the core makes, in order. The core asks for the
# RetroPad's buttons one by one each frame, up, down, left, right, Start, Select, L3, R3, L, R, A,
# B, X, Y, L2, R2; the keys map to the buttons the desktop's pad defaults give their codes.
python3 - "$WORK/keys.txt" "$JAR" "$WORK/keys.bsv" <<'PY'
import struct, sys, zlib
keys, jar, movie = sys.argv[1], sys.argv[2], sys.argv[3]
B, Y, SELECT, START, UP, DOWN, LEFT, RIGHT, A, X, L, R, L2, R2, L3, R3 = range(16)
asked = [UP, DOWN, LEFT, RIGHT, START, SELECT, L3, R3, L, R, A, B, X, Y, L2, R2]
button_of_code = {-1: UP, -2: DOWN, -3: LEFT, -4: RIGHT, -5: X, -6: SELECT, -7: B}
events = {}
with open(keys) as lines:
    for line in lines:
        tick, sign, code = line.split()
        events.setdefault(int(tick), []).append((sign == "+", button_of_code[int(code)]))
with open(jar, "rb") as content:
    crc = zlib.crc32(content.read())
out = bytearray(b"BSV1" + struct.pack("<III", 0, crc, 0))
held = set()
for frame in range(max(events) + 1):
    for down, button in events.get(frame, []):
        (held.add if down else held.discard)(button)
    out += struct.pack("<16h", *(int(button in held) for button in asked))
with open(movie, "wb") as file:
    file.write(out)
PY

Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$WORK/display-number" >"$WORK/xvfb.log" 2>&1 &
XVFB_PID=$!
display_number_written() { grep -qx '[0-9][0-9]*' "$WORK/display-number" 2>/dev/null; }
poll 300 display_number_written || fail "the virtual display did not start"
DISPLAY_NUMBER=$(cat "$WORK/display-number")
poll 100 env DISPLAY=":$DISPLAY_NUMBER" xdpyinfo >/dev/null 2>&1 || fail "the virtual display does not answer"
# The command port follows the display, so that checks side by side do not share it either.
PORT=$((55300 + DISPLAY_NUMBER % 1000))

mkdir -p "$WORK/saves" "$WORK/states" "$WORK/shots" "$WORK/system" "$WORK/cores" "$WORK/info"
# RetroArch takes a core's abilities (save states among them) from the info file of a core in its
# core folder; a core loaded from elsewhere counts as one without states.
cp "$CORE" "$WORK/cores/veyraplus_libretro.so"
cp "$(dirname "$0")/../../../host/libretro/veyraplus_libretro.info" "$WORK/info/"
cat >"$WORK/retroarch.cfg" <<CFG
video_driver = "gl"
video_vsync = "false"
video_gpu_screenshot = "false"
audio_driver = "null"
audio_enable = "false"
recording_output_directory = "$WORK/no-records"
input_joypad_driver = "null"
menu_driver = "rgui"
gamemode_enable = "false"
pause_nonactive = "false"
config_save_on_exit = "false"
quit_press_twice = "false"
savestate_thumbnail_enable = "false"
savestate_file_compression = "false"
network_cmd_enable = "true"
network_cmd_port = "$PORT"
savefile_directory = "$WORK/saves"
savestate_directory = "$WORK/states"
screenshot_directory = "$WORK/shots"
system_directory = "$WORK/system"
core_options_path = "$WORK/options.cfg"
global_core_options = "true"
core_info_cache_enable = "false"
libretro_directory = "$WORK/cores"
libretro_info_path = "$WORK/info"
CFG
cat >"$WORK/options.cfg" <<CFG
veyraplus_width = "854"
veyraplus_frame_rate = "50"
CFG

# RetroArch with the input movie, in the background; its arguments follow.
# Without a session bus RetroArch's screensaver and game-mode code abort; a private one serves.
start_retroarch() {
    rm -rf "$WORK/saves" && mkdir "$WORK/saves"
    DISPLAY=":$DISPLAY_NUMBER" LIBGL_ALWAYS_SOFTWARE=1 XDG_RUNTIME_DIR="$WORK" \
        timeout 120 dbus-run-session -- retroarch -c "$WORK/retroarch.cfg" \
        -L "$WORK/cores/veyraplus_libretro.so" "$JAR" --verbose -P "$WORK/keys.bsv" "$@" \
        >"$WORK/retroarch.log" 2>&1 &
    RETROARCH_PID=$!
}
retroarch_ended() {
    local status=0
    wait "$RETROARCH_PID" || status=$?
    RETROARCH_PID=
    ((status == 0)) || fail "RetroArch ended with status $status"
}
# Exactly the same picture: compare's exit code is 0 only then.
same_picture() { compare -metric AE "$1" "$2" null: 2>/dev/null; }

# RetroArch's network commands are UDP datagrams; only the loopback address is ever written to.
send_command() {
    python3 -c 'import socket, sys; socket.socket(socket.AF_INET, socket.SOCK_DGRAM).sendto(sys.argv[2].encode(), ("127.0.0.1", int(sys.argv[1])))' "$PORT" "$1"
}
# The running game's picture now, as RetroArch's screenshot command writes it: a datagram can be
# lost and a file can still be being written, so a picture counts once it reads whole.
screenshot_readable() {
    local shot
    shot=$(find "$WORK/shots" -name '*.png' -print -quit)
    [[ -n "$shot" ]] && identify "$shot" >/dev/null 2>&1 && mv "$shot" "$WORK/now.png"
}
take_screenshot() {
    rm -f "$WORK/shots"/*.png "$WORK/now.png"
    send_command SCREENSHOT
    poll 20 screenshot_readable
}
is_menu() {
    local picture
    for picture in "$WORK/menu"/*.ppm; do
        same_picture "$WORK/now.png" "$picture" && return 0
    done
    return 1
}
shows_menu() { take_screenshot && is_menu; }
shows_no_menu() { take_screenshot && ! is_menu; }

start_retroarch --max-frames "$PLAY_FRAMES" --max-frames-ss --max-frames-ss-path "$WORK/shots/play.png"
retroarch_ended
grep -qi "movie playback" "$WORK/retroarch.log" || fail "RetroArch did not play the input movie"
grep -qi "not the verified build" "$WORK/retroarch.log" || fail "no message named the demo JAR"
[[ -f "$WORK/shots/play.png" ]] || fail "no screenshot after $PLAY_FRAMES frames"
SIZE=$(identify -format '%wx%h' "$WORK/shots/play.png")
[[ "$SIZE" == "854x480" ]] || fail "the screenshot is $SIZE, not the game's 854 x 480"
same_picture "$WORK/shots/play.png" "$WORK/play.ppm" ||
    fail "after $PLAY_FRAMES frames RetroArch shows another picture than the replay program" \
        "($(compare -metric AE "$WORK/shots/play.png" "$WORK/play.ppm" null: 2>&1) pixels differ)"
COLOURS=$(identify -format '%k' "$WORK/shots/play.png")
rm -f "$WORK/shots"/*.png

# The frames are only a safety net, far more than the commands take; RetroArch is told to quit.
start_retroarch --max-frames 100000
poll 600 shows_menu || fail "RetroArch never showed the pause menu"
# RetroArch loads no state while a movie is open. The movie ends with the key that opens the menu,
# so by the menu's picture it has played out and the movie command closes it. That command also
# starts a video recording, which fails in a recording folder that does not exist. It is sent once:
# on no open movie it would start recording one.
movie_closed() { grep -qi "movie playback ended" "$WORK/retroarch.log"; }
send_command BSV_RECORD_TOGGLE
poll 100 movie_closed || fail "RetroArch did not close the played input movie"
send_command SAVE_STATE
STATE="$WORK/states/$(basename "${JAR%.*}").state"
# The state file is written after the log line that gives its size; it is whole at that size.
state_written() {
    local size
    size=$(sed -n 's|^.*Saving state "'"$STATE"'", \([0-9]*\) bytes.*$|\1|p' "$WORK/retroarch.log")
    [[ -n "$size" && "$(stat -c %s "$STATE" 2>/dev/null)" == "$size" ]]
}
poll 300 state_written || fail "no state was saved"
# The game starts again from its brand screen; loading the state must bring the menu back.
send_command RESET
poll 300 shows_no_menu || fail "RetroArch's reset left the pause menu"
send_command LOAD_STATE
state_loaded() { grep -qi "loading state" "$WORK/retroarch.log"; }
poll 300 state_loaded || fail "the state was not loaded"
poll 300 shows_menu || fail "after the state was loaded RetroArch does not show the pause menu"
retroarch_gone() { ! kill -0 "$RETROARCH_PID" 2>/dev/null; }
quit_retroarch() {
    send_command QUIT
    poll 50 retroarch_gone
}
poll 5 quit_retroarch || fail "RetroArch did not quit"
retroarch_ended
echo "retroarch-check: play after $PLAY_FRAMES frames as the replay program draws it ($COLOURS colours)," \
    "state of the pause menu $(stat -c %s "$STATE") bytes saved, and loaded after a reset"
