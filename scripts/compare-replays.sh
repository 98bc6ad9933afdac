#!/usr/bin/env bash
# Runs the replay program of two builds (g++ and clang, or Linux and Windows under wine) on the
# same demo data and key script and requires byte-identical outputs: digests per tick, the digest
# lines and method calls of one tick, pictures and the verification summary. Any difference means
# the game's behaviour depends on the compiler or the system. A state written by each build is
# loaded by the other.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
FIRST=$(cd "${1:?usage: compare-replays.sh BUILD_A BUILD_B}" && pwd)
SECOND=$(cd "${2:?usage: compare-replays.sh BUILD_A BUILD_B}" && pwd)
DATA="$FIRST/tests/replay/demo-data"
SCRIPT="$ROOT/tests/replay/scripts/first-run-into-play.txt"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

# A Windows build's program runs under wine, which hands it the paths as Windows sees them.
replay_command() {
    local build=$1 script=${2:-$SCRIPT}
    if [[ -x "$build/replay/veyraplus-replay" ]]; then
        REPLAY=("$build/replay/veyraplus-replay")
        REPLAY_DATA=$DATA
        REPLAY_SCRIPT=$script
    else
        REPLAY=(wine "$build/replay/veyraplus-replay.exe")
        REPLAY_DATA=$(winepath -w "$DATA")
        REPLAY_SCRIPT=$(winepath -w "$script")
    fi
}

run() {
    local build=$1 out=$2
    mkdir -p "$out"
    replay_command "$build"
    (cd "$out" && "${REPLAY[@]}" --data "$REPLAY_DATA" --ticks 300 --script "$REPLAY_SCRIPT" \
        --verify-replay --quiet --trace trace.txt --dump 250 dump.txt --calls 120 calls.txt \
        --shot 60 splash.ppm --shot 200 menu.ppm --shot 290 play.ppm --mid-shot 295 mid.ppm \
        --font-metrics fonts.txt > stdout.txt)
}

# The whole demo campaign with its fights from a fresh save: the first build's bot plays it and writes its keys,
# which both builds then replay to the end (digests per tick, pictures of the first level, the
# progress record as saved).
CAMPAIGN_KEYS="$WORK/campaign-keys.txt"
"$FIRST/tests/game/campaign_bot" "$CAMPAIGN_KEYS" "$WORK/campaign-digests.txt" > "$WORK/campaign-progress.txt"
CAMPAIGN_TICKS=$(sed -n 's/^ended tick \([0-9]*\).*/\1/p' "$WORK/campaign-progress.txt")

run_campaign() {
    local build=$1 out=$2
    mkdir -p "$out"
    replay_command "$build" "$CAMPAIGN_KEYS"
    (cd "$out" && "${REPLAY[@]}" --data "$REPLAY_DATA" --ticks "$CAMPAIGN_TICKS" --script "$REPLAY_SCRIPT" \
        --quiet --trace trace.txt --save-out save.bin --shot 440 dialog.ppm --mid-shot 1500 run.ppm > stdout.txt)
}

# The arena's bout of the fight script, with a dump deep in the bout.
run_fights() {
    local build=$1 out=$2
    mkdir -p "$out"
    replay_command "$build" "$ROOT/tests/replay/scripts/arena-fight.txt"
    (cd "$out" && "${REPLAY[@]}" --data "$REPLAY_DATA" --ticks 1700 --script "$REPLAY_SCRIPT" \
        --verify-replay --quiet --trace arena-trace.txt --dump 1600 arena-dump.txt --calls 1200 arena-calls.txt \
        --shot 1200 arena.ppm > arena-stdout.txt)
}

# States between the builds: each writes the state after tick 1200 of the arena's bout, and each
# loads the other's; the ticks that follow are those of the uninterrupted bout.
state_path() {
    if [[ -x "$1/replay/veyraplus-replay" ]]; then echo "$2"; else winepath -w "$2"; fi
}

save_state() {
    local build=$1 file=$2
    DATA=$FIGHT_DATA replay_command "$build" "$ROOT/tests/replay/scripts/arena-fight.txt"
    "${REPLAY[@]}" --data "$REPLAY_DATA" --ticks 1300 --script "$REPLAY_SCRIPT" --quiet \
        --save-state 1200 "$(state_path "$build" "$file")"
}

load_state() {
    local build=$1 file=$2 out=$3
    mkdir -p "$out"
    DATA=$FIGHT_DATA replay_command "$build" "$ROOT/tests/replay/scripts/arena-fight.txt"
    (cd "$out" && "${REPLAY[@]}" --data "$REPLAY_DATA" --ticks 1700 --script "$REPLAY_SCRIPT" --quiet \
        --load-state "$(state_path "$build" "$file")" --trace trace.txt --shot 1650 arena.ppm > stdout.txt)
    local start
    start=$(head -n 1 "$out/trace.txt" | cut -d ' ' -f 1)
    if ! tail -n +"$((start + 1))" "$out/../fights/arena-trace.txt" | cmp -s - "$out/trace.txt"; then
        echo "the state loaded by $build does not go on as the uninterrupted bout from tick $start" >&2
        exit 1
    fi
}

run "$FIRST" "$WORK/first"
run "$SECOND" "$WORK/second"
run_fights "$FIRST" "$WORK/first/fights"
run_fights "$SECOND" "$WORK/second/fights"
run_campaign "$FIRST" "$WORK/first/campaign"
run_campaign "$SECOND" "$WORK/second/campaign"
save_state "$FIRST" "$WORK/first.vpstate"
save_state "$SECOND" "$WORK/second.vpstate"
load_state "$FIRST" "$WORK/second.vpstate" "$WORK/first/state"
load_state "$SECOND" "$WORK/first.vpstate" "$WORK/second/state"
if ! diff -r "$WORK/first" "$WORK/second" > "$WORK/report"; then
    cat "$WORK/report" | head -20
    echo "the replay outputs of $FIRST and $SECOND differ" >&2
    exit 1
fi
echo "replay outputs agree: $(ls "$WORK/first" | tr '\n' ' ')"
