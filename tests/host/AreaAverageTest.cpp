/*
 * Checks that shrinking a picture gives each target pixel the average colour of the source area it
 * covers. Small pictures with results worked out by hand cover halving, a fractional ratio and
 * equal sizes, while random pictures are compared with a slow floating-point average. The target
 * comes out opaque whatever the source's alpha.
 */
#include "host/AreaAverage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace j2mehost {
namespace {

// All three channels are equal, so a single number describes the pixel in the expected results.
uint32_t grey(uint32_t level) {
    return 0xFF000000u | (level << 16) | (level << 8) | level;
}

std::vector<uint32_t> shrunk(const std::vector<uint32_t>& source, int32_t sw, int32_t sh, int32_t tw,
                             int32_t th) {
    // The filler's alpha is 0xDE, not 0xFF, so a pixel the shrinker left unwritten cannot pass for
    // a result.
    std::vector<uint32_t> target(static_cast<std::size_t>(tw * th), 0xDEADBEEF);
    AreaAverageShrinker shrinker;
    shrinker.shrink(source.data(), sw, sh, target.data(), tw, th);
    return target;
}

// The same average in floating point, straight from the definition: each source pixel weighted
// by the area it shares with the target pixel.
uint32_t referenceAverage(const std::vector<uint32_t>& source, int32_t sw, int32_t sh, int32_t tw, int32_t th,
                          int32_t x, int32_t y) {
    // The target pixel's edges in source coordinates. For 3 to 2, pixel 0 spans 0 to 1.5 and pixel
    // 1 spans 1.5 to 3.
    const double x0 = static_cast<double>(x) * sw / tw, x1 = static_cast<double>(x + 1) * sw / tw;
    const double y0 = static_cast<double>(y) * sh / th, y1 = static_cast<double>(y + 1) * sh / th;
    double sum[3] = {0, 0, 0};
    for (int32_t j = 0; j < sh; ++j) {
        // The height shared by source row j and the target pixel; without overlap the difference
        // is negative and becomes 0, which also skips the row's inner loop.
        const double wy = std::max(0.0, std::min<double>(y1, j + 1) - std::max<double>(y0, j));
        for (int32_t i = 0; i < sw && wy > 0; ++i) {
            const double wx = std::max(0.0, std::min<double>(x1, i + 1) - std::max<double>(x0, i));
            const uint32_t p = source[static_cast<std::size_t>(j * sw + i)];
            for (int c = 0; c < 3; ++c) {
                // The shifts are 16, 8 and 0, for red, green and blue.
                sum[c] += wx * wy * ((p >> (16 - 8 * c)) & 0xFF);
            }
        }
    }
    // The weights add up to this area, so dividing by it turns the sum into an average.
    const double area = (x1 - x0) * (y1 - y0);
    uint32_t out = 0xFF000000u;
    for (int c = 0; c < 3; ++c) {
        out |= static_cast<uint32_t>(std::lround(sum[c] / area)) << (16 - 8 * c);
    }
    return out;
}

TEST(AreaAverage, HalvingAveragesEachTwoByTwoBlock) {
    // Red varies inside each block, green tells the blocks apart, blue is the same everywhere;
    // the source's alpha plays no part.
    const std::vector<uint32_t> source = {
        0x00000010, 0x12400010, 0xFF004010, 0x00404010, //
        0x34800010, 0x00C00010, 0x00804010, 0x56C04010, //
    };
    // Red in the left block is (0x00 + 0x40 + 0x80 + 0xC0) / 4 = 0x60.
    EXPECT_EQ(shrunk(source, 4, 2, 2, 1), (std::vector<uint32_t>{0xFF600010, 0xFF604010}));
    const std::vector<uint32_t> levels = {grey(0),  grey(40), grey(80), grey(120), //
                                          grey(10), grey(50), grey(90), grey(130)};
    // The left block is (0 + 40 + 10 + 50) / 4 = 25, the right (80 + 120 + 90 + 130) / 4 = 105.
    EXPECT_EQ(shrunk(levels, 4, 2, 2, 1), (std::vector<uint32_t>{grey(25), grey(105)}));
}

TEST(AreaAverage, ThreeToTwoSplitsTheMiddlePixel) {
    // Target 0 covers source 0 and half of source 1: (2 × 0 + 1 × 90) / 3 = 30.
    const std::vector<uint32_t> source = {grey(0), grey(90), grey(210)};
    // Target 1 takes the other half of source 1: (1 × 90 + 2 × 210) / 3 = 170.
    EXPECT_EQ(shrunk(source, 3, 1, 2, 1), (std::vector<uint32_t>{grey(30), grey(170)}));
}

TEST(AreaAverage, SameSizeCopiesAndMakesOpaque) {
    const std::vector<uint32_t> source = {0x12345678, 0x00ABCDEF, 0x80010203, 0xFFFFFFFF};
    EXPECT_EQ(shrunk(source, 2, 2, 2, 2),
              (std::vector<uint32_t>{0xFF345678, 0xFFABCDEF, 0xFF010203, 0xFFFFFFFF}));
}

TEST(AreaAverage, AgreesWithTheAreaDefinitionAtOddRatios) {
    // The fixed seed gives the same pictures on each run, so a failure can be repeated.
    std::mt19937 random(7);
    // Each row is source width and height, then target width and height.
    const int32_t sizes[][4] = {{800, 480, 640, 384}, {970, 480, 713, 353},  {17, 11, 16, 10},
                                {9, 7, 1, 1},         {1120, 480, 819, 351}, {5, 5, 3, 2}};
    for (const auto& size : sizes) {
        const int32_t sw = size[0], sh = size[1], tw = size[2], th = size[3];
        std::vector<uint32_t> source(static_cast<std::size_t>(sw * sh));
        for (uint32_t& p : source) {
            p = random() | 0xFF000000u;
        }
        const std::vector<uint32_t> target = shrunk(source, sw, sh, tw, th);
        int mismatches = 0;
        // Only a grid of samples is checked, as the reference walks the source for each one. The
        // minimum of 1 keeps the step from being 0 for small targets.
        for (int32_t y = 0; y < th; y += std::max(1, th / 23)) {
            for (int32_t x = 0; x < tw; x += std::max(1, tw / 29)) {
                const uint32_t expected = referenceAverage(source, sw, sh, tw, th, x, y);
                const uint32_t actual = target[static_cast<std::size_t>(y * tw + x)];
                // Exact halves may round either way in floating point.
                for (int c = 0; c < 3; ++c) {
                    const int difference = static_cast<int>((expected >> (8 * c)) & 0xFF) -
                                           static_cast<int>((actual >> (8 * c)) & 0xFF);
                    // The count goes up only for real mismatches, and only the first four of each
                    // size are reported.
                    if (std::abs(difference) > 1 && ++mismatches < 5) {
                        ADD_FAILURE() << sw << "x" << sh << " to " << tw << "x" << th << " at " << x << ","
                                      << y << std::hex << ": " << actual << " != " << expected;
                    }
                }
            }
        }
    }
}

} // namespace
} // namespace j2mehost
