/*
 * Times the runtime's SHA-256 beside OpenSSL's, each hashing the same 64 MiB buffer in one call
 * per pass and reporting bytes per second.
 */
#include "runtime/io/Sha256.h"

#include <benchmark/benchmark.h>
#include <openssl/sha.h>

namespace {

const std::vector<uint8_t>& sampleData() {
    static const std::vector<uint8_t> data = [] {
        std::vector<uint8_t> bytes(64u << 20);
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            // Multiplies first, then shifts, and keeps bits 13 to 20 of the product: index 0 gives
            // 0 and index 1 gives 187. The bytes look mixed yet need no random generator.
            bytes[i] = static_cast<uint8_t>(i * 2654435761u >> 13);
        }
        return bytes;
    }();
    return data;
}

void sha256Ours(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(j2me::sha256(sampleData()));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(sampleData().size()));
}

void sha256OpenSsl(benchmark::State& state) {
    for (auto _ : state) {
        unsigned char digest[SHA256_DIGEST_LENGTH];
        SHA256(sampleData().data(), sampleData().size(), digest);
        benchmark::DoNotOptimize(digest);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(sampleData().size()));
}

BENCHMARK(sha256Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(sha256OpenSsl)->Unit(benchmark::kMillisecond);

} // namespace
