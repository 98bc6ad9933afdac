/*
 * Follows text from font selection to pixels: style and size become a key, the key leads to a
 * shared metrics record, glyph masks are rendered into that record on demand, and drawing puts
 * them on an image. The fixture configures the fonts afresh and installs a test rasteriser, whose
 * log counts opened faces and drawn glyphs and so makes caching visible. Drawing tests run a
 * callback on a black canvas and compare the result with ASCII art. In the plain test glyphs 'A'
 * advances 4, 'i' 2 and '?' 3; height is 5, baseline 4.
 */
#include "runtime/lcdui/Font.h"

#include "runtime/lang/Exceptions.h"
#include "runtime/lcdui/Graphics.h"
#include "tests/runtime/lcdui/PictureArt.h"
#include "tests/runtime/lcdui/TestGlyphs.h"
#include "tests/support/Thrown.h"

#include <gtest/gtest.h>

#include <functional>

namespace j2me {
namespace {

using testsupport::thrownText;

using test::artOf;
using test::artRows;
using test::blankImage;

Arr<char16_t> charArray(std::u16string_view text) {
    Arr<char16_t> array = newArray<char16_t>(static_cast<int32_t>(text.size()));
    std::copy(text.begin(), text.end(), array->begin());
    return array;
}

// Mask pixels lie row after row with mask.width as the stride. The glyph has to be rendered with
// ensureGlyph first, and the row must be below the mask's height, since the index is not checked.
std::string maskRow(const FontMetrics& metrics, char16_t c, int32_t row) {
    const GlyphMask& mask = metrics.glyph[c];
    std::string text;
    for (int32_t x = 0; x < mask.width; ++x) {
        text += mask.bits[static_cast<std::size_t>(row * mask.width + x)] != 0 ? '#' : '.';
    }
    return text;
}

class FontTest : public ::testing::Test {
protected:
    // Configuration and rasteriser are set through free functions, not held by the fixture.
    // Without setting them again, glyphs cached by one test would change the draw counts of the
    // next.
    void SetUp() override {
        configureFonts({16, 20, 24}, "Tahoma");
        setGlyphRasteriser(std::make_unique<test::TestRasteriser>(&log));
    }
    test::TestFaceLog log;
};

// The key is eight times the size index (small 0, medium 1, large 2) plus the two lowest style
// bits. Bold large gives 16 + 1 = 17; style 7 small gives 3 because the underline bit is dropped.
// Sizes 12 and -1 count as medium, so italic with -1 gives 8 + 2 = 10.
TEST_F(FontTest, KeysSelectSizeIndexAndBoldItalicOnly) {
    struct {
        int32_t style, size, key;
    } cases[] = {
        {0, Font::SIZE_SMALL, 0},       {Font::STYLE_BOLD, Font::SIZE_LARGE, 17},
        {0, Font::SIZE_MEDIUM, 8},      {0, 12, 8},
        {Font::STYLE_UNDERLINED, 0, 8}, {3, Font::SIZE_LARGE, 19},
        {7, Font::SIZE_SMALL, 3},       {Font::STYLE_ITALIC, -1, 10},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Font::getFont(0, c.style, c.size)->key(), c.key) << c.style << " " << c.size;
    }
}

TEST_F(FontTest, EachKeyOpensItsFaceOnceAtItsPixelHeight) {
    Ref<Font> largeBold = Font::getFont(0, Font::STYLE_BOLD, Font::SIZE_LARGE);
    // Neither the face argument 64 nor the underline bit enters the key, so this font shares
    // record 17 with largeBold and opens no second face.
    Ref<Font> sameAgain = Font::getFont(64, Font::STYLE_BOLD | Font::STYLE_UNDERLINED, Font::SIZE_LARGE);
    Ref<Font> smallItalic = Font::getFont(0, Font::STYLE_ITALIC, Font::SIZE_SMALL);
    EXPECT_EQ(largeBold->getHeight(), 5);
    EXPECT_EQ(sameAgain->getBaselinePosition(), 4);
    EXPECT_EQ(&metricsFor(largeBold->key()), &metricsFor(sameAgain->key()));
    EXPECT_EQ(smallItalic->getHeight(), 5);
    ASSERT_EQ(log.opened.size(), 2u);
    EXPECT_EQ(log.opened[0].faceName, "Tahoma");
    EXPECT_EQ(log.opened[0].pixelHeight, 24);
    EXPECT_TRUE(log.opened[0].bold);
    EXPECT_FALSE(log.opened[0].italic);
    EXPECT_EQ(log.opened[1].pixelHeight, 16);
    EXPECT_FALSE(log.opened[1].bold);
    EXPECT_TRUE(log.opened[1].italic);
}

TEST_F(FontTest, ConfiguringAgainDiscardsTheRecords) {
    EXPECT_EQ(metricsFor(0).pixelHeight, 16);
    configureFonts({10, 12, 14}, "Other");
    EXPECT_EQ(metricsFor(0).pixelHeight, 10);
    EXPECT_EQ(metricsFor(16).pixelHeight, 14);
    // One face was opened before the second configuration and two after it. The rasteriser stays
    // installed, so it keeps writing to the same log.
    ASSERT_EQ(log.opened.size(), 3u);
    EXPECT_EQ(log.opened[1].faceName, "Other");
}

TEST_F(FontTest, CharactersAreRenderedOnceAndMeasuredByTheirAdvance) {
    Ref<Font> font = Font::getDefaultFont();
    // Five characters, three of them distinct, cost three draws; the charWidth call below finds
    // 'i' already cached.
    EXPECT_EQ(font->stringWidth(make<String>(u"AAiA?")), 4 + 4 + 2 + 4 + 3);
    EXPECT_EQ(log.draws, 3);
    EXPECT_EQ(font->charWidth(u'i'), 2);
    EXPECT_EQ(log.draws, 3);
    // Underlining changes nothing in the measure.
    EXPECT_EQ(Font::getFont(0, Font::STYLE_UNDERLINED, 0)->stringWidth(make<String>(u"AAiA?")), 17);
    // Not yet rendered characters keep -1.
    EXPECT_EQ(metricsFor(font->key()).advance[u'B'], -1);
}

// Both characters are replaced by '?' and share its cached glyph, so two measurements cost one
// draw.
TEST_F(FontTest, CharactersBeyondTheTablesCountAsQuestionMarks) {
    Ref<Font> font = Font::getDefaultFont();
    EXPECT_EQ(font->charWidth(u'\u2000'), 3);
    EXPECT_EQ(font->charWidth(u'\uFFFF'), 3);
    EXPECT_EQ(metricsFor(font->key()).advance[u'?'], 3);
    EXPECT_EQ(log.draws, 1);
}

// The limit is three times the configured pixel height, 3 * 16 = 48 and 3 * 24 = 72, not three
// times the reported height of 5.
TEST_F(FontTest, AdvancesStopAtThreeEmHeights) {
    EXPECT_EQ(Font::getFont(0, 0, Font::SIZE_SMALL)->charWidth(u'W'), 48);
    EXPECT_EQ(Font::getFont(0, 0, Font::SIZE_LARGE)->charWidth(u'W'), 72);
}

// With height 5 the overhang is 5 / 2 + 1 = 3 columns, so 'A' with advance 4 gets a mask 7 columns
// wide.
TEST_F(FontTest, MasksKeepHeightRowsOfAdvancePlusOverhangColumns) {
    FontMetrics& metrics = metricsFor(0);
    for (char16_t c : {u'>', u't', u'|', u'A'}) {
        ensureGlyph(metrics, c);
    }
    // Width advance + height / 2 + 1: ink beyond it is cut off.
    EXPECT_EQ(metrics.glyph[u'>'].width, 4);
    EXPECT_EQ(maskRow(metrics, u'>', 0), "####");
    // Ink counts from just above half intensity.
    EXPECT_EQ(maskRow(metrics, u't', 0), "#.#...");
    // Only `height` rows, though the character drew further down.
    EXPECT_EQ(metrics.glyph[u'|'].bits.size(), 5u * 4u);
    EXPECT_EQ(maskRow(metrics, u'A', 1), "#.#....");
    EXPECT_EQ(maskRow(metrics, u'A', 4), ".......");
    // The mask never grows past the canvas width of three em heights.
    ensureGlyph(metrics, u'W');
    // Advance plus overhang would be 48 + 3 = 51.
    EXPECT_EQ(metrics.glyph[u'W'].width, 48);
}

// A length of zero or less returns 0 whatever the array and offset are, even for null. Otherwise
// the exception names the first bad index: offset 2 with length 2 passes index 2 and fails at 3.
TEST_F(FontTest, CharsWidthChecksEveryIndex) {
    Ref<Font> font = Font::getDefaultFont();
    Arr<char16_t> text = charArray(u"AiA");
    EXPECT_EQ(font->charsWidth(text, 1, 2), 6);
    EXPECT_EQ(font->charsWidth(nullptr, 5, 0), 0);
    EXPECT_EQ(font->charsWidth(text, 9, -1), 0);
    EXPECT_EQ(thrownText([&] { font->charsWidth(nullptr, 0, 1); }), "java.lang.NullPointerException");
    EXPECT_EQ(thrownText([&] { font->charsWidth(text, 2, 2); }),
              "java.lang.ArrayIndexOutOfBoundsException: 3 (length 3)");
    EXPECT_EQ(thrownText([&] { font->charsWidth(text, -1, 2); }),
              "java.lang.ArrayIndexOutOfBoundsException: -1 (length 3)");
}

struct TextCase {
    const char* name;
    std::function<void(Graphics&)> draw;
    const char* expected;
};

void checkText(const std::vector<TextCase>& cases) {
    for (const TextCase& c : cases) {
        // The expected picture also sets the canvas size, its first row giving the width. It
        // begins with a line break because artOf puts one before each row.
        const std::vector<std::string> rows = artRows(c.expected);
        Ref<Image> canvas =
            blankImage(static_cast<int32_t>(rows.front().size()), static_cast<int32_t>(rows.size()));
        Ref<Graphics> g = canvas->getGraphics();
        g->setColor(0xFFFFFF);
        c.draw(*g);
        EXPECT_EQ(artOf(*canvas), std::string(c.expected)) << c.name;
    }
}

Ref<String> text(std::u16string_view s) {
    return make<String>(std::u16string(s));
}

// "Ai" is 4 + 2 = 6 wide. HCENTER at 5 starts at column 5 - 3 = 2 and BASELINE at 4 starts at row
// 0; RIGHT at 10 starts at column 4 and BOTTOM at 6 at row 1; VCENTER at 3 starts at row 3 - 5 / 2
// = 1.
TEST_F(FontTest, DrawStringPictures) {
    // Has to stay constexpr, because the lambdas below use it without capturing it.
    constexpr int32_t topLeft = Graphics::TOP | Graphics::LEFT;
    checkText({
        {"top-left", [](Graphics& g) { g.drawString(text(u"Ai"), 1, 0, topLeft); },
         R"(
..#..#....
.#.#......
.###.#....
.#.#.#....
..........
..........)"},
        {"default anchor 0 is top-left too, after translate",
         [](Graphics& g) {
             g.translate(1, 1);
             g.drawString(text(u"Ai"), 0, 0, 0);
         },
         R"(
..........
..#..#....
.#.#......
.###.#....
.#.#.#....
..........)"},
        {"centred horizontally and on the baseline",
         [](Graphics& g) { g.drawString(text(u"Ai"), 5, 4, Graphics::HCENTER | Graphics::BASELINE); },
         R"(
...#..#...
..#.#.....
..###.#...
..#.#.#...
..........
..........)"},
        {"right and bottom",
         [](Graphics& g) { g.drawString(text(u"Ai"), 10, 6, Graphics::RIGHT | Graphics::BOTTOM); },
         R"(
..........
.....#..#.
....#.#...
....###.#.
....#.#.#.
..........)"},
        {"vertical centre moves up by half the height, rounded toward zero",
         [](Graphics& g) { g.drawString(text(u"i"), 0, 3, Graphics::LEFT | Graphics::VCENTER); },
         R"(
..........
#.........
..........
#.........
#.........
..........)"},
        {"underlined: one row below the baseline, as wide as the text",
         [](Graphics& g) {
             // The line lands on row 4 + 1 = 5, just past the font's five rows, and runs 6 columns
             // from x = 1.
             g.setFont(Font::getFont(0, Font::STYLE_UNDERLINED, 0));
             g.drawString(text(u"Ai"), 1, 0, topLeft);
         },
         R"(
..#..#....
.#.#......
.###.#....
.#.#.#....
..........
.######...)"},
        {"bold overhangs into the extra mask columns",
         [](Graphics& g) {
             g.setFont(Font::getFont(0, Font::STYLE_BOLD, 0));
             g.drawString(text(u"iA"), 0, 0, topLeft);
         },
         R"(
##.##.....
..####....
######....
######....
..........
..........)"},
        {"characters beyond the tables draw as '?'",
         [](Graphics& g) { g.drawString(text(u"\u2000?"), 0, 0, topLeft); },
         R"(
##.##.....
..#..#....
.#..#.....
..........
.#..#.....
..........)"},
        {"cut by the clip",
         [](Graphics& g) {
             g.setClip(2, 1, 3, 2);
             g.drawString(text(u"Ai"), 1, 0, topLeft);
         },
         R"(
..........
...#......
..##......
..........
..........
..........)"},
        {"the empty string draws nothing, not even its underline",
         [](Graphics& g) {
             g.setFont(Font::getFont(0, Font::STYLE_UNDERLINED, 0));
             g.drawString(text(u""), 1, 0, topLeft);
         },
         "\n....\n....\n....\n....\n....\n...."},
        {"drawChars draws part of an array",
         [](Graphics& g) { g.drawChars(charArray(u"?Ai?"), 1, 2, 1, 0, topLeft); },
         R"(
..#..#....
.#.#......
.###.#....
.#.#.#....
..........
..........)"},
    });
}

TEST_F(FontTest, TextColourBlendsAndTheDefaultFontIsStored) {
    Ref<Image> canvas = blankImage(2, 1);
    Ref<Graphics> g = canvas->getGraphics();
    // Set through the field because setColor forces alpha to 255. White at alpha 128 over black
    // gives (255 * 128 + 127) / 255 = 128, or 0x80, per channel.
    g->color = 0x80FFFFFFu;
    g->drawString(text(u"i"), 0, 0, 0);
    // No font was set on this object, so drawing text has to store the default one, key 8.
    ASSERT_TRUE(g->font);
    EXPECT_EQ(g->font->key(), 8);
    EXPECT_EQ(canvas->pixels, (std::vector<uint32_t>{0xFF808080u, 0xFF000000u}));
}

TEST_F(FontTest, DrawCharsChecksItsArray) {
    Ref<Image> canvas = blankImage(4, 4);
    Ref<Graphics> g = canvas->getGraphics();
    // Unlike charsWidth, drawChars rejects a null array even when the length is 0. A negative
    // length passes without an index check.
    EXPECT_EQ(thrownText([&] { g->drawChars(nullptr, 0, 0, 0, 0, 0); }), "java.lang.NullPointerException");
    EXPECT_EQ(thrownText([&] { g->drawChars(charArray(u"Aiii"), 3, 2, 0, 0, 0); }),
              "java.lang.ArrayIndexOutOfBoundsException: 4 (length 4)");
    EXPECT_EQ(thrownText([&] { g->drawChars(charArray(u"A"), 7, -3, 0, 0, 0); }), testsupport::nothingThrown);
    EXPECT_EQ(thrownText([&] { g->drawString(nullptr, 0, 0, 0); }), "java.lang.NullPointerException");
    EXPECT_EQ(artOf(*canvas), "\n....\n....\n....\n....");
}

} // namespace
} // namespace j2me
