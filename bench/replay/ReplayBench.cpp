// World ticks per second of a headless replay run of the game on the demo data, with and without
// the alpha-1 check. The goal is a 20 ms tick in under 0.4 ms without the check (50 times real
// time).
//
// One game per process: both benchmarks drive the same started game. Set-up plays the first-run
// script of the replay tests into play, so the measured ticks are ticks of play.

#include "game/Game.h"
#include "game/GameDigest.h"
#include "replay/Replay.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using j2mehost::ReplayRun;

// Past the script's pause and return to play.
constexpr int32_t ticksBeforeMeasuring = 230;

struct BenchGame {
    j2mehost::StringConsole console;
    std::unique_ptr<ReplayRun> run;
    int32_t tick = 0;
};

BenchGame& game() {
    static BenchGame* state = [] {
        auto* bench = new BenchGame();
        j2mehost::ReplayOptions options;
        options.ticks = INT32_MAX;
        options.quiet = true;
        options.dataFolder = VP_DEMO_DATA_DIR;
        options.scriptPath = VP_REPLAY_SCRIPT;
        bench->run =
            std::make_unique<ReplayRun>(options, j2me::veyraGame(), j2me::takeGameDigest, bench->console);
        bench->run->start();
        while (bench->tick < ticksBeforeMeasuring) {
            bench->run->runTick(bench->tick++);
        }
        return bench;
    }();
    return *state;
}

void runTicks(benchmark::State& state, bool verify) {
    BenchGame& bench = game();
    bench.run->setVerification(verify);
    if (!j2me::gameInPlay()) {
        state.SkipWithError("the game is not in play");
        return;
    }
    for (auto _ : state) {
        bench.run->runTick(bench.tick++);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_PlayTick(benchmark::State& state) {
    runTicks(state, false);
}
void BM_PlayTickVerified(benchmark::State& state) {
    runTicks(state, true);
}

BENCHMARK(BM_PlayTick)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlayTickVerified)->Unit(benchmark::kMicrosecond);

} // namespace
