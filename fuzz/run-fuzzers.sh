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
mkdir -p "$corpus"/{zip,inflate,png,midi,settings,autoplay,store_file,state_file,snapshot,game_data,animation_bank,resource_pack,replay_script} \
    "$artifacts"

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

for name in zip inflate png midi settings autoplay store_file state_file snapshot game_data animation_bank resource_pack replay_script; do
    # The reference decoder reads one bit at a time, so inflate inputs stay short to keep runs fast.
    max_len=65536
    [ "$name" = inflate ] && max_len=4096
    # A level stream reads at most its own bits and a few more; short inputs keep runs fast.
    [ "$name" = game_data ] && max_len=4096
    echo "== fuzz_$name for ${seconds}s"
    log=$build/fuzz/fuzz_$name.log
    if ! "$build/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=$max_len \
        -print_final_stats=1 -artifact_prefix="$artifacts/$name-" "$corpus/$name" >"$log" 2>&1; then
        tail -n 60 "$log" >&2
        echo "fuzz_$name failed; its input is in $artifacts" >&2
        exit 1
    fi
    grep -E '^(stat::number_of_executed_units|stat::average_exec_per_sec|stat::peak_rss_mb)' "$log" || true
done
