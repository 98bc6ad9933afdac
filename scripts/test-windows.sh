#!/usr/bin/env bash
# The Windows side: cross-builds the programs and the system layer's tests with mingw-w64 and runs
# them under wine. The replay program and the data kit must give byte for byte the outputs of the
# Linux build passed as the first argument (its folder holds the demo data), font metrics included.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
LINUX=$(cd "${1:?usage: test-windows.sh LINUX_BUILD}" && pwd)
source "$ROOT/scripts/common.sh"
"$ROOT/scripts/packages.sh" "${WINDOWS_PACKAGES[@]}"

BUILD="$ROOT/build/mingw"
# A prefix of our own, made once; no desktop integration, no prompts for the .NET or HTML engines.
export WINEPREFIX=${WINEPREFIX:-$ROOT/build/wine}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}

timed() {
    local label=$1 start=$SECONDS
    shift
    "$@"
    echo "   $label: $((SECONDS - start)) s"
}

echo "== zstd for mingw-w64, from Debian's sources"
timed "zstd" "$ROOT/scripts/mingw-zstd.sh" "$BUILD/prefix"

echo "== mingw-w64 cross build (system layer and state file tests, replay, tool, data kit, desktop program)"
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-w64-x86_64.cmake" -DVP_MINGW_DEPS="$BUILD/prefix" >/dev/null
timed "cross build" cmake --build "$BUILD" -j "$JOBS" \
    --target test_sys test_atomic_file test_sys_fonts test_sys_backtrace test_state veyraplus-replay veyraplus-tool \
    veyraplus-datakit veyraplus

if [[ ! -f "$WINEPREFIX/system.reg" ]]; then
    timed "wine prefix" wineboot --init
fi

echo "== system layer tests under wine"
timed "tests under wine" ctest --test-dir "$BUILD" --output-on-failure

echo "== one text look: the font metrics under wine equal the Linux build's"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
"$LINUX/replay/veyraplus-replay" --data "$LINUX/tests/replay/demo-data" --ticks 1 --quiet \
    --font-metrics "$WORK/linux.txt"
(cd "$WORK" && wine "$BUILD/replay/veyraplus-replay.exe" --data "$(winepath -w "$LINUX/tests/replay/demo-data")" \
    --ticks 1 --quiet --font-metrics windows.txt)
if ! cmp -s "$WORK/linux.txt" "$WORK/windows.txt"; then
    diff "$WORK/linux.txt" "$WORK/windows.txt" | head -6 | cut -c1-200
    echo "the font metrics of the Linux and the Windows build differ" >&2
    exit 1
fi
echo "font metrics agree: $(wc -l < "$WORK/linux.txt") faces"

echo "== the data kit draws the same demo data under wine"
(cd "$WORK" && timed "data kit" wine "$BUILD/tools/datakit/veyraplus-datakit.exe" demo-data)
diff -r "$LINUX/tests/replay/demo-data" "$WORK/demo-data"
(cd "$WORK" && wine "$BUILD/tools/veyraplus-tool.exe" sha256 demo-data/RP1) > "$WORK/windows-digest.txt"
(cd "$WORK" && "$LINUX/tools/veyraplus-tool" sha256 demo-data/RP1) | cmp - "$WORK/windows-digest.txt"
echo "demo data agree: $(ls "$WORK/demo-data" | wc -l) files"
PNG="$ROOT/tests/runtime/io/fixtures/png/type6-depth8-adam7"
(cd "$WORK" && wine "$BUILD/tools/veyraplus-tool.exe" png "$(winepath -w "$PNG.png")" windows.pam >/dev/null)
cmp "$PNG.pam" "$WORK/windows.pam"
echo "the PNG command writes the same PAM"

echo "== Linux and Windows replays agree"
timed "replays" "$ROOT/scripts/compare-replays.sh" "$LINUX" "$BUILD"

echo "== the desktop program's window under wine, with a window manager on a virtual display"
# The wine server of this prefix must start inside the display's session and end before it does.
wineserver -w
timed "window" xvfb-run -a -s "-screen 0 1280x800x24" "$ROOT/tests/host/win32/window-check.sh" \
    "$BUILD/host/win32/veyraplus.exe" "$LINUX/tests/replay/demo-data" "$WORK/window" \
    "$ROOT/tests/replay/scripts/first-run-into-play.txt" "$ROOT/tests/host/win32/settings-at-exit.ini"

# The players' zip of the Windows programs, with the Linux build's demo data (its fights included; the kit writes
# the same bytes on both systems, as checked above).
echo "== the Windows zip"
VERSION=$(sed -n 's/^project(VeyraPlus VERSION \([0-9.]*\).*/\1/p' "$ROOT/CMakeLists.txt")
"$ROOT/packaging/windows-zip.sh" "$BUILD" "$LINUX/packaging/demo" "$BUILD/veyraplus-$VERSION-windows-x86_64.zip"
