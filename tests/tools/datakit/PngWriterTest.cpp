/*
 * Checks the PNG writer by encoding images and decoding them with the runtime's decoder.
 * patternImage makes the samples, expectedPixel works out separately what each pixel should
 * become, and expectDecodesTo compares the two along with size and alpha flag. Further tests cover
 * the choice of the compact form, the palette chunk's bytes and the refusal of invalid images.
 */
#include "tools/datakit/PngWriter.h"
#include "runtime/io/Png.h"
#include "tools/datakit/Checksums.h"

#include <gtest/gtest.h>

namespace datakit {
namespace {

// The pixel the runtime's decoder must produce for a sample set, following the PNG rules for
// scaling grey and for the transparency chunk.
uint32_t expectedPixel(const PngImage& image, std::size_t pixel) {
    // Samples are interleaved, so a pixel starts at its number times the channel count.
    int channels = channelCount(image.colour);
    const uint16_t* s = &image.samples[pixel * channels];
    auto eight = [&](uint16_t sample) -> uint32_t {
        // Brings a sample to 8 bits: 16-bit samples keep their high byte, and shallow ones are
        // stretched so that the largest becomes 255. At depth 4, sample 3 gives 3 * 255 / 15 = 51.
        return image.bitDepth == 16  ? sample >> 8
               : image.bitDepth == 8 ? sample
                                     : sample * 255 / ((1 << image.bitDepth) - 1);
    };
    switch (image.colour) {
    case PngColour::Grey: {
        uint32_t g = eight(s[0]);
        // The key is compared with the stored sample, before scaling; only the first of its three
        // values counts for grey.
        uint32_t alpha = image.transparentKey && (*image.transparentKey)[0] == s[0] ? 0 : 255;
        return alpha << 24 | g << 16 | g << 8 | g;
    }
    case PngColour::Rgb: {
        bool keyed = image.transparentKey && image.bitDepth == 8 && (*image.transparentKey)[0] == s[0] &&
                     (*image.transparentKey)[1] == s[1] && (*image.transparentKey)[2] == s[2];
        return (keyed ? 0u : 255u) << 24 | eight(s[0]) << 16 | eight(s[1]) << 8 | eight(s[2]);
    }
    case PngColour::Indexed:
        // Palette entries already hold alpha and colour in the output's order, so an index needs
        // no scaling.
        return image.palette[s[0]];
    case PngColour::GreyAlpha:
        return eight(s[1]) << 24 | eight(s[0]) << 16 | eight(s[0]) << 8 | eight(s[0]);
    case PngColour::Rgba:
        return eight(s[3]) << 24 | eight(s[0]) << 16 | eight(s[1]) << 8 | eight(s[2]);
    }
    return 0;
}

// A pattern that uses the whole sample range and changes along both axes, so every row filter
// has something to predict.
PngImage patternImage(PngColour colour, int depth, int32_t width, int32_t height) {
    PngImage image;
    image.width = width;
    image.height = height;
    image.colour = colour;
    image.bitDepth = depth;
    uint32_t limit = 1u << depth;
    if (colour == PngColour::Indexed) {
        for (uint32_t k = 0; k < limit; ++k) {
            // Entry 0 is fully transparent, entry 1 half transparent and the rest opaque, so the
            // transparency chunk is exercised at each indexed depth. The blue part, 255 - k,
            // differs for each entry, so a wrong index cannot go unseen.
            uint32_t alpha = k == 0 ? 0 : k == 1 ? 0x80 : 0xFF;
            image.palette.push_back(alpha << 24 | (k * 37 & 0xFF) << 16 | (k * 91 & 0xFF) << 8 | (255 - k));
        }
    }
    int channels = channelCount(colour);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            for (int c = 0; c < channels; ++c) {
                // The factor matters at depth 16: without it a 13 × 11 image stays below 306, and
                // the high byte, which is the one compared, would hardly vary.
                uint32_t value =
                    static_cast<uint32_t>(x * 7 + y * 13 + c * 29 + (x * y) % 5) * (depth == 16 ? 997 : 1);
                image.samples.push_back(static_cast<uint16_t>(value % limit));
            }
        }
    }
    return image;
}

void expectDecodesTo(const PngImage& image, const char* what) {
    Bytes file = encodePng(image).value();
    const j2me::sys::Result<j2me::PngPicture> decoded = j2me::decodePng(file);
    ASSERT_TRUE(decoded) << what;
    const auto& [width, height, pixels, hasAlpha] = *decoded;
    ASSERT_EQ(width, image.width) << what;
    ASSERT_EQ(height, image.height) << what;
    for (std::size_t k = 0; k < pixels.size(); ++k) {
        ASSERT_EQ(pixels[k], expectedPixel(image, k)) << what << " pixel " << k;
    }
    // The flag follows the file's form and not its pixels: a key or a palette entry that is not
    // opaque counts even if no pixel uses it.
    bool transparencyChunk =
        image.transparentKey.has_value() ||
        (image.colour == PngColour::Indexed &&
         std::any_of(image.palette.begin(), image.palette.end(), [](uint32_t c) { return c >> 24 != 0xFF; }));
    bool alphaChannel = image.colour == PngColour::GreyAlpha || image.colour == PngColour::Rgba;
    EXPECT_EQ(hasAlpha, alphaChannel || transparencyChunk) << what;
}

TEST(PngWriter, EveryColourTypeAndDepthDecodesPlainAndInterlaced) {
    struct Kind {
        PngColour colour;
        std::vector<int> depths;
    };
    // These are the pairs of colour type and depth that PNG allows, 15 in all; with three sizes,
    // plain and interlaced, they give 90 images.
    const Kind kinds[] = {{PngColour::Grey, {1, 2, 4, 8, 16}},
                          {PngColour::Rgb, {8, 16}},
                          {PngColour::Indexed, {1, 2, 4, 8}},
                          {PngColour::GreyAlpha, {8, 16}},
                          {PngColour::Rgba, {8, 16}}};
    // 13 × 11 leaves partial bytes at the row ends and gives every Adam7 pass pixels; 1 × 1 and
    // 3 × 2 leave passes empty.
    const std::pair<int, int> sizes[] = {{13, 11}, {1, 1}, {3, 2}};
    for (const Kind& kind : kinds) {
        for (int depth : kind.depths) {
            for (auto [width, height] : sizes) {
                for (bool interlaced : {false, true}) {
                    PngImage image = patternImage(kind.colour, depth, width, height);
                    image.interlaced = interlaced;
                    std::string what = "type " + std::to_string(int(kind.colour)) + " depth " +
                                       std::to_string(depth) + " " + std::to_string(width) + "x" +
                                       std::to_string(height) + (interlaced ? " interlaced" : "");
                    expectDecodesTo(image, what.c_str());
                }
            }
        }
    }
}

TEST(PngWriter, ColourKeysAndSplitImageDataDecode) {
    PngImage grey = patternImage(PngColour::Grey, 4, 9, 9);
    // Sample 3 does occur in the pattern: at (5, 0) the value is 35, and 35 % 16 = 3, so that
    // pixel must come out transparent.
    grey.transparentKey = std::array<uint16_t, 3>{3, 0, 0};
    expectDecodesTo(grey, "grey key");
    PngImage rgb = patternImage(PngColour::Rgb, 8, 9, 9);
    // The key is taken from the first pixel, so at least that one must turn transparent.
    rgb.transparentKey = std::array<uint16_t, 3>{rgb.samples[0], rgb.samples[1], rgb.samples[2]};
    expectDecodesTo(rgb, "rgb key");
    PngImage split = patternImage(PngColour::Rgba, 8, 20, 20);
    // The compressed stream is cut at arbitrary points, so the decoder has to join the chunks
    // before it can unpack them.
    split.idatChunkSize = 7;
    expectDecodesTo(split, "IDAT in pieces of 7 bytes");
}

TEST(PngWriter, CompactImageChoosesTheSmallestFaithfulForm) {
    // Four pixels but three distinct colours, one of them transparent: one bit could index only
    // two entries, so the depth must be 2.
    std::vector<uint32_t> fewColours = {0xFF000000, 0x00000000, 0xFFFF0000, 0xFF000000};
    PngImage indexed = compactImage(2, 2, fewColours);
    EXPECT_EQ(indexed.colour, PngColour::Indexed);
    EXPECT_EQ(indexed.bitDepth, 2);
    std::vector<uint32_t> manyOpaque(600);
    for (std::size_t k = 0; k < manyOpaque.size(); ++k) {
        // The 600 values stay below 2^24 and are all different, so they leave alpha untouched and
        // are too many for a palette of 256.
        manyOpaque[k] = 0xFF000000 | static_cast<uint32_t>(k * 977);
    }
    EXPECT_EQ(compactImage(30, 20, manyOpaque).colour, PngColour::Rgb);
    // One pixel's alpha drops from 0xFF to 0x7F, which is enough to rule out plain RGB.
    manyOpaque[5] &= 0x7FFFFFFF;
    PngImage rgba = compactImage(30, 20, manyOpaque);
    EXPECT_EQ(rgba.colour, PngColour::Rgba);
    expectDecodesTo(indexed, "compact indexed");
    expectDecodesTo(rgba, "compact rgba");
}

TEST(PngWriter, PaletteChunkDataIsThePngsOwnPlteDataAndCrc) {
    std::vector<uint32_t> palette = {0xFF102030, 0xFF405060, 0xFF708090};
    PngImage image = indexedImage(3, 1, {0, 1, 2}, palette);
    Bytes file = encodePng(image).value();
    Bytes chunk = paletteChunkData(palette);
    // Three entries of three bytes, then the four-byte CRC; the palette's alpha is not part of it.
    ASSERT_EQ(chunk.size(), 9u + 4u);
    auto found = std::search(file.begin(), file.end(), chunk.begin(), chunk.end());
    ASSERT_NE(found, file.end());
    // The bytes just before the match must be the chunk's type. A PNG CRC covers the type as well
    // as the data, so the match also shows that paletteChunkData counted the type in.
    EXPECT_EQ(std::string(found - 4, found), "PLTE");
}

TEST(PngWriter, RefusesSamplesBeyondTheirDepth) {
    PngImage image = patternImage(PngColour::Grey, 2, 2, 2);
    // Depth 2 holds 0 to 3, so 4 is the first value that does not fit.
    image.samples[1] = 4;
    EXPECT_FALSE(encodePng(image));
    PngImage wrongDepth = patternImage(PngColour::Rgb, 8, 2, 2);
    // PNG has RGB only at 8 and 16 bits.
    wrongDepth.bitDepth = 4;
    EXPECT_FALSE(encodePng(wrongDepth));
}

} // namespace
} // namespace datakit
