#pragma once
// Reads binary PPM pictures (P6, as the replay checker writes its shots) so the data kit can turn
// them into PNG files for the documentation.

#include "runtime/sys/Result.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace datakit {

struct PpmPicture {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> pixels; // 0xFFRRGGBB, rows top to bottom
};

// Samples of any maximum value up to 255 are scaled to 0..255; bytes after the raster are ignored.
j2me::sys::Result<PpmPicture> readPpm(std::span<const uint8_t> bytes);

} // namespace datakit
