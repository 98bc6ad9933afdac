#pragma once
// Pictures as raw PPM files ("P6"): a text header, then red, green and blue bytes per pixel in row
// order; alpha is dropped.

#include "runtime/sys/Result.h"

#include <cstdint>
#include <string>
#include <vector>

namespace j2mehost {

std::vector<uint8_t> encodePpm(const uint32_t* pixels, int32_t width, int32_t height);

// Writes the picture; false when the file cannot be written (callers skip such pictures).
j2me::sys::Result<void> writePpm(const std::string& path, const uint32_t* pixels, int32_t width,
                                 int32_t height);

} // namespace j2mehost
