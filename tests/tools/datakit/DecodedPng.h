#pragma once
// A picture the data kit wrote, decoded as the game decodes it; a picture that does not decode
// fails the test that asked for it and comes back empty.

#include "runtime/io/Png.h"
#include "tests/support/ResultChecks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <utility>

namespace datakit::test {

inline j2me::PngPicture decodedPng(std::span<const uint8_t> png) {
    j2me::sys::Result<j2me::PngPicture> decoded = j2me::decodePng(png);
    EXPECT_TRUE(vptest::succeeded(decoded));
    return decoded ? std::move(decoded).value() : j2me::PngPicture();
}

} // namespace datakit::test
