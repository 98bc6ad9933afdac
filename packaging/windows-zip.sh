#!/usr/bin/env bash
# Zips the cross-built Windows programs with the demo data for players:
#   windows-zip.sh MINGW_BUILD DEMO_DATA_FOLDER OUT.zip
# The zip holds one folder, VeyraPlus, with the four programs (linked statically, so a clean Windows
# needs nothing else), the demo data in demo\ (where --demo looks, and the data search never does),
# a command file that starts the demo, and the README.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$(cd "${1:?usage: windows-zip.sh MINGW_BUILD DEMO_DATA OUT.zip}" && pwd)
DEMO=$(cd "${2:?usage: windows-zip.sh MINGW_BUILD DEMO_DATA OUT.zip}" && pwd)
OUT=${3:?usage: windows-zip.sh MINGW_BUILD DEMO_DATA OUT.zip}
case "$OUT" in /*) ;; *) OUT="$PWD/$OUT" ;; esac

STAGE=$(mktemp -d)
trap 'rm -rf "$STAGE"' EXIT
FOLDER="$STAGE/VeyraPlus"
mkdir -p "$FOLDER/demo"
cp "$BUILD/host/win32/veyraplus.exe" "$BUILD/replay/veyraplus-replay.exe" "$BUILD/tools/veyraplus-tool.exe" \
    "$BUILD/tools/datakit/veyraplus-datakit.exe" "$FOLDER/"
cp "$DEMO"/* "$FOLDER/demo/"
cp "$ROOT/README.md" "$FOLDER/README.md"
printf '@start "" "%%~dp0veyraplus.exe" --demo\r\n' > "$FOLDER/Play the demo.cmd"
rm -f "$OUT"
(cd "$STAGE" && cmake -E tar cf "$OUT" --format=zip VeyraPlus)
# The zip must hold the program and its demo data.
listing=$(cmake -E tar tf "$OUT")
for entry in VeyraPlus/veyraplus.exe VeyraPlus/veyraplus-replay.exe VeyraPlus/demo/RP1 "VeyraPlus/Play the demo.cmd"; do
    grep -qxF "$entry" <<<"$listing" || { echo "$entry missing from $OUT" >&2; exit 1; }
done
echo "Windows zip: $OUT ($(du -k "$OUT" | cut -f1) KiB)"
