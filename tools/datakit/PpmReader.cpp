/*
 * Parses a P6 header and converts its raster to opaque 32-bit pixels. readPpm checks the two magic
 * bytes, then lets HeaderReader advance a single cursor through width, height and maximum, which
 * must be read in that order. After the one blank that ends the header, the cursor marks the start
 * of the raster. Sizes and the remaining length are checked before the pixels are allocated.
 */
#include "tools/datakit/PpmReader.h"

#include <optional>

namespace datakit {
namespace {

// Pictures larger than this are refused before anything is allocated for them.
constexpr uint64_t largestPixelCount = uint64_t{1} << 28;
// Bounds every header number, and so keeps value * 10 + 9 far inside 32 bits while digits are
// read.
constexpr uint32_t largestSide = 1u << 20;

bool isBlank(uint8_t c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

class HeaderReader {
public:
    explicit HeaderReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    // A decimal field after blanks and comments; nothing when there is none or it is too large.
    std::optional<uint32_t> number() {
        skipBlanksAndComments();
        uint32_t value = 0;
        std::size_t digits = 0;
        for (; at_ < bytes_.size() && bytes_[at_] >= '0' && bytes_[at_] <= '9'; ++at_, ++digits) {
            value = value * 10 + (bytes_[at_] - '0');
            if (value > largestSide) {
                return std::nullopt;
            }
        }
        if (digits == 0) {
            return std::nullopt;
        }
        return value;
    }

    // The raster starts after exactly one blank following the maximum value.
    bool skipOneBlank() {
        // Skips one byte only, since the raster's first sample may itself have the value of a
        // blank or of '#'.
        if (at_ >= bytes_.size() || !isBlank(bytes_[at_])) {
            return false;
        }
        ++at_;
        return true;
    }

    std::size_t position() const { return at_; }

private:
    void skipBlanksAndComments() {
        while (at_ < bytes_.size()) {
            if (isBlank(bytes_[at_])) {
                ++at_;
            } else if (bytes_[at_] == '#') {
                // Stops at the line feed, which the blank branch then consumes. A comment that is
                // never closed simply runs to the end of the input.
                while (at_ < bytes_.size() && bytes_[at_] != '\n') {
                    ++at_;
                }
            } else {
                return;
            }
        }
    }

    std::span<const uint8_t> bytes_;
    // Starts behind the magic bytes, so the caller must have checked that there are at least two.
    std::size_t at_ = 2;
};

} // namespace

j2me::sys::Result<PpmPicture> readPpm(std::span<const uint8_t> bytes) {
    if (bytes.size() < 2 || bytes[0] != 'P' || bytes[1] != '6') {
        return j2me::sys::makeError("not a binary PPM picture (P6)");
    }
    HeaderReader header(bytes);
    std::optional<uint32_t> width = header.number();
    std::optional<uint32_t> height = header.number();
    std::optional<uint32_t> maximum = header.number();
    if (!width || !height || !maximum || !header.skipOneBlank()) {
        return j2me::sys::makeError("the PPM header is malformed");
    }
    // The product is formed in 64 bits: two sides of 2^20 give 2^40, which would wrap to 0 in 32.
    if (*width == 0 || *height == 0 || uint64_t{*width} * *height > largestPixelCount) {
        return j2me::sys::makeError("the PPM picture's size is out of range");
    }
    if (*maximum == 0 || *maximum > 255) {
        return j2me::sys::makeError("only PPM samples of one byte are read");
    }
    const std::size_t count = static_cast<std::size_t>(*width) * *height;
    // The cursor never passes the end, so the subtraction cannot wrap. Extra bytes are accepted.
    if (bytes.size() - header.position() < count * 3) {
        return j2me::sys::makeError("the PPM picture is cut short");
    }
    PpmPicture picture;
    picture.width = static_cast<int32_t>(*width);
    picture.height = static_cast<int32_t>(*height);
    picture.pixels.resize(count);
    const uint8_t* sample = bytes.data() + header.position();
    // Scales with truncation: with a maximum of 100, a sample of 50 becomes 12750 / 100 = 127.
    // Samples above the maximum are clamped first, otherwise the result could exceed 255 and spill
    // into the neighbouring colour.
    auto scaled = [&](uint8_t value) {
        return static_cast<uint32_t>((value > *maximum ? *maximum : value) * 255u / *maximum);
    };
    for (std::size_t i = 0; i < count; ++i, sample += 3) {
        picture.pixels[i] =
            0xFF000000u | scaled(sample[0]) << 16 | scaled(sample[1]) << 8 | scaled(sample[2]);
    }
    return picture;
}

} // namespace datakit
