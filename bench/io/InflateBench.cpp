/*
 * Times three raw DEFLATE decoders on the same input: the runtime's inflateRaw, zlib's inflate and
 * the reference decoder from the tests. Each benchmark takes a zlib level as its argument,
 * compresses the shared sample at that level before the timed loop, then decodes it once per
 * iteration. Throughput is counted in decompressed bytes, so figures compare across levels and
 * decoders.
 */
#include "runtime/io/Inflate.h"
#include "tests/runtime/io/ReferenceInflate.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <random>

namespace {

// Game-like data: repeated text, runs and some noise, about 4 MiB.
const std::vector<uint8_t>& sampleData() {
    // Built on the first call and then shared, so the benchmarks of one run decode the same bytes.
    // The size is tested only before a step, and a step adds at most 200 bytes, so the sample can
    // end up to 199 bytes above 4 MiB; callers use size() for that reason.
    static const std::vector<uint8_t> data = [] {
        std::mt19937 random(99);
        const char* words[] = {"tile ", "actor ", "sprite ", "level ", "frame ", "veyra ", "jump ", "hit "};
        std::vector<uint8_t> bytes;
        while (bytes.size() < (4u << 20)) {
            switch (random() % 4) {
            case 0:
            case 1:
                for (int i = 0, n = 3 + random() % 10; i < n; ++i) {
                    const char* word = words[random() % 8];
                    bytes.insert(bytes.end(), word, word + std::char_traits<char>::length(word));
                }
                break;
            case 2:
                bytes.insert(bytes.end(), 1 + random() % 200, static_cast<uint8_t>(random()));
                break;
            default:
                for (int i = 0, n = 1 + random() % 64; i < n; ++i) {
                    bytes.push_back(static_cast<uint8_t>(random()));
                }
            }
        }
        return bytes;
    }();
    return data;
}

// The sample compressed as a raw DEFLATE stream at the given zlib level.
std::vector<uint8_t> compressed(int level) {
    const auto& data = sampleData();
    z_stream z{};
    // Negative window bits select a bare DEFLATE stream with a 32 KiB window and no zlib header or
    // checksum, so inflateZlib has to pass the same -15.
    deflateInit2(&z, level, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
    // deflateBound needs the initialised stream. Its worst case lets the single Z_FINISH call
    // below complete without growing the buffer.
    std::vector<uint8_t> out(deflateBound(&z, data.size()));
    z.next_in = const_cast<Bytef*>(data.data());
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

void reportThroughput(benchmark::State& state) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(sampleData().size()));
}

void inflateFast(benchmark::State& state) {
    const auto input = compressed(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // A bound of the known size has the decoder take room for all of it at once.
        const j2me::sys::Result<std::vector<uint8_t>> out =
            j2me::inflateRaw(input, {sampleData().size(), j2me::Overflow::Fail});
        if (!out || out->size() != sampleData().size()) {
            state.SkipWithError("decode failed");
            break;
        }
        benchmark::DoNotOptimize(out->data());
    }
    reportThroughput(state);
}

void inflateReference(benchmark::State& state) {
    const auto input = compressed(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::vector<uint8_t> out;
        j2me::reference::inflateRaw(input, out);
        benchmark::DoNotOptimize(out.data());
    }
    reportThroughput(state);
}

void inflateZlib(benchmark::State& state) {
    const auto input = compressed(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // Allocated and zero-filled inside the timed loop, so the cost of the output memory is
        // part of zlib's figure.
        std::vector<uint8_t> out(sampleData().size());
        z_stream z{};
        inflateInit2(&z, -15);
        z.next_in = const_cast<Bytef*>(input.data());
        z.avail_in = static_cast<uInt>(input.size());
        z.next_out = out.data();
        z.avail_out = static_cast<uInt>(out.size());
        if (inflate(&z, Z_FINISH) != Z_STREAM_END) {
            state.SkipWithError("zlib failed");
        }
        inflateEnd(&z);
        benchmark::DoNotOptimize(out.data());
    }
    reportThroughput(state);
}

BENCHMARK(inflateFast)->Arg(1)->Arg(6)->Arg(9)->Unit(benchmark::kMillisecond);
BENCHMARK(inflateZlib)->Arg(1)->Arg(6)->Arg(9)->Unit(benchmark::kMillisecond);
BENCHMARK(inflateReference)->Arg(6)->Unit(benchmark::kMillisecond);

} // namespace
