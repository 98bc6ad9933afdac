/*
 * Hashes a byte stream by cutting it into 64-byte blocks and folding each into eight state words.
 * Bytes short of a block wait in a buffer between update() calls; finish() sends the padding
 * through the same path, then writes the state out big-endian. Nothing resets the object
 * afterwards, so it yields one digest.
 */
#include "runtime/io/Sha256.h"

#include "runtime/io/Sha256Blocks.h"

#include "runtime/sys/FileChunks.h"

#include <algorithm>
#include <cstring>

namespace j2me {
namespace {

void compressBlocks(std::array<uint32_t, 8>& state, const uint8_t* blocks, std::size_t count) {
    // The processor's SHA instructions are about ten times faster where they exist.
    static const bool accelerated = sha256detail::hasShaExtensions();
    if (accelerated) {
        sha256detail::compressBlocksWithShaExtensions(state, blocks, count);
    } else {
        sha256detail::compressBlocksPortable(state, blocks, count);
    }
}

} // namespace

Sha256::Sha256()
    : state{0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19} {}

void Sha256::update(std::span<const uint8_t> bytes) {
    totalBytes += bytes.size();
    // Blocks must be compressed in stream order, so the held one is topped up first: with 60 bytes
    // held, a 10-byte update gives it 4 and leaves 6 to be buffered below.
    if (blockUsed != 0) {
        std::size_t taken = std::min(bytes.size(), block.size() - blockUsed);
        std::memcpy(block.data() + blockUsed, bytes.data(), taken);
        blockUsed += taken;
        bytes = bytes.subspan(taken);
        if (blockUsed < block.size()) {
            return;
        }
        compressBlocks(state, block.data(), 1);
        blockUsed = 0;
    }
    std::size_t whole = bytes.size() / 64;
    compressBlocks(state, bytes.data(), whole);
    bytes = bytes.subspan(whole * 64);
    if (!bytes.empty()) {
        std::memcpy(block.data(), bytes.data(), bytes.size());
    }
    blockUsed = bytes.size();
}

Sha256Digest Sha256::finish() {
    // Taken before the padding passes through update(), which would add to totalBytes.
    const uint64_t totalBits = totalBytes * 8;
    // Padding: a one bit, zeros up to 56 bytes into a block, then the message length in bits.
    std::array<uint8_t, 72> padding{};
    padding[0] = 0x80;
    // Counts the 0x80 byte too, and makes the length end a block. With 10 bytes held it is 46 (10
    // + 46 + 8 = 64); with 60 held the length no longer fits, so it is 60 and the padding ends at
    // 128.
    std::size_t zeros = (blockUsed < 56 ? 56 : 120) - blockUsed;
    for (int i = 0; i < 8; ++i) {
        padding[zeros + i] = static_cast<uint8_t>(totalBits >> (56 - 8 * i));
    }
    update(std::span<const uint8_t>(padding.data(), zeros + 8));
    Sha256Digest digest;
    for (int i = 0; i < 8; ++i) {
        for (int j = 0; j < 4; ++j) {
            digest[4 * i + j] = static_cast<uint8_t>(state[i] >> (24 - 8 * j));
        }
    }
    return digest;
}

Sha256Digest sha256(std::span<const uint8_t> bytes) {
    Sha256 hash;
    hash.update(bytes);
    return hash.finish();
}

sys::Result<Sha256Digest> sha256File(const std::string& path) {
    Sha256 hash;
    TRY_VOID(sys::readFileInChunks(path, [&](std::span<const uint8_t> chunk) { hash.update(chunk); }));
    return hash.finish();
}

std::string toHex(const Sha256Digest& digest) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (uint8_t byte : digest) {
        text += digits[byte >> 4];
        text += digits[byte & 15];
    }
    return text;
}

} // namespace j2me
