// Play ticks of the busiest fight of the demo: the arena's bout, with its crowd of enemies of five
// kinds coming back as they fall, while the player swings, blocks and turns (the fight script of
// the replay tests, on the demo data with its fights). Ticks with and without the alpha-1 check.
// A bout lasts 30 s (1500 ticks), so each benchmark plays a fixed number of ticks within it.
//
// One game per process: both benchmarks drive the same started game. Set-up plays the script into
// the arena and the bout's first seconds.

#include "game/Game.h"
#include "game/GameDigest.h"
#include "game/n.h"
#include "replay/Replay.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using j2mehost::ReplayRun;

constexpr int32_t ticksBeforeMeasuring = 300; // the bout has begun and the crowd is on the floor
constexpr int32_t ticksMeasured = 500;        // per benchmark, both within the bout
constexpr int32_t arenaLevel = 10;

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
        options.dataFolder = VP_FIGHT_DATA_DIR;
        options.scriptPath = VP_FIGHT_SCRIPT;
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
