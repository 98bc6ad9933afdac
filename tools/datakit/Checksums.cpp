/*
 * Computes CRC-32 through a table built on first use, and Adler-32 with two running sums.
 */
#include "tools/datakit/Checksums.h"

#include <array>

namespace datakit {
namespace {

std::array<uint32_t, 256> makeCrcTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k) {
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        }
        table[n] = c;
    }
    return table;
}

} // namespace

uint32_t crc32(std::span<const uint8_t> bytes, uint32_t crc) {
    static const std::array<uint32_t, 256> table = makeCrcTable();
    // Undoes the final inversion of an earlier result, so summing can continue; 0 starts afresh.
    uint32_t c = ~crc;
    for (uint8_t byte : bytes) {
        c = table[(c ^ byte) & 0xFF] ^ (c >> 8);
    }
    return ~c;
}

uint32_t adler32(std::span<const uint8_t> bytes) {
    constexpr uint32_t modulus = 65521;
    uint32_t a = 1;
    uint32_t b = 0;
    for (uint8_t byte : bytes) {
        // Reducing at every byte keeps both sums below 65521, so each fits 16 bits.
        a = (a + byte) % modulus;
        b = (b + a) % modulus;
    }
    return b << 16 | a;
}

} // namespace datakit
