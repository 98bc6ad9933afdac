/*
 * Turns raw PPM bytes into opaque ARGB pixels, and marks where two such pictures differ.
 */
#include "tests/support/Pictures.h"

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace testsupport {

Picture differencePicture(const Picture& expected, const Picture& actual) {
    Picture difference = expected;
    for (std::size_t i = 0; i < difference.pixels.size(); ++i) {
        // A pixel past the end of the actual picture counts as different, so a shorter one is
        // never read out of bounds.
        const bool same = i < actual.pixels.size() && actual.pixels[i] == expected.pixels[i];
        // The mask drops the bits that the shift moves from one channel into the next, leaving
        // each at a quarter: 0xFF804020 becomes 0xFF201008.
        difference.pixels[i] = same ? 0xFF000000u | (expected.pixels[i] >> 2 & 0x3F3F3F) : 0xFFFFFFFFu;
    }
    return difference;
}

bool readPpm(const std::filesystem::path& path, Picture& picture) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::istringstream header(bytes);
    std::string magic;
    int maximum = 0;
    header >> magic >> picture.width >> picture.height >> maximum;
    // A refusal here or below may leave the header's width and height in the picture, with its
    // pixels untouched.
    if (!header || magic != "P6" || maximum != 255 || picture.width <= 0 || picture.height <= 0) {
        return false;
    }
    // The header ends with a single whitespace byte after the maximum; any further byte is already
    // a sample, even one that looks like a space.
    const std::size_t start = static_cast<std::size_t>(header.tellg()) + 1;
    const std::size_t count =
        static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height);
    if (bytes.size() != start + count * 3) {
        return false;
    }
    picture.pixels.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const auto* rgb = reinterpret_cast<const uint8_t*>(bytes.data() + start + i * 3);
        picture.pixels[i] = 0xFF000000u | uint32_t{rgb[0]} << 16 | uint32_t{rgb[1]} << 8 | rgb[2];
    }
    return true;
}

} // namespace testsupport
