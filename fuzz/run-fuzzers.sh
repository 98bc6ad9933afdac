#!/usr/bin/env bash
# Runs every fuzz target of a -DVP_FUZZ=ON build for a short while, seeded from the test fixtures.
#   fuzz/run-fuzzers.sh BUILD_DIR [SECONDS_EACH]
# Corpora grow in BUILD_DIR/fuzz/corpus/NAME; a crash leaves its input in BUILD_DIR/fuzz/artifacts.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
build=$1
seconds=${2:-40}
fixtures=$ROOT/tests/runtime
corpus=$build/fuzz/corpus
artifacts=$build/fuzz/artifacts
mkdir -p "$corpus"/{zip,inflate,png,midi,settings,autoplay,store_file,state_file,snapshot,game_data,animation_bank,resource_pack,replay_script,text_bank,level_directory,level_script,behaviour_table} "$artifacts"

cp "$fixtures"/io/fixtures/jar/*.jar "$corpus/zip/"
cp "$fixtures"/io/fixtures/png/*.png "$corpus/png/"
cp "$fixtures"/media/music/fixtures/*.mid "$corpus/midi/"
# The inflate target reads a selector byte first: bit 0 picks zlib framing, the rest the bound.
for stream in "$fixtures"/io/fixtures/deflate/*.raw; do
    { printf '\x1e'; cat "$stream"; } > "$corpus/inflate/$(basename "$stream")"
done
{ printf '\x1f'; cat "$fixtures"/io/fixtures/deflate/level6.zlib; } > "$corpus/inflate/level6.zlib"

printf '[display]\nwidth=auto\nfps=native\n[audio]\nvolume=80\n[game]\njar=/home/p/a.jar\n[keyboard]\njump=UP,W,F1,NUMPAD5\n[gamepad]\nattack=X,RT\ndeadzone=40\n' \
    > "$corpus/settings/seed.ini"
printf '0 + -5\n3 x -5\n-1 + 49\n9223372036854775807 + 42\n' > "$corpus/autoplay/seed.txt"
printf '0 + -5\n3 x -5\n4 +\n10 + 49 trailing\n-2147483648 - 2147483647\r\n' > "$corpus/replay_script/seed.txt"
# A store holding records 1 and 2, the next id 3: magic, version, next id, count, then id, length, bytes.
printf 'PRMS\x01\x00\x00\x00\x03\x00\x00\x00\x02\x00\x00\x00\x01\x00\x00\x00\x02hi\x00\x00\x00\x02\x00\x00\x00\x00' \
    > "$corpus/store_file/seed.prms"
# The state file the tests keep; the selector byte before it reseals the checksum (bit 0), takes the
# file's own game data (bit 1) and reads the picture only (bit 2).
for selector in 03 07 00; do
    { printf "\x$selector"; cat "$fixtures"/state/fixtures/sample-v1.vpstate; } > "$corpus/state_file/sample-$selector.vpstate"
done
# The empty snapshot: the header alone, no types, no objects and empty blocks; the fuzzer grows
# it towards the game's statics.
printf 'VPSNAP\x00\x00\x01\x00\x00\x00' > "$corpus/snapshot/empty.bin"
head -c 32 /dev/zero >> "$corpus/snapshot/empty.bin"
# A text table of two entries ("Hi", "%U\xc3\xa9"), then a level stream with a 2 x 1 tile layer; the
# first byte picks the reader (0 the text table, 1 the level stream).
printf '\x00\x00\x02\x00\x02Hi\x00\x04%%U\xc3\xa9' > "$corpus/game_data/texts.bin"
printf '\x01\x00\x40\x10\x00\x00\x00\x80\x04\x00\x20\x01\x00\x00\x20\x00\x10\x00\x00\x00' > "$corpus/game_data/level.bin"
# A bank: one animation of two steps moving 5 pixels, one frame of one part and one box, 100 ms.
printf '\x00\x00\x01\x02\x01\x00\x00\x00\x00\x00\x05\x00\x00\x00\x01\x01\x00\x00\x00\x00\x01\x00\x00\x04\x04\x01\x00\x01\x64' \
    > "$corpus/animation_bank/seed.bank"
# A pack of one frame table (no groups, two frames) over sheet 0, 2-byte sizes.
printf '\x00\x00\x01\x00\x09\x00\x00\x00\x00\x09\x00\x00\x00\x00\x04\x00\x07\x00\x02' \
    > "$corpus/resource_pack/seed.pack"

# Text banks as whole packs (the first byte picks entry 1): a bank of "Hi" and "Yo" with 2-byte
# sizes, and the same bank under a 4-byte size field that claims 2 GiB.
printf '\x01\x00\x00\x02\x00\x00\x00\x0a\x00\x00\x00\x00\x00\x0a\x00\x02\x00\x02Hi\x00\x02Yo' \
    > "$corpus/text_bank/two.bin"
printf '\x01\x01\x00\x02\x00\x00\x00\x00\x7f\xff\xff\xff\x00\x00\x00\x00\x00\x0a\x00\x02\x00\x02Hi\x00\x02Yo' \
    > "$corpus/text_bank/claims-2gib.bin"
# Level directories (the first byte picks the level): one level of two layers (entries 2 and 3 of
# pack 1, the target's own), and one of 255 layers over the stream cut to one byte.
printf '\x00\x01\x02\x00\x00\x00\x04\x02\x00\x00\x04\x03' > "$corpus/level_directory/two-layers.bin"
{ printf '\x00\x01\xff\x00'; for _ in $(seq 255); do printf '\x00\x00\x04\x03'; done; } \
    > "$corpus/level_directory/255-cut-layers.bin"
# A level script: a cut-scene with dialog, a wait, actor moves, a spawn, an arena, a death, a door,
# a flash, an effect, the cut-scene's end and the level's end (big-endian words).
printf '\x00\x16\x00\x01\x00\x02\x00\x00\x00\x05\x00\x12\x00\x64\x00\x05\x00\x01\x00\x0a\x00\x0f\x00\x13\x00\x02\x00\x00\x00\x0c\x00\x0f\x00\x18\x00\x00\x00\x00\x00\x1e\x00\x14\x00\x01\x00\x14\x00\x01\x00\x1a\x00\x01\x00\x22\x00\x03\x00\xff\x00\x00\x00\x24\x00\x00\x00\x0a\x00\x0a\x00\x17\x00\x15\x00\x01' \
    > "$corpus/level_script/seed.bin"
# A behaviour table for kind 0 (34 states of 16 events): from state 1, ground ahead (4) leads to
# 2, the player near (8) to 3; from 2 and 3 the timer (11) leads back to 1.
{ printf '\x00'; printf '\x00%.0s' $(seq 16);
  printf '\x00\x00\x00\x00\x02\x00\x00\x00\x03\x00\x00\x00\x00\x00\x00\x00';
  for _ in 2 3; do printf '\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x01\x00\x00\x00\x00'; done; } \
    > "$corpus/behaviour_table/seed.bin"

# One target for the given seconds; its log keeps what it printed and its status file how it ended.
run_target() {
    local name=$1 max_len=65536 status=0
    # The reference decoder reads one bit at a time, so inflate inputs stay short to keep runs fast.
    [ "$name" = inflate ] && max_len=4096
    # A level stream reads at most its own bits and a few more; short inputs keep runs fast.
    [ "$name" = game_data ] && max_len=4096
    # The targets that run game code on a small world take inputs of a few kilobytes at most.
    case $name in text_bank | level_directory | level_script | behaviour_table) max_len=4096 ;; esac
    "$build/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=$max_len \
        -print_final_stats=1 -artifact_prefix="$artifacts/$name-" "$corpus/$name" \
        >"$build/fuzz/fuzz_$name.log" 2>&1 || status=$?
    echo "$status" >"$build/fuzz/fuzz_$name.status"
}

# Each target is one process: they run side by side, FUZZ_JOBS at a time (default: half the cores).
targets=(zip inflate png midi settings autoplay store_file state_file snapshot game_data animation_bank resource_pack
    replay_script text_bank level_directory level_script behaviour_table)
jobs=${FUZZ_JOBS:-$((($(nproc) + 1) / 2))}
for name in "${targets[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do
        wait -n || true
    done
    echo "== fuzz_$name for ${seconds}s"
    rm -f "$build/fuzz/fuzz_$name.status"
    run_target "$name" &
done
wait

failed=0
for name in "${targets[@]}"; do
    if [ "$(cat "$build/fuzz/fuzz_$name.status" 2>/dev/null)" != 0 ]; then
        tail -n 60 "$build/fuzz/fuzz_$name.log" >&2
        echo "fuzz_$name failed; its input is in $artifacts" >&2
        failed=1
        continue
    fi
    echo "fuzz_$name:"
    grep -E '^(stat::number_of_executed_units|stat::average_exec_per_sec|stat::peak_rss_mb)' \
        "$build/fuzz/fuzz_$name.log" || true
done
exit "$failed"
