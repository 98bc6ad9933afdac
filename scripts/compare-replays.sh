#!/usr/bin/env bash
# Runs the replay program of two builds (g++ and clang) on the same demo data and key script and
# requires byte-identical outputs: digests per tick, the digest lines and method calls of one
# tick, pictures and the verification summary. Any difference means the game's behaviour depends
# on the compiler.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
FIRST=$(cd "${1:?usage: compare-replays.sh BUILD_A BUILD_B}" && pwd)
SECOND=$(cd "${2:?usage: compare-replays.sh BUILD_A BUILD_B}" && pwd)
DATA="$FIRST/tests/replay/demo-data"
SCRIPT="$ROOT/tests/replay/scripts/first-run-into-play.txt"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

run() {
    local build=$1 out=$2
    mkdir -p "$out"
    (cd "$out" && "$build/replay/veyraplus-replay" --data "$DATA" --ticks 300 --script "$SCRIPT" \
        --verify-replay --quiet --trace trace.txt --dump 250 dump.txt --calls 120 calls.txt \
        --shot 60 splash.ppm --shot 200 menu.ppm --shot 290 play.ppm --mid-shot 295 mid.ppm \
        --font-metrics fonts.txt > stdout.txt)
}

run "$FIRST" "$WORK/first"
run "$SECOND" "$WORK/second"
if ! diff -r "$WORK/first" "$WORK/second" > "$WORK/report"; then
    cat "$WORK/report" | head -20
    echo "the replay outputs of $FIRST and $SECOND differ" >&2
    exit 1
fi
echo "replay outputs agree: $(ls "$WORK/first" | tr '\n' ' ')"
