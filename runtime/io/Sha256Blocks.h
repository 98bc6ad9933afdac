#pragma once
// The SHA-256 compression function, portable and with the x86 SHA extensions. Internal to the
// hashing code; declared here so tests can compare the two.

#include <array>
#include <cstddef>
#include <cstdint>

namespace j2me::sha256detail {

using State = std::array<uint32_t, 8>;

// Compresses `count` consecutive 64-byte blocks into the state.
void compressBlocksPortable(State& state, const uint8_t* blocks, std::size_t count);

// True when this processor has the SHA extensions and this build can use them.
bool hasShaExtensions();

// As compressBlocksPortable; only to be called when hasShaExtensions() is true.
void compressBlocksWithShaExtensions(State& state, const uint8_t* blocks, std::size_t count);

} // namespace j2me::sha256detail
