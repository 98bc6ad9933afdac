#pragma once
// Whole pictures for tests that compare what was drawn with what was expected, and the
// difference picture a failing comparison leaves behind to look at.

#include <cstdint>
#include <filesystem>
#include <vector>

namespace testsupport {

struct Picture {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> pixels; // ARGB, row after row

    bool operator==(const Picture&) const = default;
};

// Reads a raw PPM picture as the replay program writes it ("P6\nW H\n255\n", then three bytes
// per pixel) into opaque ARGB; false for any other form or a short or long file.
bool readPpm(const std::filesystem::path& path, Picture& picture);

// Differing pixels white on a darkened copy of the expected picture; the pictures have one size.
Picture differencePicture(const Picture& expected, const Picture& actual);

} // namespace testsupport
