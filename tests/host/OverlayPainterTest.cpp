#include "host/OverlayPainter.h"
#include "tests/runtime/lcdui/TestGlyphs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace j2mehost {
namespace {

int32_t oneUnitPerCharacter(std::u16string_view text) {
    return static_cast<int32_t>(text.size());
}

std::vector<std::string> wrapped(std::u16string_view text, int32_t maxWidth) {
    std::vector<std::string> out;
    for (const std::u16string& line : wrapText(text, maxWidth, oneUnitPerCharacter)) {
        out.emplace_back(line.begin(), line.end());
    }
    return out;
}

struct WrapCase {
    std::u16string_view text;
    int32_t maxWidth;
    std::vector<std::string> expected;
};

TEST(WrapText, BreaksAtLineFeedsAndBetweenWords) {
    const WrapCase cases[] = {
        {u"a b c", 3, {"a b", "c"}},
        {u"a b c", 5, {"a b c"}},
        {u"aaa   bbb", 20, {"aaa   bbb"}}, // blanks inside a line stay
        {u"aaa   bbb", 8, {"aaa", "bbb"}}, // blanks at a break belong to neither line
        {u"aaa   bbb", 9, {"aaa   bbb"}},  // exactly the width still fits
        {u"x\n\ny", 10, {"x", "", "y"}},
        {u"x\r\ny", 10, {"x", "y"}},
        {u"a \n", 10, {"a", ""}},
        {u"longword b", 3, {"longword", "b"}}, // too wide: a line of its own, cut when drawn
        {u"b longword", 3, {"b", "longword"}},
        {u"  lead", 10, {"  lead"}}, // leading blanks of a paragraph are shown
        {u"one two three four", 9, {"one two", "three", "four"}},
        {u"", 10, {""}},
    };
    for (const WrapCase& c : cases) {
        EXPECT_EQ(wrapped(c.text, c.maxWidth), c.expected)
            << std::string(c.text.begin(), c.text.end()) << " in " << c.maxWidth;
    }
}

TEST(Utf16FromUtf8, DecodesAndReplacesBadBytes) {
    EXPECT_EQ(utf16FromUtf8("Width: 854"), u"Width: 854");
    EXPECT_EQ(utf16FromUtf8("caf\xC3\xA9 \xE2\x82\xAC"), u"caf\u00E9 \u20AC");
    EXPECT_EQ(utf16FromUtf8("\xF0\x9F\x8E\xAE"), u"\xD83C\xDFAE"); // beyond the first plane: a pair
    EXPECT_EQ(utf16FromUtf8("a\xFF"
                            "b"),
              u"a\uFFFD"
              u"b");
    EXPECT_EQ(utf16FromUtf8("\xC0\x80"), u"\uFFFD\uFFFD");           // overlong
    EXPECT_EQ(utf16FromUtf8("\xE2\x82"), u"\uFFFD\uFFFD");           // cut short
    EXPECT_EQ(utf16FromUtf8("\xED\xA0\x80"), u"\uFFFD\uFFFD\uFFFD"); // an encoded surrogate
}

// '#' text colour, '.' the black band behind a line, ' ' clear (the picture shows through).
std::vector<std::string> art(const OverlayPicture& picture) {
    std::vector<std::string> rows;
    for (int32_t y = 0; y < picture.height; ++y) {
        std::string row;
        for (int32_t x = 0; x < picture.width; ++x) {
            const uint32_t p = picture.pixels[static_cast<std::size_t>(y * picture.width + x)];
            row += p == overlayTextColour   ? '#'
                   : p == overlayBackground ? '.'
                   : p == overlayClear      ? ' '
                                            : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

OverlayPainter testPainter() {
    j2me::test::TestRasteriser rasteriser;
    return OverlayPainter(rasteriser.openFace({"Tahoma", overlayEmHeight, false, false}));
}

TEST(OverlayPainter, DrawsEachLineOnABandAsWideAsItsText) {
    OverlayPainter painter = testPainter();
    // The test face: 5 rows, 'A' 4 wide, 'i' 2 wide; room is left for ink past the widest line.
    const std::vector<std::string> expected = {
        ".#..     ", //
        "#.#.     ", //
        "###.     ", //
        "#.#.     ", //
        "....     ", //
        "#..#..   ", //
        "..#.#.   ", //
        "#.###.   ", //
        "#.#.#.   ", //
        "......   ", //
    };
    EXPECT_EQ(art(painter.paint("A\niA", 100, 100)), expected);
}

TEST(OverlayPainter, CutsTextAtTheAreaEdges) {
    OverlayPainter painter = testPainter();
    const std::vector<std::string> expected = {
        ".#...#", //
        "#.#.#.", //
        "###.##", //
    };
    EXPECT_EQ(art(painter.paint("AAA", 6, 3)), expected);
}

TEST(OverlayPainter, WrapsByTheFaceWidths) {
    OverlayPainter painter = testPainter();
    // "A A" is 4 + 2 + 4 = 10 wide and fits; the third A goes to a line of its own.
    const OverlayPicture picture = painter.paint("A A A", 10, 100);
    EXPECT_EQ(picture.height, 2 * 5);
    EXPECT_EQ(art(picture)[6], "#.#.      ");
}

TEST(OverlayPainter, EmptyTextOrAreaGivesNothing) {
    OverlayPainter painter = testPainter();
    EXPECT_EQ(painter.paint("", 100, 100).pixels.size(), 0u);
    EXPECT_EQ(painter.paint("A", 0, 100).pixels.size(), 0u);
    EXPECT_EQ(painter.paint("A", 100, -5).pixels.size(), 0u);
}

} // namespace
} // namespace j2mehost
