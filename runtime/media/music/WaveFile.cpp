/*
 * Reads and edits WAVE files as plain byte buffers, addressing fields by offset. readWaveLayout
 * finds the format fields and the sample bytes, and its result steers the other two steps:
 * scaleWaveSamples changes samples in place, and waveRemainder builds a shorter file. A layout
 * fits only the bytes it was read from, so the output of waveRemainder has to be read again before
 * it is scaled.
 */
#include "runtime/media/music/WaveFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace j2mehost {

namespace {

constexpr std::size_t firstChunk = 12;
constexpr std::size_t chunkHeaderSize = 8;
constexpr std::size_t formatFieldsSize = 16;
constexpr uint16_t pcmFormat = 1;

// Does no bounds check: the caller makes sure that four bytes exist at the offset. Widening each
// byte first keeps the shift by 24 out of signed arithmetic.
uint32_t littleEndian32(std::span<const uint8_t> bytes, std::size_t at) {
    return uint32_t{bytes[at]} | uint32_t{bytes[at + 1]} << 8 | uint32_t{bytes[at + 2]} << 16 |
           uint32_t{bytes[at + 3]} << 24;
}

uint16_t littleEndian16(std::span<const uint8_t> bytes, std::size_t at) {
    return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

void putLittleEndian32(std::vector<uint8_t>& bytes, std::size_t at, std::size_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[at + static_cast<std::size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
    }
}

bool hasId(std::span<const uint8_t> bytes, std::size_t at, const char* id) {
    return std::memcmp(bytes.data() + at, id, 4) == 0;
}

void readFormatChunk(std::span<const uint8_t> fields, WaveLayout& layout) {
    layout.formatTag = littleEndian16(fields, 0);
    layout.averageBytesPerSecond = littleEndian32(fields, 8);
    layout.blockAlign = littleEndian16(fields, 12);
    layout.bitsPerSample = littleEndian16(fields, 14);
}

} // namespace

bool isWaveFile(std::span<const uint8_t> file) {
    return file.size() >= 12 && hasId(file, 0, "RIFF") && hasId(file, 8, "WAVE");
}

j2me::sys::Result<WaveLayout> readWaveLayout(std::span<const uint8_t> file) {
    const j2me::sys::Error damaged = j2me::sys::makeError("not a WAVE file with a format and a data chunk");
    // From 20 bytes on, one whole chunk header fits after the first 12, and the subtraction in the
    // loop cannot wrap.
    if (file.size() <= 19) {
        return damaged;
    }
    WaveLayout layout;
    bool haveFormat = false;
    std::size_t position = firstChunk;
    while (file.size() - position >= chunkHeaderSize) {
        const uint32_t size = littleEndian32(file, position + 4);
        const std::size_t body = position + chunkHeaderSize;
        if (hasId(file, position, "data")) {
            layout.dataOffset = body;
            // A header that claims 1000 bytes when 600 are left yields 600.
            layout.dataLength = std::min<std::size_t>(size, file.size() - body);
            // The walk ends at the data chunk, so a format chunk placed after it does not count.
            if (!haveFormat) {
                return damaged;
            }
            return layout;
        }
        // A format chunk counts only when its fields are inside the file.
        if (hasId(file, position, "fmt ") && size >= formatFieldsSize &&
            file.size() - body >= formatFieldsSize) {
            readFormatChunk(file.subspan(body, formatFieldsSize), layout);
            haveFormat = true;
        }
        // Chunks start at even offsets: a size of 5 takes up 6 bytes.
        const std::size_t padded = std::size_t{size} + (size & 1);
        if (padded > file.size() - body) {
            return damaged;
        }
        position = body + padded;
    }
    return damaged;
}

void scaleWaveSamples(std::span<uint8_t> file, const WaveLayout& layout, double gain) {
    if (layout.formatTag != pcmFormat) {
        return;
    }
    gain = std::clamp(gain, 0.0, 1.0);
    std::span<uint8_t> data = file.subspan(layout.dataOffset, layout.dataLength);
    if (layout.bitsPerSample == 16) {
        for (std::size_t at = 0; at + 1 < data.size(); at += 2) {
            // The sign must be restored before scaling: bytes 18 FC are -1000, which at gain 0.5
            // becomes -500, stored as 0C FE. An odd last byte stays unchanged.
            const auto sample = static_cast<int16_t>(littleEndian16(data, at));
            const auto scaled = static_cast<uint16_t>(std::lround(sample * gain));
            data[at] = static_cast<uint8_t>(scaled);
            data[at + 1] = static_cast<uint8_t>(scaled >> 8);
        }
    } else if (layout.bitsPerSample == 8) {
        for (uint8_t& sample : data) {
            // 8-bit samples are unsigned around a midpoint of 128, so 228 at gain 0.5 becomes 178.
            sample = static_cast<uint8_t>(std::lround((sample - 128) * gain) + 128);
        }
    }
}

std::vector<uint8_t> waveRemainder(std::span<const uint8_t> file, const WaveLayout& layout, double seconds) {
    const std::size_t block = std::max<std::size_t>(layout.blockAlign, 1);
    const double played = std::max(seconds, 0.0) * layout.averageBytesPerSecond;
    // Cutting inside a block would misalign all that follows. With blocks of 4, 11025 played bytes
    // skip 11024; the second operand keeps the cut within the data.
    const std::size_t skipped =
        std::min(static_cast<std::size_t>(played) / block * block, layout.dataLength / block * block);
    std::vector<uint8_t> rest(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(layout.dataOffset));
    const auto data = file.subspan(layout.dataOffset + skipped, layout.dataLength - skipped);
    rest.insert(rest.end(), data.begin(), data.end());
    // The data size sits just before the data, and the RIFF size leaves out the first 8 bytes of
    // the file.
    putLittleEndian32(rest, layout.dataOffset - 4, data.size());
    putLittleEndian32(rest, 4, rest.size() - 8);
    return rest;
}

} // namespace j2mehost
