/*
 * Builds a PNG in memory as signature, IHDR, optional tRNS, one IDAT and IEND. The samples get a
 * filter byte in front of each row, are wrapped in a zlib stream without compression, and then go
 * into the IDAT chunk. The samples must fill whole rows, since the row size is taken from their
 * count and not from width or colour type.
 */
#include "tests/support/PngWriter.h"

#include <algorithm>
#include <cstddef>

namespace testsupport {

namespace {

void put32(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift : {24, 16, 8, 0}) {
        out.push_back(static_cast<uint8_t>(value >> shift));
    }
}

// Works bit by bit, low bit first; 0u - (crc & 1) is all ones or zero, so the polynomial is
// applied only when the bit shifted out is set.
uint32_t crc32(const std::vector<uint8_t>& data) {
    uint32_t crc = 0xFFFFFFFFu;
    for (uint8_t byte : data) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
        }
    }
    return ~crc;
}

// Height must not be zero, since it divides the sample count: 12 samples in 2 rows give 6 bytes a
// row and 14 bytes of output.
std::vector<uint8_t> rowsWithFilterBytes(int32_t height, const std::vector<uint8_t>& samples) {
    const std::size_t rowBytes = samples.size() / static_cast<std::size_t>(height);
    std::vector<uint8_t> raw;
    for (int32_t y = 0; y < height; ++y) {
        raw.push_back(0); // filter type None
        raw.insert(raw.end(), samples.begin() + static_cast<std::ptrdiff_t>(y * rowBytes),
                   samples.begin() + static_cast<std::ptrdiff_t>((y + 1) * rowBytes));
    }
    return raw;
}

std::vector<uint8_t> zlibStored(const std::vector<uint8_t>& data) {
    std::vector<uint8_t> out = {0x78, 0x01}; // zlib header: deflate, 32K window
    // Stored blocks hold at most 65535 bytes each.
    std::size_t at = 0;
    // Runs at least once, so empty data still gets a final block of length 0. 70000 bytes become
    // blocks of 65535 and 4465.
    do {
        const auto length = static_cast<uint16_t>(std::min<std::size_t>(data.size() - at, 65535));
        const bool final = at + length == data.size();
        // Length and its complement go out low byte first, unlike the big-endian PNG fields.
        out.insert(out.end(), {static_cast<uint8_t>(final ? 1 : 0), static_cast<uint8_t>(length),
                               static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(~length),
                               static_cast<uint8_t>(~length >> 8)});
        out.insert(out.end(), data.begin() + static_cast<std::ptrdiff_t>(at),
                   data.begin() + static_cast<std::ptrdiff_t>(at + length));
        at += length;
    } while (at < data.size());
    uint32_t a = 1, b = 0;
    for (uint8_t byte : data) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    put32(out, (b << 16) | a); // Adler-32
    return out;
}

void putChunk(std::vector<uint8_t>& file, const char* type, const std::vector<uint8_t>& data) {
    put32(file, static_cast<uint32_t>(data.size()));
    // The checksum covers type and data but not the length.
    std::vector<uint8_t> typed(type, type + 4);
    typed.insert(typed.end(), data.begin(), data.end());
    file.insert(file.end(), typed.begin(), typed.end());
    put32(file, crc32(typed));
}

} // namespace

std::vector<uint8_t> pngFile(int32_t width, int32_t height, uint8_t colorType,
                             const std::vector<uint8_t>& samples, const std::vector<uint8_t>& transparency) {
    std::vector<uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    put32(header, static_cast<uint32_t>(width));
    put32(header, static_cast<uint32_t>(height));
    header.insert(header.end(), {8, colorType, 0, 0, 0}); // depth, type, deflate, filter, no interlace
    putChunk(file, "IHDR", header);
    if (!transparency.empty()) {
        putChunk(file, "tRNS", transparency);
    }
    putChunk(file, "IDAT", zlibStored(rowsWithFilterBytes(height, samples)));
    putChunk(file, "IEND", {});
    return file;
}

} // namespace testsupport
