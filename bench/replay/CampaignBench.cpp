// The whole demo campaign replayed headless, as the campaign bot played it: every tick from start-up
// to the arena's results, its paints included, where drawing tiles and sprites takes most of the
// time. One run per process (one game per process); repeat the program to see the spread.

#include "bench/replay/BenchGame.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

namespace {

using benchreplay::startBenchGame;

// The tick the bot's campaign ended at, from its "ended tick N ..." line.
int32_t campaignTicks() {
    std::ifstream progress(VP_CAMPAIGN_PROGRESS);
    const std::string prefix = "ended tick ";
    for (std::string line; std::getline(progress, line);) {
        if (line.rfind(prefix, 0) == 0) {
            return std::stoi(line.substr(prefix.size()));
        }
    }
    return 0;
}

void BM_CampaignReplay(benchmark::State& state) {
    const int32_t ticks = campaignTicks();
    if (ticks <= 0) {
        state.SkipWithError("no campaign progress with its ended tick");
        return;
    }
    for (auto _ : state) {
        j2mehost::ReplayOptions options;
        options.dataFolder = VP_DEMO_DATA_DIR;
        options.scriptPath = VP_CAMPAIGN_KEYS;
        benchmark::DoNotOptimize(startBenchGame(options, ticks));
    }
    state.counters["ticks"] = ticks;
    state.counters["tick"] =
        benchmark::Counter(ticks, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CampaignReplay)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
