#pragma once
// SHA-256 (FIPS 180-4), used to recognise the game build a JAR belongs to.

#include "runtime/sys/Result.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace j2me {

using Sha256Digest = std::array<uint8_t, 32>;

// Incremental hashing: any number of update() calls, then one finish().
class Sha256 {
public:
    Sha256();
    void update(std::span<const uint8_t> bytes);
    Sha256Digest finish();

private:
    std::array<uint32_t, 8> state;
    std::array<uint8_t, 64> block{};
    std::size_t blockUsed = 0;
    uint64_t totalBytes = 0;
};

Sha256Digest sha256(std::span<const uint8_t> bytes);

// Hashes a whole file in one pass through a fixed buffer. The error, "cannot read PATH", comes when
// it cannot be read.
sys::Result<Sha256Digest> sha256File(const std::string& path);

// The digest as 64 lower-case hexadecimal digits.
std::string toHex(const Sha256Digest& digest);

} // namespace j2me
