#!/usr/bin/env bash
# Injects one forbidden include at a time into a copy of the tree and requires both guards to stop
# it: scripts/check-layering.sh must name the file and line, and the file's compile must fail with
# the layering error. The compile is the build's own command (compile_commands.json) aimed at the
# copy and at include roots written for the copy, so an include injected into a header counts too.
# Each file first compiles as it is from the copy, so the failure is the include's alone.
#
#   inject-breaches.sh SOURCE_DIR BUILD_DIR
set -uo pipefail
SOURCE=$(cd "${1:?usage: inject-breaches.sh SOURCE_DIR BUILD_DIR}" && pwd)
BUILD=$(cd "${2:?usage: inject-breaches.sh SOURCE_DIR BUILD_DIR}" && pwd)
COPY=$(mktemp -d)
trap 'rm -rf "$COPY"' EXIT
cp -r "$SOURCE"/{runtime,game,host,replay,tools,cmake,scripts} "$COPY"
cmake -DVP_TREE="$COPY" -DVP_OUT="$COPY/build" -P "$COPY/cmake/Layers.cmake" || exit 1
failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# The build's compile command of SOURCE/FILE, turned to COPY/FILE: only the syntax is checked and
# nothing is written into the build folder (no object, no dependency file).
compile_copy() {
    local file=$1 line command
    line=$(grep -F "\"command\": " "$BUILD/compile_commands.json" | grep -F -- " -c $SOURCE/$file\"" | head -n 1)
    if [[ -z "$line" ]]; then
        echo "no compile command for $file in $BUILD/compile_commands.json"
        return 2
    fi
    command=${line#*\"command\": \"}
    command=${command%\",}
    command=${command//\\\"/\"}
    command=${command//\\\\/\\}
    command=$(sed -E 's/ -MD / /; s/ -MT [^ ]+ / /; s/ -MF [^ ]+ / /; s/ -o [^ ]+ / -fsyntax-only /' <<<"$command")
    command=${command/ -c $SOURCE\/$file/ -c $COPY/$file}
    command=${command//-I$BUILD\/layers\//-I$COPY\/build\/layers\/}
    (cd "$BUILD" && eval "$command") 2>&1
}

# inject FILE HEADER: the include as the first line of a source, or after "#pragma once" of a
# header; prints the line number it went to.
inject() {
    local file=$1 header=$2
    if [[ $file == *.h ]]; then
        sed -i "1a #include \"$header\"" "$COPY/$file"
        echo 2
    else
        sed -i "1i #include \"$header\"" "$COPY/$file"
        echo 1
    fi
}

restore() {
    cp "$SOURCE/$1" "$COPY/$1"
}

if ! report=$(bash "$COPY/scripts/check-layering.sh" "$COPY" 2>&1); then
    fail "the untouched copy breaks the layering:"$'\n'"$report"
fi

# file into which the include goes | the include | the source compiled (empty: the file itself) | the rule
cases=(
    "runtime/lang/Log.cpp|game/n.h||the runtime includes no game header"
    "runtime/io/Sha256.cpp|host/Host.h||the runtime includes no host header"
    "runtime/lang/Log.cpp|tools/datakit/Bytes.h||the runtime includes no tool header"
    "runtime/sys/posix/Clock.cpp|runtime/io/Zip.h||runtime/sys includes nothing above it"
    "runtime/io/Sha256.cpp|runtime/lang/Object.h||io is below lang"
    "runtime/io/Sha256.cpp|runtime/lcdui/Image.h||io is below lcdui"
    "runtime/lang/Log.cpp|runtime/bridge/Bridge.h||lang is below the bridge"
    "runtime/lcdui/Font.cpp|runtime/rms/RecordStore.h||lcdui and rms do not include each other"
    "runtime/media/Player.cpp|runtime/lcdui/Image.h||media and lcdui do not include each other"
    "runtime/media/music/WaveFile.cpp|runtime/lang/Object.h||the music engine sees only the sound output"
    "game/c.cpp|host/Host.h||the game includes no host header"
    "game/c.cpp|replay/Replay.h||the game includes no replay header"
    "game/c.cpp|tools/datakit/Bytes.h||the game includes no tool header"
    "game/format/Level.h|runtime/lang/Object.h|tools/datakit/LevelData.cpp|game/format includes nothing of the tree"
    "host/Text.cpp|runtime/lcdui/Display.h||the host includes no lcdui header"
    "host/Text.h|runtime/lcdui/Display.h|host/Text.cpp|a host header cannot pass an lcdui header on"
    "host/Text.cpp|runtime/lang/Object.h||of runtime/lang the host sees Log.h only"
    "host/Text.cpp|replay/Replay.h||the host includes no replay header"
    "host/VeyraGame.cpp|game/n.h||of the game the host sees game/Game.h only"
    "host/Text.cpp|host/sdl/SdlWindow.h||the spine includes no backend header"
    "host/sdl/SdlKeys.cpp|runtime/bridge/Bridge.h||the SDL backend includes no bridge header"
    "replay/Ppm.cpp|runtime/lcdui/Image.h||the replay checker includes no lcdui header"
    "replay/Ppm.cpp|host/Host.h||the replay checker includes no host header"
    "replay/Ppm.cpp|game/n.h||of the game the replay checker sees game/Game.h and game/GameDigest.h only"
    "tools/datakit/Checksums.cpp|host/Host.h||the tools include no host header"
    "tools/datakit/Checksums.cpp|game/n.h||of the game the tools see game/format only"
    "tools/datakit/Checksums.cpp|runtime/lang/Object.h||the tools see the runtime's decoders, not its Java core"
)

declare -A compiled
for entry in "${cases[@]}"; do
    IFS='|' read -r file header unit rule <<<"$entry"
    unit=${unit:-$file}
    if [[ -z "${compiled[$unit]:-}" ]]; then
        if ! output=$(compile_copy "$unit"); then
            fail "$unit does not compile from the copy even untouched:"$'\n'"$output"
            continue
        fi
        compiled[$unit]=1
    fi

    line=$(inject "$file" "$header")
    if report=$(bash "$COPY/scripts/check-layering.sh" "$COPY" 2>&1); then
        fail "check-layering.sh passes $file including $header ($rule)"
    elif ! grep -qF "$file:$line: " <<<"$report"; then
        fail "check-layering.sh fails on $file including $header, but does not name $file:$line:"$'\n'"$report"
    fi
    if output=$(compile_copy "$unit"); then
        fail "$unit compiles with $file including $header ($rule)"
    elif ! grep -qE "error: .*layering: " <<<"$output"; then
        fail "$unit fails to compile with $file including $header, but not with the layering error:"$'\n'"$output"
    fi
    restore "$file"
done

if ((failures > 0)); then
    echo "$failures of ${#cases[@]} breaches got through" >&2
    exit 1
fi
echo "all ${#cases[@]} breaches stopped by the check and by the compiler"
