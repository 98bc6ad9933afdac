// Play ticks of the first demo level at the widest logical width (1120 x 480) while the player
// runs back and forth, so that the camera keeps scrolling the layers: ticks with and without the
// alpha-1 check, and the in-between pictures alone. Goals: a tick under 200 µs without the check,
// an in-between picture under 1 ms.
//
// One game per process: the benchmarks drive the same started game. Set-up plays the replay tests'
// level script into play and running.

#include "bench/replay/BenchGame.h"
#include "runtime/bridge/Bridge.h"

#include <benchmark/benchmark.h>

namespace {

using benchreplay::BenchGame;
using benchreplay::startBenchGame;

constexpr int32_t ticksBeforeMeasuring = 1010; // past the script's last key
constexpr int32_t keyLeft = -3, keyRight = -4;
// Ticks the player runs one way before turning round.
constexpr int32_t legTicks = 150;

// The shared game and the leg the player is running.
struct LevelRun {
    BenchGame* game = nullptr;
    int32_t leg = 0;
    bool right = true;
};

LevelRun& level() {
    static LevelRun* state = [] {
        j2mehost::ReplayOptions options;
        options.width = 1120;
        options.dataFolder = VP_DEMO_DATA_DIR;
        options.scriptPath = VP_LEVEL_SCRIPT;
        auto* run = new LevelRun{startBenchGame(options, ticksBeforeMeasuring)};
        j2me::deliverKeyPressed(keyRight);
        return run;
    }();
    return *state;
}

// One tick, turning the player round every leg so that the level keeps scrolling.
void nextTick(LevelRun& bench) {
    if (++bench.leg == legTicks) {
        bench.leg = 0;
        j2me::deliverKeyReleased(bench.right ? keyRight : keyLeft);
        bench.right = !bench.right;
        j2me::deliverKeyPressed(bench.right ? keyRight : keyLeft);
    }
    bench.game->run->runTick(bench.game->tick++);
}

void runTicks(benchmark::State& state, bool verify) {
    LevelRun& bench = level();
    bench.game->run->setVerification(verify);
    if (!j2me::gameInPlay()) {
        state.SkipWithError("the game is not in play");
        return;
    }
    for (auto _ : state) {
        nextTick(bench);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_LevelTick1120(benchmark::State& state) {
    runTicks(state, false);
}
void BM_LevelTick1120Verified(benchmark::State& state) {
    runTicks(state, true);
}

// The in-between pictures between two ticks: three per tick, as the check draws them.
void BM_LevelInBetween1120(benchmark::State& state) {
    LevelRun& bench = level();
    bench.game->run->setVerification(true);
    nextTick(bench);
    nextTick(bench);
    const double alphas[] = {0.25, 0.5, 0.75};
    int32_t drawn = 0;
    for (auto _ : state) {
        if (!j2me::drawInBetween(alphas[drawn % 3])) {
            state.SkipWithError("no in-between picture");
            break;
        }
        if (++drawn % 3 == 0) {
            state.PauseTiming();
            nextTick(bench);
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_LevelTick1120)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LevelTick1120Verified)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LevelInBetween1120)->Unit(benchmark::kMicrosecond);

} // namespace
