#pragma once
// The started game a replay benchmark drives. One game per process: the benchmarks of a program
// share it, played along its key script up to the tick where measuring begins.

#include "game/Game.h"
#include "game/GameDigest.h"
#include "replay/Replay.h"

#include <cstdint>
#include <memory>

namespace benchreplay {

struct BenchGame {
    j2mehost::StringConsole console;
    std::unique_ptr<j2mehost::ReplayRun> run;
    int32_t tick = 0;
};

// Starts the game with `options` (data folder, key script, width) and plays its first `ticks`
// ticks. The game is never freed: it lives as long as the process, like the runtime's state.
inline BenchGame* startBenchGame(j2mehost::ReplayOptions options, int32_t ticks) {
    auto* bench = new BenchGame();
    options.ticks = INT32_MAX;
    options.quiet = true;
    bench->run = std::make_unique<j2mehost::ReplayRun>(options, j2me::veyraGame(), j2me::takeGameDigest,
                                                       bench->console);
    bench->run->start();
    while (bench->tick < ticks) {
        bench->run->runTick(bench->tick++);
    }
    return bench;
}

} // namespace benchreplay
