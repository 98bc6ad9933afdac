#pragma once
// The few facts the music engine needs from a RIFF WAVE file, and volume scaling of PCM samples.

#include "runtime/sys/Result.h"

#include <cstdint>
#include <span>
#include <vector>

namespace j2mehost {

struct WaveLayout {
    uint16_t formatTag = 0; // 1 is PCM
    uint32_t averageBytesPerSecond = 0;
    uint16_t blockAlign = 0; // bytes of one frame, or of one block of a compressed format
    uint16_t bitsPerSample = 0;
    std::size_t dataOffset = 0;
    std::size_t dataLength = 0; // limited to the bytes the file holds
};

// True for "RIFF" at offset 0 and "WAVE" at offset 8.
bool isWaveFile(std::span<const uint8_t> file);

// Walks the chunks after the RIFF header for a "fmt " chunk of at least 16 bytes and the "data"
// chunk. Fails when either is missing, the file has 19 bytes or fewer, or a chunk header runs
// past the end before the data chunk.
j2me::sys::Result<WaveLayout> readWaveLayout(std::span<const uint8_t> file);

// Multiplies every 8- or 16-bit PCM sample of the data chunk by `gain` (0..1), rounding halves
// away from zero. Other formats and sample sizes are left as they are.
void scaleWaveSamples(std::span<uint8_t> file, const WaveLayout& layout, double gain);

// The file as it would go on `seconds` after its start: the data chunk without the whole blocks
// that played by then, the header sizes made to fit. The data chunk becomes the file's last.
std::vector<uint8_t> waveRemainder(std::span<const uint8_t> file, const WaveLayout& layout, double seconds);

} // namespace j2mehost
