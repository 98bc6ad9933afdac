// The soft shrink runs once per presented frame whenever the window is smaller than the picture;
// it has to stay well inside a frame's time (about 4 ms at 240 frames per second).

#include "host/AreaAverage.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

void shrinkPicture(benchmark::State& state) {
    const int32_t sourceWidth = static_cast<int32_t>(state.range(0));
    const int32_t targetWidth = static_cast<int32_t>(state.range(1));
    const int32_t sourceHeight = 480;
    const int32_t targetHeight = static_cast<int32_t>(static_cast<int64_t>(480) * targetWidth / sourceWidth);
    std::vector<uint32_t> source(static_cast<std::size_t>(sourceWidth * sourceHeight));
    std::mt19937 random(1);
    for (uint32_t& pixel : source) {
        pixel = random();
    }
    std::vector<uint32_t> target(static_cast<std::size_t>(targetWidth * targetHeight));
    j2mehost::AreaAverageShrinker shrinker;
    for (auto _ : state) {
        shrinker.shrink(source.data(), sourceWidth, sourceHeight, target.data(), targetWidth, targetHeight);
        benchmark::DoNotOptimize(target.data());
    }
    state.SetItemsProcessed(state.iterations() * sourceWidth * sourceHeight);
}

// The widest fixed width in the least window, a wide automatic width, and a half-size window.
BENCHMARK(shrinkPicture)
    ->Args({1120, 820})
    ->Args({970, 820})
    ->Args({800, 400})
    ->Unit(benchmark::kMillisecond);

} // namespace
