// World ticks per second of a headless replay run of the game on the demo data, with and without
// the alpha-1 check. The goal is a 20 ms tick in under 0.4 ms without the check (50 times real
// time).
//
// One game per process: both benchmarks drive the same started game. Set-up plays the first-run
// script of the replay tests into play, so the measured ticks are ticks of play.

#include "bench/replay/BenchGame.h"

#include <benchmark/benchmark.h>

namespace {

using benchreplay::BenchGame;
using benchreplay::startBenchGame;

// Past the script's pause and return to play.
constexpr int32_t ticksBeforeMeasuring = 230;

BenchGame& game() {
    static BenchGame* state = [] {
        j2mehost::ReplayOptions options;
        options.dataFolder = VP_DEMO_DATA_DIR;
        options.scriptPath = VP_REPLAY_SCRIPT;
        return startBenchGame(options, ticksBeforeMeasuring);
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
