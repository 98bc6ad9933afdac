#!/usr/bin/env bash
# Plays the libretro core in Debian's RetroArch on a virtual display: the demo JAR for a few
# hundred frames with nothing pressed, a state saved and loaded again through RetroArch's network
# commands on the loopback address, and the screenshot at the end must show the game's picture.
# usage: retroarch-check.sh CORE JAR
# The virtual display is one the server picks free, so that two checks at once never share one.
set -euo pipefail
CORE=$1
JAR=$2
WORK=$(mktemp -d)
XVFB_PID=
cleanup() {
    [[ -n "$XVFB_PID" ]] && kill "$XVFB_PID" 2>/dev/null || true
    [[ -n "${KEEP:-}" ]] && cp "$WORK/retroarch.log" /tmp/lr-ra/last.log
    rm -rf "$WORK"
}
trap cleanup EXIT
fail() {
    echo "retroarch-check: $*" >&2
    [[ -f "$WORK/retroarch.log" ]] && tail -40 "$WORK/retroarch.log" >&2
    exit 1
}

Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$WORK/display-number" >"$WORK/xvfb.log" 2>&1 &
XVFB_PID=$!
for _ in $(seq 100); do
    grep -qx '[0-9][0-9]*' "$WORK/display-number" 2>/dev/null && break
    sleep 0.1
done
DISPLAY_NUMBER=$(cat "$WORK/display-number")
[[ -n "$DISPLAY_NUMBER" ]] || fail "the virtual display did not start"
# The command port follows the display, so that checks side by side do not share it either.
PORT=$((55300 + DISPLAY_NUMBER % 1000))
for _ in $(seq 50); do
    DISPLAY=":$DISPLAY_NUMBER" xdpyinfo >/dev/null 2>&1 && break
    sleep 0.1
done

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
input_joypad_driver = "null"
menu_driver = "rgui"
gamemode_enable = "false"
pause_nonactive = "false"
config_save_on_exit = "false"
savestate_thumbnail_enable = "false"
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


# RetroArch's network commands are UDP datagrams; only the loopback address is ever written to.
command() {
    python3 -c 'import socket, sys; socket.socket(socket.AF_INET, socket.SOCK_DGRAM).sendto(sys.argv[2].encode(), ("127.0.0.1", int(sys.argv[1])))' "$PORT" "$1"
}

# Without a session bus RetroArch's screensaver and game-mode code abort; a private one serves.
DISPLAY=":$DISPLAY_NUMBER" LIBGL_ALWAYS_SOFTWARE=1 XDG_RUNTIME_DIR="$WORK" \
    timeout 120 dbus-run-session -- retroarch -c "$WORK/retroarch.cfg" -L "$WORK/cores/veyraplus_libretro.so" "$JAR" --verbose \
    --max-frames 2500 --max-frames-ss --max-frames-ss-path "$WORK/shots/end.png" >"$WORK/retroarch.log" 2>&1 &
RETROARCH_PID=$!
for _ in $(seq 200); do
    grep -q "Veyra+" "$WORK/retroarch.log" 2>/dev/null && break
    sleep 0.1
done
sleep 2
command SAVE_STATE
for _ in $(seq 100); do
    [[ -s "$WORK/states/$(basename "${JAR%.*}").state" ]] && break
    sleep 0.1
done
command LOAD_STATE
sleep 1
wait "$RETROARCH_PID" || fail "RetroArch ended with status $?"

STATE="$WORK/states/$(basename "${JAR%.*}").state"
[[ -s "$STATE" ]] || fail "no state was saved"
grep -qiE "loaded state|loading state" "$WORK/retroarch.log" || fail "the state was not loaded"
grep -qi "not the verified build" "$WORK/retroarch.log" || fail "no message named the demo JAR"
[[ -f "$WORK/shots/end.png" ]] || fail "no screenshot"
SIZE=$(identify -format '%wx%h' "$WORK/shots/end.png")
[[ "$SIZE" == "854x480" ]] || fail "the screenshot is $SIZE, not the game's 854 x 480"
COLOURS=$(identify -format '%k' "$WORK/shots/end.png")
((COLOURS >= 8)) || fail "the screenshot has $COLOURS colours: no game picture"
echo "retroarch-check: state $(stat -c %s "$STATE") bytes, screenshot $SIZE with $COLOURS colours"
