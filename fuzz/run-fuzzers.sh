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
mkdir -p "$corpus"/{zip,inflate,png,midi} "$artifacts"

cp "$fixtures"/io/fixtures/jar/*.jar "$corpus/zip/"
cp "$fixtures"/io/fixtures/png/*.png "$corpus/png/"
cp "$fixtures"/media/music/fixtures/*.mid "$corpus/midi/"
# The inflate target reads a selector byte first: bit 0 picks zlib framing, the rest the bound.
for stream in "$fixtures"/io/fixtures/deflate/*.raw; do
    { printf '\x1e'; cat "$stream"; } > "$corpus/inflate/$(basename "$stream")"
done
{ printf '\x1f'; cat "$fixtures"/io/fixtures/deflate/level6.zlib; } > "$corpus/inflate/level6.zlib"

for name in zip inflate png midi; do
    # The reference decoder reads one bit at a time, so inflate inputs stay short to keep runs fast.
    max_len=65536
    [ "$name" = inflate ] && max_len=4096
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
