// Play ticks of the busiest fight of the demo: the arena's bout, with its crowd of enemies of five
// kinds coming back as they fall, while the player swings, blocks and turns (the fight script of
// the replay tests, on the demo data with its fights). Ticks with and without the alpha-1 check.
// A bout lasts 30 s (1500 ticks), so each benchmark plays a fixed number of ticks within it.
//
// One game per process: both benchmarks drive the same started game. Set-up plays the script into
// the arena and the bout's first seconds.

#include "bench/replay/BenchGame.h"
#include "game/n.h"

#include <benchmark/benchmark.h>

namespace {

using benchreplay::BenchGame;
using benchreplay::startBenchGame;

constexpr int32_t ticksBeforeMeasuring = 300; // the bout has begun and the crowd is on the floor
constexpr int32_t ticksMeasured = 500;        // per benchmark, both within the bout
constexpr int32_t arenaLevel = 10;

BenchGame& game() {
    static BenchGame* state = [] {
        j2mehost::ReplayOptions options;
        options.dataFolder = VP_FIGHT_DATA_DIR;
        options.scriptPath = VP_FIGHT_SCRIPT;
        return startBenchGame(options, ticksBeforeMeasuring);
    }();
    return *state;
}

void runTicks(benchmark::State& state, bool verify) {
    BenchGame& bench = game();
    bench.run->setVerification(verify);
    if (!j2me::gameInPlay() || j2me::n::level != arenaLevel) {
        state.SkipWithError("the game is not in the arena's bout");
        return;
    }
    for (auto _ : state) {
        bench.run->runTick(bench.tick++);
    }
    state.counters["enemies"] = j2me::n::scriptedCount;
    state.SetItemsProcessed(state.iterations());
}

void BM_ArenaFightTick(benchmark::State& state) {
    runTicks(state, false);
}
void BM_ArenaFightTickVerified(benchmark::State& state) {
    runTicks(state, true);
}

BENCHMARK(BM_ArenaFightTick)->Unit(benchmark::kMicrosecond)->Iterations(ticksMeasured);
BENCHMARK(BM_ArenaFightTickVerified)->Unit(benchmark::kMicrosecond)->Iterations(ticksMeasured);

} // namespace
