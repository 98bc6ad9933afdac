// Run-ahead's cost per frame in the busiest fight of the demo (the arena's bout, 1120 wide): the
// core loaded with dlopen, the fight script's keys on the RetroPad into the bout, then from one
// moment of it, again and again: a state loaded, a frame run, a state saved. Run-ahead in the same
// instance is what pays this every frame; a state for a file is measured beside it.

#include "host/libretro/LibretroApi.h"
#include "tests/host/libretro/CoreHarness.h"
#include "tests/host/support/TestPlatform.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using veyratest::CoreHarness;

constexpr std::size_t framesBeforeMeasuring = 700; // the bout's crowd is on the floor

struct Fight {
    j2mehost::testing::TempFolder saves;
    std::unique_ptr<CoreHarness> core;
    veyratest::PadFrames pad;
    std::vector<uint8_t> moment;     // taken for run-ahead in the same instance
    std::vector<uint8_t> fileMoment; // taken for a file
    bool ok = false;
};

Fight& fight() {
    static Fight* state = [] {
        auto* fight = new Fight;
        fight->core = std::make_unique<CoreHarness>(VP_LIBRETRO_CORE);
        fight->core->saveDirectory = fight->saves.path().string();
        fight->core->options = {{"veyraplus_width", "1120"}, {"veyraplus_frame_rate", "50"}};
        fight->pad = veyratest::padFromKeyScript(VP_FIGHT_SCRIPT, framesBeforeMeasuring + 1);
        fight->ok = fight->core->load(VP_DEMO_DATA_DIR);
        if (fight->ok) {
            fight->core->runAll(fight->pad, 0, framesBeforeMeasuring);
            fight->ok = fight->core->serialize(fight->fileMoment);
            fight->core->savestateContext = RETRO_SAVESTATE_CONTEXT_RUNAHEAD_SAME_INSTANCE;
            fight->ok = fight->ok && fight->core->serialize(fight->moment);
        }
        return fight;
    }();
    return *state;
}

void RunAheadFrame(benchmark::State& state) {
    Fight& f = fight();
    if (!f.ok) {
        state.SkipWithError("the core did not reach the fight");
        return;
    }
    std::vector<uint8_t> saved(f.moment.size());
    for (auto _ : state) {
        f.core->unserialize(f.moment);
        f.core->run(f.pad[framesBeforeMeasuring]);
        f.core->serialize(saved);
    }
    state.counters["state_bytes"] = static_cast<double>(f.core->serializeSize());
}
BENCHMARK(RunAheadFrame)->Unit(benchmark::kMillisecond);

void FileStateFrame(benchmark::State& state) {
    Fight& f = fight();
    if (!f.ok) {
        state.SkipWithError("the core did not reach the fight");
        return;
    }
    f.core->savestateContext = RETRO_SAVESTATE_CONTEXT_NORMAL;
    std::vector<uint8_t> saved(f.fileMoment.size());
    for (auto _ : state) {
        f.core->unserialize(f.fileMoment);
        f.core->run(f.pad[framesBeforeMeasuring]);
        f.core->serialize(saved);
    }
    f.core->savestateContext = RETRO_SAVESTATE_CONTEXT_RUNAHEAD_SAME_INSTANCE;
}
BENCHMARK(FileStateFrame)->Unit(benchmark::kMillisecond);

void RunFrameOnly(benchmark::State& state) {
    Fight& f = fight();
    if (!f.ok) {
        state.SkipWithError("the core did not reach the fight");
        return;
    }
    int i = 0;
    for (auto _ : state) {
        if (++i % 50 == 0) {
            state.PauseTiming();
            f.core->unserialize(f.moment);
            state.ResumeTiming();
        }
        f.core->run(f.pad[framesBeforeMeasuring]);
    }
}
BENCHMARK(RunFrameOnly)->Unit(benchmark::kMillisecond);

void SerializeOnly(benchmark::State& state) {
    Fight& f = fight();
    f.core->unserialize(f.moment);
    std::vector<uint8_t> saved;
    for (auto _ : state) {
        f.core->serialize(saved);
    }
}
BENCHMARK(SerializeOnly)->Unit(benchmark::kMillisecond);

void UnserializeOnly(benchmark::State& state) {
    Fight& f = fight();
    for (auto _ : state) {
        f.core->unserialize(f.moment);
    }
}
BENCHMARK(UnserializeOnly)->Unit(benchmark::kMillisecond);

} // namespace
