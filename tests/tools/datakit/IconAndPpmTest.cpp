/*
 * Checks the icon drawing at four sizes and the PPM reader on good and malformed input. The icon
 * test samples single pixels of the drawn picture through two small helpers. The reader tests turn
 * string literals into bytes and compare the resulting pixels, or the refusal's text, with fixed
 * values. Pixels are 32-bit values with alpha in the top byte, then red, green and blue.
 */
#include "tools/datakit/PpmReader.h"
#include "tools/datakit/demo/Icon.h"

#include <gtest/gtest.h>

#include <string_view>

namespace datakit {
namespace {

using namespace std::literals;

uint32_t alphaAt(const demo::Picture& picture, int x, int y) {
    return picture.pixels()[static_cast<std::size_t>(y) * picture.width() + x] >> 24;
}

// Adds the three colour bytes unweighted and leaves alpha out, so the result runs from 0 to 765.
int brightnessAt(const demo::Picture& picture, int x, int y) {
    uint32_t argb = picture.pixels()[static_cast<std::size_t>(y) * picture.width() + x];
    return static_cast<int>((argb >> 16 & 0xFF) + (argb >> 8 & 0xFF) + (argb & 0xFF));
}

TEST(IconTest, EverySizeIsASolidRoundedSquareWithABrightMark) {
    for (int size : {16, 24, 48, 256}) {
        SCOPED_TRACE(size);
        const demo::Picture icon = demo::drawIcon(size);
        ASSERT_EQ(icon.width(), size);
        ASSERT_EQ(icon.height(), size);
        // The rounded corners stay see-through; inside the frame nothing lets the desktop through.
        for (auto [x, y] : {std::pair{0, 0}, {size - 1, 0}, {0, size - 1}, {size - 1, size - 1}}) {
            EXPECT_EQ(alphaAt(icon, x, y), 0u) << x << "," << y;
        }
        // The inset grows with the icon: 2 pixels at size 16, 32 at size 256.
        const int inset = size / 8;
        for (int y = inset; y < size - inset; ++y) {
            for (int x = inset; x < size - inset; ++x) {
                ASSERT_EQ(alphaAt(icon, x, y), 255u) << x << "," << y;
            }
        }
        // The V's left stroke stands out from the sky beside it.
        const double unit = size / 64.0;
        // Positions lie on a 64-unit grid and are cut down to whole pixels: at size 16 a unit is
        // 0.25, so (17, 20) becomes (4, 5) and (31, 20) becomes (7, 5).
        EXPECT_GT(brightnessAt(icon, static_cast<int>(17 * unit), static_cast<int>(20 * unit)),
                  brightnessAt(icon, static_cast<int>(31 * unit), static_cast<int>(20 * unit)) + 150);
    }
}

std::vector<uint8_t> bytesOf(std::string_view text) {
    return {text.begin(), text.end()};
}

TEST(PpmReaderTest, ReadsPicturesWithCommentsAndScalesSmallSamples) {
    // The sv suffix keeps the literal's full length, so the zero sample at its end survives.
    const j2me::sys::Result<PpmPicture> plain =
        readPpm(bytesOf("P6\n# a shot\n2 1\n255\n\x01\x02\x03\xFF\x80\x00"sv));
    ASSERT_TRUE(plain) << plain.errorText();
    EXPECT_EQ(plain->width, 2);
    EXPECT_EQ(plain->height, 1);
    EXPECT_EQ(plain->pixels, (std::vector<uint32_t>{0xFF010203, 0xFFFF8000}));

    // Samples are stretched from a maximum of 15 to 255: 15 gives 255 and 5 gives 5 * 255 / 15 =
    // 85, or 0x55.
    const j2me::sys::Result<PpmPicture> small = readPpm(bytesOf("P6 1 1 15 \x0F\x00\x05"sv));
    ASSERT_TRUE(small) << small.errorText();
    EXPECT_EQ(small->pixels, std::vector<uint32_t>{0xFFFF0055});
}

TEST(PpmReaderTest, RefusesMalformedPicturesWithAReason) {
    // These views come from plain literals and would end at a zero byte, so a case that needs one
    // must use sv.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"", "not a binary PPM picture (P6)"},
        {"P5\n1 1\n255\n\x01", "not a binary PPM picture (P6)"},
        {"P6\n1\n", "the PPM header is malformed"},
        {"P6\n1 1 255", "the PPM header is malformed"},
        {"P6\n-1 1\n255\n", "the PPM header is malformed"},
        {"P6\n99999999999 1\n255\n", "the PPM header is malformed"},
        {"P6\n0 4\n255\n", "the PPM picture's size is out of range"},
        {"P6\n1000000 1000000\n255\n", "the PPM picture's size is out of range"},
        {"P6\n1 1\n65535\n\x01\x02\x03\x04\x05\x06", "only PPM samples of one byte are read"},
        {"P6\n1 1\n0\n\x01\x02\x03", "only PPM samples of one byte are read"},
        {"P6\n2 2\n255\n\x01\x02\x03", "the PPM picture is cut short"},
    };
    for (const auto& [text, reason] : cases) {
        const j2me::sys::Result<PpmPicture> picture = readPpm(bytesOf(text));
        ASSERT_FALSE(picture) << text;
        EXPECT_EQ(picture.errorText(), reason) << text;
    }
}

} // namespace
} // namespace datakit
