// zstd on a stand-in for the game's state in the arena's busiest fight at 1120 wide: compressing
// and decompressing it at the levels a state file and the rewind ring would use, a whole state
// file, and the memory a rewind ring holds in the fight.
//
// The first benchmarks use a stand-in for what a snapshot holds the most of: the screen
// picture (4 bytes a pixel) and every value the state digest reads (the statics of every game
// class and the elements of their primitive arrays), each as 4 little-endian bytes. The figures
// are the counters: bytes before and after, and the ring's keyframes and memory. The last ones
// take, restore and rewind through the game's own snapshots.

#include "bench/replay/BenchGame.h"
#include "game/n.h"
#include "runtime/bridge/Bridge.h"
#include "runtime/state/Compression.h"
#include "runtime/state/RewindRing.h"
#include "runtime/state/StateFile.h"

#include <benchmark/benchmark.h>

#include <charconv>

namespace {

using benchreplay::BenchGame;
using benchreplay::startBenchGame;

constexpr int32_t ticksBeforeMeasuring = 300; // the bout has begun and the crowd is on the floor
constexpr int32_t arenaLevel = 10;
constexpr int32_t ticksPerSecond = 50;

BenchGame& game() {
    static BenchGame* state = [] {
        j2mehost::ReplayOptions options;
        options.dataFolder = VP_FIGHT_DATA_DIR;
        options.scriptPath = VP_FIGHT_SCRIPT;
        options.width = 1120;
        return startBenchGame(options, ticksBeforeMeasuring);
    }();
    return *state;
}

void putWord(std::vector<uint8_t>& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(uint8_t(value >> (8 * i)));
    }
}

std::vector<uint8_t> standInPayload() {
    std::vector<uint8_t> payload;
    const j2me::PictureView picture = j2me::screenPicture();
    for (int32_t i = 0; i < picture.width * picture.height; ++i) {
        putWord(payload, picture.pixels[i]);
    }
    std::vector<std::string> lines;
    j2me::takeGameDigest(&lines);
    for (const std::string& line : lines) {
        const std::size_t equals = line.rfind('=');
        int64_t value = 0;
        if (equals != std::string::npos) {
            std::from_chars(line.data() + equals + 1, line.data() + line.size(), value);
        }
        putWord(payload, uint32_t(value));
    }
    return payload;
}

bool inTheArena(benchmark::State& state) {
    game();
    if (!j2me::gameInPlay() || j2me::n::level != arenaLevel) {
        state.SkipWithError("the game is not in the arena's bout");
        return false;
    }
    return true;
}

const std::vector<uint8_t>& payload() {
    static const std::vector<uint8_t> bytes = standInPayload();
    return bytes;
}

void BM_CompressState(benchmark::State& state) {
    if (!inTheArena(state)) {
        return;
    }
    j2me::BlockCompressor compressor(int(state.range(0)));
    std::vector<uint8_t> frame;
    for (auto _ : state) {
        compressor.compress(payload(), frame);
        benchmark::DoNotOptimize(frame.data());
    }
    state.counters["bytes"] = double(payload().size());
    state.counters["compressed"] = double(frame.size());
    state.SetBytesProcessed(int64_t(state.iterations() * payload().size()));
}

void BM_DecompressState(benchmark::State& state) {
    if (!inTheArena(state)) {
        return;
    }
    j2me::BlockCompressor compressor(int(state.range(0)));
    std::vector<uint8_t> frame;
    compressor.compress(payload(), frame);
    std::vector<uint8_t> out;
    for (auto _ : state) {
        if (const j2me::sys::Result<void> read = compressor.decompress(frame, payload().size(), out); !read) {
            state.SkipWithError(read.errorText().c_str());
            return;
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations() * payload().size()));
}

void BM_EncodeAndDecodeStateFile(benchmark::State& state) {
    if (!inTheArena(state)) {
        return;
    }
    j2me::StateFile file;
    file.tick = uint64_t(game().tick);
    const j2me::PictureView picture = j2me::screenPicture();
    file.thumbnail =
        j2me::makeThumbnail(std::span(picture.pixels, std::size_t(picture.width) * picture.height),
                            picture.width, picture.height);
    file.payload = payload();
    std::size_t size = 0;
    for (auto _ : state) {
        const j2me::sys::Result<std::vector<uint8_t>> bytes = j2me::encodeStateFile(file);
        if (!bytes) {
            state.SkipWithError(bytes.errorText().c_str());
            return;
        }
        const j2me::sys::Result<j2me::StateFile> read = j2me::decodeStateFile(*bytes, file.gameData);
        if (!read) {
            state.SkipWithError(read.errorText().c_str());
            return;
        }
        size = bytes->size();
    }
    state.counters["file"] = double(size);
    state.counters["thumbnail"] = double(file.thumbnail.pixels.size() * 4);
}

// Rewind rings of several keyframe intervals K filled through the same 1000 ticks (20 s) of the
// bout, as the desktop program would fill them. The bout lasts 30 s, so a minute's memory is given
// as the keyframes of a minute at the measured mean size. The time is all the rings' keyframes
// together (the ticks between them are the game's own work); one keyframe costs about one
// BM_CompressState/1.
void BM_RewindRingsInTheBout(benchmark::State& state) {
    if (!inTheArena(state)) {
        return;
    }
    constexpr int32_t ticksPlayed = 1000;
    const std::vector<int64_t> intervals = {4, 8, 16, 25};
    std::vector<j2me::RewindRing> rings;
    for (int64_t interval : intervals) {
        rings.emplace_back(j2me::RewindLimits{.keyframeInterval = interval});
    }
    BenchGame& bench = game();
    for (auto _ : state) {
        state.PauseTiming();
        for (int32_t i = 0; i < ticksPlayed; ++i) {
            bench.run->runTick(bench.tick++);
            const std::vector<uint8_t> snapshot = standInPayload();
            state.ResumeTiming();
            for (j2me::RewindRing& ring : rings) {
                if (ring.wantsKeyframe(bench.tick)) {
                    ring.addKeyframe(bench.tick, snapshot);
                }
            }
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    for (std::size_t i = 0; i < rings.size(); ++i) {
        const double perKeyframe = double(rings[i].memoryUsed()) / double(rings[i].keyframeCount());
        const std::string k = "K" + std::to_string(intervals[i]);
        state.counters[k + "_perKeyframe"] = perKeyframe;
        state.counters[k + "_minuteMB"] =
            perKeyframe * double(60 * ticksPerSecond / intervals[i]) / double(1 << 20);
    }
}

// The longest rewind step at K = 8: the keyframe decompressed and handed over (copied, in place of
// a restore), then 7 ticks of the fight played as the replay. The ticks go forward rather than
// again from the keyframe, which costs the same; the restore itself is not in this figure.
void BM_LongestRewindStep(benchmark::State& state) {
    if (!inTheArena(state)) {
        return;
    }
    constexpr int64_t interval = 8;
    j2me::RewindRing ring({.keyframeInterval = interval});
    ring.addKeyframe(0, payload());
    BenchGame& bench = game();
    std::vector<uint8_t> restored;
    for (auto _ : state) {
        ring.rewindTo(
            interval - 1,
            [&](std::span<const uint8_t> snapshot) {
                restored.assign(snapshot.begin(), snapshot.end());
                return true;
            },
            [&](int64_t, std::span<const j2me::RewindKey>) { bench.run->runTick(bench.tick++); });
    }
}

// In-between pictures on (the second argument 1) for one benchmark: the ticks played on give the
// recorded paints a snapshot then carries; off again when it goes.
class SmoothMotion {
public:
    explicit SmoothMotion(const benchmark::State& state) : on_(state.range(1) != 0) {
        if (on_) {
            j2me::configurePort(1120, true, false);
            for (int i = 0; i < 2; ++i) {
                game().run->runTick(game().tick++);
            }
        }
    }
    ~SmoothMotion() {
        if (on_) {
            j2me::configurePort(1120, false, false);
        }
    }
    SmoothMotion(const SmoothMotion&) = delete;
    SmoothMotion& operator=(const SmoothMotion&) = delete;

private:
    bool on_;
};

// The game's own snapshot in the bout: taken for a file (decoded images with their pixels) or for
// the process (decoded images by number), and restored, with in-between pictures off or on. The
// counters are the snapshot's bytes and its size compressed at the state file's level and at the
// rewind ring's.
void BM_TakeSnapshot(benchmark::State& state) {
    if (!inTheArena(state)) {
        return;
    }
    const SmoothMotion smooth(state);
    const auto use = state.range(0) == 0 ? j2me::SnapshotUse::File : j2me::SnapshotUse::InProcess;
    std::vector<uint8_t> bytes;
    for (auto _ : state) {
        j2me::sys::Result<std::vector<uint8_t>> snapshot = j2me::takeSnapshot(use);
        if (!snapshot.ok()) {
            state.SkipWithError(snapshot.errorText().c_str());
            return;
        }
        bytes = std::move(snapshot).value();
    }
    std::vector<uint8_t> frame;
    j2me::BlockCompressor(j2me::stateCompressionLevel).compress(bytes, frame);
    state.counters["bytes"] = double(bytes.size());
    state.counters["compressed3"] = double(frame.size());
    j2me::BlockCompressor(1).compress(bytes, frame);
    state.counters["compressed1"] = double(frame.size());
}

void BM_RestoreSnapshot(benchmark::State& state) {
    if (!inTheArena(state)) {
        return;
    }
    const SmoothMotion smooth(state);
    const auto use = state.range(0) == 0 ? j2me::SnapshotUse::File : j2me::SnapshotUse::InProcess;
    const j2me::sys::Result<std::vector<uint8_t>> snapshot = j2me::takeSnapshot(use);
    if (!snapshot.ok()) {
        state.SkipWithError(snapshot.errorText().c_str());
        return;
    }
    for (auto _ : state) {
        if (const j2me::sys::Result<void> restored = j2me::restoreSnapshot(*snapshot); !restored.ok()) {
            state.SkipWithError(restored.errorText().c_str());
            return;
        }
    }
}

// The rewind ring at K = 8 filled with the game's own in-process snapshots through 1000 ticks
// (20 s) of the bout; a minute's memory from the mean keyframe, as above.
void BM_RewindRingOfSnapshots(benchmark::State& state) {
    if (!inTheArena(state)) {
        return;
    }
    constexpr int32_t ticksPlayed = 1000;
    constexpr int64_t interval = 8;
    j2me::RewindRing ring({.keyframeInterval = interval});
    BenchGame& bench = game();
    for (auto _ : state) {
        for (int32_t i = 0; i < ticksPlayed; ++i) {
            state.PauseTiming();
            bench.run->runTick(bench.tick++);
            state.ResumeTiming();
            if (ring.wantsKeyframe(bench.tick)) {
                const j2me::sys::Result<std::vector<uint8_t>> snapshot =
                    j2me::takeSnapshot(j2me::SnapshotUse::InProcess);
                if (snapshot.ok()) {
                    ring.addKeyframe(bench.tick, *snapshot);
                }
            }
        }
    }
    const double perKeyframe = double(ring.memoryUsed()) / double(ring.keyframeCount());
    state.counters["keyframes"] = double(ring.keyframeCount());
    state.counters["perKeyframe"] = perKeyframe;
    state.counters["minuteMB"] = perKeyframe * double(60 * ticksPerSecond / interval) / double(1 << 20);
}

// The longest rewind step at K = 8 with the game's own snapshot: the keyframe decompressed and
// restored, then the 7 ticks after it played again.
void BM_LongestRewindStepWithRestore(benchmark::State& state) {
    if (!inTheArena(state)) {
        return;
    }
    constexpr int64_t interval = 8;
    BenchGame& bench = game();
    j2me::RewindRing ring({.keyframeInterval = interval});
    const int32_t keyframeTick = bench.tick - 1;
    const j2me::sys::Result<std::vector<uint8_t>> snapshot = j2me::takeSnapshot(j2me::SnapshotUse::InProcess);
    if (!snapshot.ok()) {
        state.SkipWithError(snapshot.errorText().c_str());
        return;
    }
    ring.addKeyframe(keyframeTick, *snapshot);
    for (int64_t i = 1; i < interval; ++i) {
        bench.run->runTick(bench.tick++);
    }
    const auto restore = [](std::span<const uint8_t> bytes) {
        return j2me::restoreSnapshot(bytes).ok();
    };
    for (auto _ : state) {
        const auto reached = ring.rewindTo(keyframeTick + interval - 1, restore,
                                           [&](int64_t tick, auto) { bench.run->runTick(int32_t(tick)); });
        if (!reached) {
            state.SkipWithError("the rewind did not reach its tick");
            return;
        }
    }
}

BENCHMARK(BM_CompressState)->Arg(1)->Arg(3)->Arg(6)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DecompressState)->Arg(1)->Arg(3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EncodeAndDecodeStateFile)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RewindRingsInTheBout)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LongestRewindStep)->Iterations(40)->Unit(benchmark::kMicrosecond);

} // namespace
BENCHMARK(BM_TakeSnapshot)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RestoreSnapshot)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RewindRingOfSnapshots)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LongestRewindStepWithRestore)->Iterations(40)->Unit(benchmark::kMicrosecond);
