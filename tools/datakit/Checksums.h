#pragma once
// The two checksums the written formats carry: CRC-32 (PNG chunks, ZIP entries, the game's palette
// chunks) and Adler-32 (the zlib trailer of PNG image data).

#include <cstdint>
#include <span>

namespace datakit {

// CRC-32 with the reflected polynomial 0xEDB88320. `crc` continues an earlier result, so a chunk
// can be summed in pieces: crc32(b, crc32(a)) == crc32(a + b).
uint32_t crc32(std::span<const uint8_t> bytes, uint32_t crc = 0);

uint32_t adler32(std::span<const uint8_t> bytes);

} // namespace datakit
