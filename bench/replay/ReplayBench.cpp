// World ticks per second of a headless replay run, with and without the alpha-1 check. The goal is
// a 20 ms tick in well under 0.4 ms without the check (50 times real time).
//
// One game per process: both benchmarks drive the same started game.

#include "replay/Replay.h"
#include "tests/replay/StandInGame.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using j2mehost::ReplayRun;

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
        bench->run = std::make_unique<ReplayRun>(options, standin::standInGame(), standin::standInDigest,
                                                 bench->console);
        bench->run->start();
        return bench;
    }();
    return *state;
}

void runTicks(benchmark::State& state, bool verify) {
    BenchGame& bench = game();
    bench.run->setVerification(verify);
    for (auto _ : state) {
        bench.run->runTick(bench.tick++);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_HeadlessTick(benchmark::State& state) {
    runTicks(state, false);
}
void BM_HeadlessTickVerified(benchmark::State& state) {
    runTicks(state, true);
}

BENCHMARK(BM_HeadlessTick)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HeadlessTickVerified)->Unit(benchmark::kMicrosecond);

} // namespace
