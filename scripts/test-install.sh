#!/usr/bin/env bash
# The installation as a player gets it: packs the Debian package from the build passed as the first
# argument, installs it with apt on this machine, checks the desktop entry, the AppStream metadata
# and the manual pages, starts the installed program headless with the menu entry's demo command
# and runs the installed replay checker on the installed demo data. The package is removed again
# at the end.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$(cd "${1:?usage: test-install.sh BUILD}" && pwd)
# cpack's library dependencies need dpkg-shlibdeps and file; then the validators and man.
"$ROOT/scripts/packages.sh" dpkg-dev file desktop-file-utils appstream man-db

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
export DEBIAN_FRONTEND=noninteractive
APP_ID=org.veyraplus.VeyraPlus

echo "== the Debian package"
rm -f "$BUILD"/veyraplus_*.deb
(cd "$BUILD" && cpack -G DEB >/dev/null)
PACKAGE=$(ls "$BUILD"/veyraplus_*.deb)
dpkg-deb -f "$PACKAGE" Package Version Depends

WORK=$(mktemp -d)
remove_package() {
    "${as_root[@]}" apt-get purge -y -qq veyraplus >/dev/null 2>&1 || true
    rm -rf "$WORK"
}
trap remove_package EXIT
# The same version would not be installed over an older build of it.
if dpkg-query -W -f='${Status}' veyraplus 2>/dev/null | grep -q 'install ok installed'; then
    "${as_root[@]}" apt-get purge -y -qq veyraplus >/dev/null
fi
if ! "${as_root[@]}" apt-get install -y -qq --no-install-recommends "$PACKAGE" >/dev/null; then
    "${as_root[@]}" apt-get update -qq
    "${as_root[@]}" apt-get install -y -qq --no-install-recommends "$PACKAGE" >/dev/null
fi

# From here on only what the package installed: no build folder on the path, a fresh home, and a
# working directory of our own.
export PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
export HOME="$WORK/home" XDG_DATA_HOME="$WORK/home/.local/share"
mkdir -p "$HOME"
cd "$WORK"
for program in veyraplus veyraplus-replay veyraplus-tool veyraplus-datakit; do
    [ "$(command -v "$program")" = "/usr/bin/$program" ] || { echo "$program is not installed" >&2; exit 1; }
done

echo "== desktop entry and AppStream metadata"
DESKTOP=/usr/share/applications/$APP_ID.desktop
desktop-file-validate "$DESKTOP"
appstreamcli validate --no-net "/usr/share/metainfo/$APP_ID.metainfo.xml"
for size in 16 32 48 256; do
    [ -s "/usr/share/icons/hicolor/${size}x${size}/apps/$APP_ID.png" ]
done

echo "== manual pages"
for page in veyraplus veyraplus-replay veyraplus-tool veyraplus-datakit; do
    MANPAGER=cat MANWIDTH=80 man "$page" > "$page.txt" 2>/dev/null
    grep -q "^NAME" "$page.txt" && grep -Eq "^ +$page +- " "$page.txt" \
        || { echo "man $page does not render" >&2; exit 1; }
done

echo "== the installed program, headless"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
SAVE="$XDG_DATA_HOME/VeyraPlus"
# Without options the search must not pick the installed demo data: with no display to ask on,
# the program ends with code 1 before the game starts.
status=0
timeout -k 5 20 veyraplus </dev/null >/dev/null 2>&1 || status=$?
if [ "$status" -ne 1 ] || [ -e "$SAVE/1" ]; then
    echo "veyraplus without game data ended with $status, or started the game" >&2
    exit 1
fi
# The menu entry's demo action, as the desktop would run it; SIGTERM ends the program normally.
DEMO_COMMAND=$(sed -n '/^\[Desktop Action demo\]/,/^\[/s/^Exec=//p' "$DESKTOP")
[ -n "$DEMO_COMMAND" ] || { echo "the desktop entry has no demo command" >&2; exit 1; }
echo "   $DEMO_COMMAND"
read -r -a demo <<<"$DEMO_COMMAND"
status=0
timeout --preserve-status -k 5 6 "${demo[@]}" --log "$WORK/log.txt" </dev/null || status=$?
if [ "$status" -ne 0 ] || [ ! -s "$SAVE/settings.ini" ] || [ ! -e "$SAVE/1" ]; then
    echo "the demo did not run and end cleanly (status $status); save folder:" >&2
    ls -l "$SAVE" >&2 || true
    exit 1
fi

echo "== the installed replay checker on the installed demo data"
veyraplus-replay --data /usr/share/veyraplus/demo --ticks 151 --quiet \
    --script "$ROOT/tests/replay/scripts/first-run-into-play.txt" --trace trace.txt --shot 150 play.ppm
tail -n 1 trace.txt | grep -q ' 6$' || { echo "the replay did not reach play" >&2; exit 1; }
veyraplus-datakit --png play.ppm play.png
veyraplus-tool png play.png play.pam
echo "installed package checked: $(basename "$PACKAGE")"
