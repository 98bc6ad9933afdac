/*
 * Encodes a picture fully in memory, then writes it to disk in one call.
 */
#include "replay/Ppm.h"

#include "runtime/sys/FileOutput.h"

namespace j2mehost {

std::vector<uint8_t> encodePpm(const uint32_t* pixels, int32_t width, int32_t height) {
    std::string header = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
    // A zero or negative side gives no pixels, so only the header comes out and `pixels` is not
    // read.
    const std::size_t count = width > 0 && height > 0 ? static_cast<std::size_t>(width) * height : 0;
    std::vector<uint8_t> bytes(header.begin(), header.end());
    bytes.reserve(header.size() + count * 3);
    for (std::size_t i = 0; i < count; ++i) {
        uint32_t argb = pixels[i];
        // Each cast keeps the low eight bits: 0xFF102030 becomes 0x10, 0x20, 0x30.
        bytes.push_back(static_cast<uint8_t>(argb >> 16));
        bytes.push_back(static_cast<uint8_t>(argb >> 8));
        bytes.push_back(static_cast<uint8_t>(argb));
    }
    return bytes;
}

j2me::sys::Result<void> writePpm(const std::string& path, const uint32_t* pixels, int32_t width,
                                 int32_t height) {
    return j2me::sys::writeWholeFile(path, encodePpm(pixels, width, height));
}

} // namespace j2mehost
