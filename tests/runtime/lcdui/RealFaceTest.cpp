// The system face itself. Its pictures belong to one release of the font files, so every test
// first checks their digests and skips (saying why) when the installed files differ.

#include "runtime/io/Sha256.h"
#include "runtime/lcdui/Font.h"
#include "runtime/lcdui/Graphics.h"
#include "runtime/sys/SystemFonts.h"
#include "runtime/sys/freetype/FreeTypeRasteriser.h"
#include "tests/runtime/lcdui/PictureArt.h"

#include <gtest/gtest.h>

namespace j2me {
namespace {

// fonts-wine 8.0~repack-4 (Debian 12).
constexpr const char* regularDigest = "b2d6fc671533f4cd6a5411c178a6ee80bf07554c9865b76d3761322cd75d3a4d";
constexpr const char* boldDigest = "ea9edd04cf1b54da1c000f068ed1f04dce1552c89bf1e1352ac6a482af2b0136";

// The text for a file that cannot be read equals neither digest, so a missing font leads to a skip
// and not to a failure.
std::string fileDigest(const std::string& path) {
    const sys::Result<Sha256Digest> digest = sha256File(path);
    return digest ? toHex(*digest) : "unreadable";
}

// Checks the files first, then sets the sizes and face, then loads. A skip in SetUp also keeps the
// test body from running, so no picture is compared with another release's glyphs.
class RealFace : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string regular = fileDigest(sys::debianTahoma.regular);
        const std::string bold = fileDigest(sys::debianTahoma.bold);
        if (regular != regularDigest || bold != boldDigest) {
            GTEST_SKIP() << "the installed Tahoma files are not the ones these pictures belong to (SHA-256 "
                         << regular << " and " << bold << ")";
        }
        // The sizes for small, medium and large, set before loadSystemFonts runs.
        configureFonts({16, 20, 24}, "Tahoma");
        sys::Result<void> loaded = loadSystemFonts();
        ASSERT_TRUE(loaded) << loaded.errorText();
    }

    // The canvas is exactly one font line high, so the number of art rows checks the height as
    // well. White on black uses only '#' and '.'; a blended grey outside the palette would show as
    // '?'.
    static std::string drawn(const std::u16string& text, int32_t style, int32_t size, int32_t width) {
        Ref<Font> font = Font::getFont(0, style, size);
        Ref<Image> canvas = test::blankImage(width, font->getHeight());
        Ref<Graphics> g = canvas->getGraphics();
        g->setColor(0xFFFFFF);
        g->setFont(font);
        g->drawString(make<String>(text), 1, 0, Graphics::TOP | Graphics::LEFT);
        return test::artOf(*canvas);
    }
};

TEST_F(RealFace, MetricsFollowTheWindowsAscentAndDescentAtTheEmHeight) {
    // The descent is the height less the ascent: 3, 4 and 5 for the three sizes. Bold and italic
    // leave both numbers as they are.
    struct {
        int32_t size, style, height, ascent;
    } cases[] = {
        {Font::SIZE_SMALL, 0, 19, 16},
        {Font::SIZE_MEDIUM, 0, 24, 20},
        {Font::SIZE_LARGE, 0, 29, 24},
        {Font::SIZE_MEDIUM, Font::STYLE_BOLD, 24, 20},
        {Font::SIZE_LARGE, Font::STYLE_BOLD | Font::STYLE_ITALIC, 29, 24},
    };
    for (const auto& c : cases) {
        Ref<Font> font = Font::getFont(0, c.style, c.size);
        EXPECT_EQ(font->getHeight(), c.height) << c.size << " " << c.style;
        EXPECT_EQ(font->getBaselinePosition(), c.ascent) << c.size << " " << c.style;
    }
}

TEST_F(RealFace, AdvancesOfTheThreeSizes) {
    struct {
        int32_t size, style;
        const char* expected;
    } cases[] = {
        {Font::SIZE_SMALL, 0, "10 10 5 14"},
        {Font::SIZE_MEDIUM, 0, "12 11 6 18"},
        {Font::SIZE_MEDIUM, Font::STYLE_BOLD, "14 13 6 21"},
        {Font::SIZE_LARGE, 0, "14 14 7 22"},
    };
    for (const auto& c : cases) {
        Ref<Font> font = Font::getFont(0, c.style, c.size);
        std::string advances;
        // Looping over the literal also visits its closing zero, which the test inside skips. The
        // four numbers belong to 'A', 'g', the space and 'W'.
        for (char16_t ch : u"Ag W") {
            if (ch != 0) {
                advances += (advances.empty() ? "" : " ") + std::to_string(font->charWidth(ch));
            }
        }
        EXPECT_EQ(advances, c.expected) << c.size << " " << c.style;
    }
}

TEST_F(RealFace, SmallPlainText) {
    // The 16 rows of the ascent end at the feet of the 'A', and the tail of the 'g' fills the 3
    // rows below. Drawing starts at column 1, and two advances of 10 fit in the 22 columns.
    EXPECT_EQ(drawn(u"Ag", 0, Font::SIZE_SMALL, 22), R"(
......................
......................
......................
......................
.....##...............
....#..#..............
....#..#..............
....#..#.....######...
...#....#...#.....#...
...#....#..#......#...
...#....#..#......#...
..########.#......#...
..#......#.#......#...
..#......#.#......#...
.#........#.#....##...
.#........#..####.#...
..................#...
............#....#....
.............####.....)");
}

TEST_F(RealFace, ItalicLeansRightAboveTheBaseline) {
    // Against the plain picture, the top of the 'A' moves from column 5 to 8, while its left foot
    // stays at column 1.
    EXPECT_EQ(drawn(u"Ag", Font::STYLE_ITALIC, Font::SIZE_SMALL, 22), R"(
......................
......................
......................
......................
........##............
.......###............
......####............
......#.##......###.##
.....##.##.....##.####
.....#..##....##...###
....##...#...###...##.
....#....#...##....##.
...#######...##....##.
..##.....#...##...###.
..#......##..##..###..
.##......##...###.##..
..................##..
.................##...
.............####.....)");
}

// Does not use the RealFace fixture, so it runs whichever fonts are installed.
TEST(SystemFonts, MissingFilesNameThePackageToInstall) {
    // Both paths are missing; the error names the regular file.
    auto rasteriser = sys::openTahoma({"/nonexistent/tahoma.ttf", "/nonexistent/tahomabd.ttf"});
    ASSERT_FALSE(rasteriser);
    EXPECT_EQ(rasteriser.errorText(),
              "cannot read font file /nonexistent/tahoma.ttf; the Tahoma font comes with the Debian package "
              "fonts-wine (apt-get install fonts-wine)");
}

} // namespace
} // namespace j2me
