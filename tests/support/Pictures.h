#pragma once
// Whole pictures for tests that compare what was drawn with what was expected, and the
// difference picture a failing comparison leaves behind to look at.

#include <cstdint>
#include <vector>

namespace testsupport {

struct Picture {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> pixels; // ARGB, row after row

    bool operator==(const Picture&) const = default;
};

// Differing pixels white on a darkened copy of the expected picture; the pictures have one size.
Picture differencePicture(const Picture& expected, const Picture& actual);

} // namespace testsupport
