// The data kit's speed: its DEFLATE compressor (beside zlib at its strongest setting, when the
// benchmark is built with zlib) and the whole demo data set, which scripts/play and the tests
// generate.

#include "runtime/sys/SystemFonts.h"
#include "tools/datakit/Deflate.h"
#include "tools/datakit/demo/DemoData.h"

#include <benchmark/benchmark.h>

#ifdef VP_BENCH_ZLIB
#include <zlib.h>
#endif

#include <string>

namespace {

// Text-like input: words from a small vocabulary in a pseudo-random order.
datakit::Bytes sampleText(std::size_t size) {
    static const std::string words[] = {"ember ", "gate ",  "of ",     "the ",
                                        "night ", "river ", "stone, ", "falls\n"};
    datakit::Bytes out;
    uint32_t state = 7;
    while (out.size() < size) {
        // The fixed seed and the unsigned wrap-around give the same text on every run, so figures
        // can be compared. The word is picked from bit 16 up because the low bits of such a
        // generator repeat quickly: its lowest three bits alone cycle every eight steps. The first
        // step turns 7 into 3429651764, whose upper half is 52332, and 52332 % 8 = 4 picks "night
        // ".
        state = state * 1103515245u + 12345u;
        const std::string& word = words[(state >> 16) % 8];
        out.insert(out.end(), word.begin(), word.end());
    }
    // Whole words are appended, so the loop can overshoot by up to six bytes; this cuts the text
    // to the exact size, perhaps in mid-word.
    out.resize(size);
    return out;
}

void deflateText(benchmark::State& state) {
    datakit::Bytes input = sampleText(256 * 1024);
    std::size_t packed = 0;
    for (auto _ : state) {
        datakit::Bytes output = datakit::deflateRaw(input);
        packed = output.size();
        benchmark::DoNotOptimize(output.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * input.size()));
    // Packed size over input size, from the last pass: lower is better.
    state.counters["ratio"] = double(packed) / double(input.size());
}
BENCHMARK(deflateText)->Unit(benchmark::kMillisecond);

#ifdef VP_BENCH_ZLIB
void zlibBestText(benchmark::State& state) {
    datakit::Bytes input = sampleText(256 * 1024);
    uLongf packed = 0;
    // compressBound gives the worst-case packed size, so the output fits whatever the input. The
    // buffer is allocated once, outside the timing.
    std::vector<Bytef> output(compressBound(static_cast<uLong>(input.size())));
    for (auto _ : state) {
        // compress2 reads this as the buffer's capacity and overwrites it with the packed size, so
        // it must be set again before each pass; otherwise the second pass would be offered only
        // the first one's packed size.
        packed = static_cast<uLongf>(output.size());
        compress2(output.data(), &packed, input.data(), static_cast<uLong>(input.size()), 9);
        benchmark::DoNotOptimize(output.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * input.size()));
    state.counters["ratio"] = double(packed) / double(input.size());
}
BENCHMARK(zlibBestText)->Unit(benchmark::kMillisecond);
#endif

void buildDemoData(benchmark::State& state) {
    auto rasteriser = j2me::sys::openSystemGlyphRasteriser();
    if (!rasteriser) {
        state.SkipWithError(rasteriser.errorText().c_str());
        return;
    }
    std::size_t total = 0;
    for (auto _ : state) {
        std::vector<datakit::demo::DataFile> files = datakit::demo::buildDemoData(**rasteriser).value();
        // Starts again on each pass, so that the counter is the size of one data set and not the
        // sum over the iterations.
        total = 0;
        for (const datakit::demo::DataFile& file : files) {
            total += file.bytes.size();
        }
    }
    state.counters["bytes"] = double(total);
}
BENCHMARK(buildDemoData)->Unit(benchmark::kMillisecond);

} // namespace
