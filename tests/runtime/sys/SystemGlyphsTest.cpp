// The system's own drawing of the Tahoma face, which every build must give alike: the same cell
// metrics, advances and glyph pixels on every system, so that text lays out and looks the same.

#include "runtime/sys/SystemFonts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class SystemGlyphs : public testing::Test {
protected:
    void SetUp() override {
        auto opened = j2me::sys::openSystemGlyphRasteriser();
        ASSERT_TRUE(opened) << opened.errorText();
        rasteriser = std::move(opened).value();
    }

    std::unique_ptr<j2me::GlyphFace> face(int32_t pixelHeight, bool bold = false, bool italic = false) {
        return rasteriser->openFace({"Tahoma", pixelHeight, bold, italic});
    }

    // The character drawn into a cell of its face's height, as rows of '#' (ink) and '.'.
    static std::string art(j2me::GlyphFace& face, char16_t c, int32_t width) {
        const int32_t height = face.height();
        std::vector<uint8_t> canvas(static_cast<std::size_t>(width * height), 0);
        face.draw(c, canvas.data(), width, height);
        std::string text;
        for (int32_t y = 0; y < height; ++y) {
            text += '\n';
            for (int32_t x = 0; x < width; ++x) {
                text += canvas[static_cast<std::size_t>(y * width + x)] > 127 ? '#' : '.';
            }
        }
        return text;
    }

    std::unique_ptr<j2me::GlyphRasteriser> rasteriser;
};

TEST_F(SystemGlyphs, CellMetricsAndAdvancesOfTheSizesInUse) {
    struct {
        int32_t pixelHeight;
        bool bold, italic;
        int32_t height, ascent;
        const char* advances; // of "A", "g", " ", "W", "i"
    } cases[] = {
        {16, false, false, 19, 16, "10 10 5 14 4"}, {16, true, false, 19, 16, "11 11 5 16 5"},
        {16, false, true, 19, 16, "10 10 5 14 4"},  {20, false, false, 24, 20, "12 11 6 18 4"},
        {20, true, true, 24, 20, "14 13 6 21 6"},   {24, false, false, 29, 24, "14 14 7 22 5"},
        {24, true, false, 29, 24, "16 16 7 25 7"},
    };
    for (const auto& c : cases) {
        auto drawn = face(c.pixelHeight, c.bold, c.italic);
        EXPECT_EQ(drawn->height(), c.height) << c.pixelHeight;
        EXPECT_EQ(drawn->ascent(), c.ascent) << c.pixelHeight;
        std::string advances;
        for (char16_t ch : std::u16string(u"Ag Wi")) {
            advances += (advances.empty() ? "" : " ") + std::to_string(drawn->measure(ch));
        }
        EXPECT_EQ(advances, c.advances)
            << c.pixelHeight << (c.bold ? " bold" : "") << (c.italic ? " italic" : "");
    }
}

TEST_F(SystemGlyphs, GlyphPixelsWithoutAntiAliasing) {
    auto plain = face(16);
    EXPECT_EQ(art(*plain, u'A', 12), R"(
............
............
............
............
....##......
...#..#.....
...#..#.....
...#..#.....
..#....#....
..#....#....
..#....#....
.########...
.#......#...
.#......#...
#........#..
#........#..
............
............
............)");
}

TEST_F(SystemGlyphs, InkBeyondTheCanvasIsCutOff) {
    auto large = face(24, true);
    std::vector<uint8_t> canvas(4 * 4, 0);
    large->draw(u'W', canvas.data(), 4, 4); // the cell's first rows are above the ink
    EXPECT_EQ(std::vector<uint8_t>(16, 0), canvas);
    std::vector<uint8_t> wide(6 * 29, 0);
    large->draw(u'W', wide.data(), 6, 29);
    int inked = 0;
    for (uint8_t value : wide) {
        EXPECT_TRUE(value == 0 || value == 255);
        inked += value == 255;
    }
    EXPECT_GT(inked, 10);
}

} // namespace
