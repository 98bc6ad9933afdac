#pragma once
// Writes PNG files for decoder tests: 8-bit samples, no filtering, the image data in stored
// DEFLATE blocks, every checksum correct.

#include <cstdint>
#include <vector>

namespace testsupport {

inline constexpr uint8_t pngGrey = 0;
inline constexpr uint8_t pngRgb = 2;
inline constexpr uint8_t pngPalette = 3;
inline constexpr uint8_t pngRgba = 6;

// `samples` holds the rows one after the other, without filter bytes; `transparency` becomes a
// tRNS chunk when it is not empty.
std::vector<uint8_t> pngFile(int32_t width, int32_t height, uint8_t colorType,
                             const std::vector<uint8_t>& samples,
                             const std::vector<uint8_t>& transparency = {});

} // namespace testsupport
