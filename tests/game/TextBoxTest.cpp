// The text box over a canvas whose font is known exactly: every character is 10 pixels wide
// except 'W' (20), lines are 12 pixels high, and every text the box draws is recorded.

#include "game/t.h"
#include "game/j.h"
#include "game/s.h"
#include "runtime/lang/Digest.h"
#include "runtime/lang/String.h"
#include "runtime/lcdui/Graphics.h"
#include "runtime/lcdui/Image.h"
#include "tests/game/NoMidlet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace j2me;

namespace {

using gametest::NoMidlet;

// One recorded draw together with the clip in force at that moment. The equality covers every
// field, so a wrong clip fails a comparison just as a wrong position does.
struct DrawnText {
    std::string text;
    int32_t x, y, anchor;
    int32_t clipX, clipY, clipWidth, clipHeight;
    bool operator==(const DrawnText&) const = default;
};

// Replaces the measuring and drawing calls of the canvas base, so the expected line breaks follow
// from simple sums and depend on no font data.
class KnownFontCanvas final : public s {
public:
    KnownFontCanvas() : s(make<NoMidlet>()) {}

    int32_t a_i(char16_t c) override { return c == u'W' ? 20 : 10; }
    int32_t a_i() override { return 12; }
    void a(Ref<Graphics> g, Ref<String> text, int32_t x, int32_t y, int32_t anchor) override {
        // The clip is copied during the call because the box puts the old one back when it has
        // finished drawing.
        drawn.push_back({toUtf8(text), x, y, anchor, g->getClipX(), g->getClipY(), g->getClipWidth(),
                         g->getClipHeight()});
    }
    void frameUpdate() override {}
    void drawGame(Ref<Graphics>) override {}

    std::vector<DrawnText> drawn;
};

Ref<String> javaText(std::u16string text) {
    return make<String>(std::move(text));
}

// Reads the laid-out lines back through the box's own count and line getter, so the tests see what
// a caller of the box would see.
std::vector<std::string> linesOf(t& box) {
    std::vector<std::string> lines;
    for (int32_t k = 0; k < box.a_i(); ++k) {
        lines.push_back(toUtf8(box.a_LString(k)));
    }
    return lines;
}

class TextBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The static state of the canvas base is set up before the first canvas is built.
        s::clinit();
        canvas = make<KnownFontCanvas>();
        box = make<t>(canvas);
    }

    Ref<KnownFontCanvas> canvas;
    Ref<t> box;
};

// The width is in pixels: 50 holds five ordinary characters of the known font.
struct LayoutCase {
    const char* what;
    std::u16string text;
    int32_t width;
    std::vector<std::string> lines;
};

// A line is cut after the last break character before the overflow, or at the overflowing
// character if there is none. In "a-b cd-efgh" at width 50, 'd' would reach 60, so the line ends
// at the space and gives "a-b"; the next line overflows at 'g' and is cut after the hyphen, giving
// "cd-" and "efgh".
TEST_F(TextBoxTest, LaysTextOutIntoLinesThatFit) {
    // The very last character of the text is exempt from the width. "abcdef" takes 60 pixels and
    // still stays whole at width 50, while in "abcdefg" the overflowing 'f' is not the last
    // character and starts a new line.
    const std::vector<LayoutCase> cases = {
        {"short text on one line", u"abc", 50, {"abc"}},
        {"exactly the width", u"abcde", 50, {"abcde"}},
        {"a long word is cut where it overflows", u"abcdefghijkl", 50, {"abcde", "fghij", "kl"}},
        {"the text's last character stays on its line though it overflows", u"abcdef", 50, {"abcdef"}},
        {"so does a closing question mark after a break", u"abcd efgh?", 90, {"abcd efgh?"}},
        {"and the last character of a wrapped line", u"abcdefghijk", 50, {"abcde", "fghijk"}},
        {"a character that overflows before the last still wraps", u"abcdefg", 50, {"abcde", "fg"}},
        {"wide characters count double", u"WWabc", 50, {"WWa", "bc"}},
        {"break at a space drops the space", u"ab cdef", 50, {"ab", "cdef"}},
        {"break after a hyphen keeps it on the first line", u"abc-defgh", 50, {"abc-", "defgh"}},
        {"break after an at sign keeps it", u"ab@cdefg", 50, {"ab@", "cdefg"}},
        {"break after an underscore keeps it", u"ab_cdefg", 50, {"ab_", "cdefg"}},
        {"the last break character before the overflow wins", u"a-b cd-efgh", 50, {"a-b", "cd-", "efgh"}},
        {"a break character at the line start is no break", u"-abcdefg", 50, {"-abcd", "efg"}},
        {"an overflowing space is cut before", u"abcde fg", 50, {"abcde", "fg"}},
        {"leading spaces of a wrapped line are skipped", u"abcd   efg", 50, {"abcd ", "efg"}},
        {"leading spaces of the text are skipped", u"  ab", 50, {"ab"}},
        {"a line feed ends a line", u"ab\ncd", 50, {"ab", "cd"}},
        {"two line feeds give an empty line", u"ab\n\ncd", 50, {"ab", "", "cd"}},
        {"a final line feed adds no line", u"ab\n", 50, {"ab"}},
        {"carriage return before a line feed is not part of the text", u"ab\r\ncd", 50, {"ab", "cd"}},
        {"a character wider than the box still takes a line", u"abc", 5, {"a", "b", "c"}},
        {"empty text has no lines", u"", 50, {}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.what);
        // One box serves all cases, so each layout must also fully replace the lines of the one
        // before.
        int32_t count = box->a(javaText(c.text), c.width);
        EXPECT_EQ(count, static_cast<int32_t>(c.lines.size()));
        EXPECT_EQ(linesOf(*box), c.lines);
        // The line height comes from the canvas, so it is 12 even for the empty text.
        EXPECT_EQ(box->b(), 12);
    }
}

// The table is flat, with two numbers for each line: the index of its first character in the whole
// text, then its length. Skipped spaces and line feeds show up only as gaps between one line's end
// and the next one's start.
TEST_F(TextBoxTest, LineTableHoldsStartAndLength) {
    box->a(javaText(u"ab cdef\n\n  gh"), 50);
    ASSERT_TRUE(box->lines);
    std::vector<int16_t> table(box->lines->begin(), box->lines->end());
    // "ab" at 0, "cdef" at 3, the empty line at the second line feed, "gh" after two spaces.
    EXPECT_EQ(table, (std::vector<int16_t>{0, 2, 3, 4, 8, 0, 11, 2}));
}

TEST_F(TextBoxTest, DrawsVisibleLinesInItsClipAndRestoresTheClip) {
    auto image = Image::createImage(200, 200);
    auto g = image->getGraphics();
    // An unusual clip, different from the box in all four values, so that a box that failed to
    // restore it would be noticed.
    g->setClip(1, 2, 150, 160);
    // Gives four lines, "ab", "cd", "ef" and "gh": the spaces before "cd" and the carriage return
    // after "ef" are dropped.
    box->a(javaText(u"ab\n  cd\nef\r\ngh"), 60);

    // The 999 has no influence on the lines: they are expected at x 10, the same left edge as in
    // the tests that pass 0. The line at y 124 starts exactly on the bottom edge, 100 + 24, and is
    // still drawn, though the clip hides it.
    box->a(g, 999, 100, 24, Graphics::TOP | Graphics::LEFT);

    // Lines start every 12 pixels from y 100; the one at 136 is below 100 + 24 and not drawn.
    std::vector<DrawnText> expected = {
        {"ab", 10, 100, 20, 10, 100, 60, 24},
        {"cd", 10, 112, 20, 10, 100, 60, 24},
        {"ef", 10, 124, 20, 10, 100, 60, 24},
    };
    EXPECT_EQ(canvas->drawn, expected);
    EXPECT_EQ(g->getClipX(), 1);
    EXPECT_EQ(g->getClipY(), 2);
    EXPECT_EQ(g->getClipWidth(), 150);
    EXPECT_EQ(g->getClipHeight(), 160);
}

TEST_F(TextBoxTest, AnchorPlacesLinesAcrossTheBox) {
    auto g = Image::createImage(200, 200)->getGraphics();
    box->a(javaText(u"ab"), 60);
    // The box starts at x 10 and is 60 wide, so the reference point is 10 at the left, 10 + 30 =
    // 40 at the centre and 10 + 60 = 70 at the right.
    const struct {
        int32_t anchor, x;
    } cases[] = {
        {Graphics::TOP | Graphics::LEFT, 10},
        {Graphics::TOP | Graphics::HCENTER, 40},
        {Graphics::TOP | Graphics::RIGHT, 70},
        {Graphics::BASELINE | Graphics::HCENTER, 40},
    };
    for (const auto& c : cases) {
        // Draws pile up in the canvas, so the former case's line has to be removed before
        // counting.
        canvas->drawn.clear();
        box->a(g, 0, 0, 100, c.anchor);
        ASSERT_EQ(canvas->drawn.size(), 1u);
        EXPECT_EQ(canvas->drawn[0].x, c.x) << c.anchor;
        // The anchor is handed on unchanged; aligning the text around x is left to the canvas.
        EXPECT_EQ(canvas->drawn[0].anchor, c.anchor);
    }
}

TEST_F(TextBoxTest, ScrollMovesLinesAndResetBringsThemBack) {
    auto g = Image::createImage(200, 200)->getGraphics();
    box->a(javaText(u"a\nb\nc\nd"), 60);
    // Set to a value other than zero so that the reset below has something to clear.
    box->scrollMark = 7;

    // Scroll steps add up: two of -12 give -24, so the first line moves from y 50 to 26.
    box->a_v(-12);
    box->a_v(-12);
    box->a(g, 0, 50, 12, Graphics::TOP | Graphics::LEFT);
    // Scrolled up by two lines: a and b are above the box (drawn, but clipped), c is at the top,
    // d at the box's bottom edge still counts.
    std::vector<int32_t> ys;
    for (const DrawnText& d : canvas->drawn) {
        ys.push_back(d.y);
    }
    EXPECT_EQ(ys, (std::vector<int32_t>{26, 38, 50, 62}));

    box->a_v();
    EXPECT_EQ(box->scrollOffset, 0);
    EXPECT_EQ(box->scrollMark, 0);
    canvas->drawn.clear();
    box->a(g, 0, 50, 12, Graphics::TOP | Graphics::LEFT);
    // Without scrolling, the lines at 50 and 62 are drawn; the third, at 74, lies below the bottom
    // edge at 62.
    ASSERT_EQ(canvas->drawn.size(), 2u);
    EXPECT_EQ(canvas->drawn[0].y, 50);
    EXPECT_EQ(canvas->drawn[1].y, 62);
}

TEST_F(TextBoxTest, DigestListsFieldsInOrder) {
    box->a(javaText(u"ab"), 60);
    std::vector<std::string> lines;
    DigestContext d;
    // The digest appends one "name=value" string for each field to this list.
    d.lines = &lines;
    d.prefix = "x.";
    box->digest(d);
    std::vector<std::string> names;
    for (const std::string& line : lines) {
        // Only the part before the equals sign is compared here, so this check concerns names and
        // order, not values.
        names.push_back(line.substr(0, line.find('=')));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"x.canvas", "x.mark", "x.scrollMark", "x.text", "x.lines",
                                               "x.breakChars", "x.width", "x.lineHeight", "x.scrollOffset"}));
    // Index 5 relies on the order checked just above. The codes are the space, the at sign, the
    // hyphen and the underscore, the four characters at which the layout cases break.
    EXPECT_EQ(lines[5],
              "x.breakChars=" + std::to_string(DigestContext::arrayHash(box->breakChars)) + " [32,64,45,95]");
    // Cuts off the name and the hash before the first space. What remains is the line table: one
    // line starting at 0 with length 2.
    EXPECT_EQ(lines[4].substr(lines[4].find(' ')), " [0,2]");
}

// The same layout through the canvas base's own bitmap-font metrics: 'a' and 'b' advance 10, '-'
// 4, and a character without glyph the font's missing-character advance of 7; the height is 12.
class BitmapFontCanvas final : public s {
public:
    BitmapFontCanvas() : s(make<NoMidlet>()) {}
    void frameUpdate() override {}
    void drawGame(Ref<Graphics>) override {}
};

// The metric describes the font, not this character: what it stands for depends on the element of
// the font array the glyph is put in.
Ref<j2me::j> glyph(char16_t code, int16_t advance, int16_t metric) {
    Ref<j2me::j> g = make<j2me::j>();
    g->e = static_cast<int16_t>(code);
    g->g = advance;
    g->h = metric;
    return g;
}

TEST(TextBoxFontTest, MeasuresWithTheCanvasBitmapFont) {
    s::clinit();
    Ref<BitmapFontCanvas> canvas = make<BitmapFontCanvas>();
    Arr<Ref<j2me::j>> font = newArray<Ref<j2me::j>>(4);
    // Elements 0..2 also carry the height, the baseline and the missing-character advance.
    font[0] = glyph(u'a', 10, 12);
    // The third argument belongs to the position, so if the glyphs are reordered, 12, 10 and 7
    // must stay at elements 0, 1 and 2.
    font[1] = glyph(u'b', 10, 10);
    font[2] = glyph(u' ', 5, 7);
    font[3] = glyph(u'-', 4, 0);
    // The font has to be in place before the box lays out text, since the box takes its widths
    // from the canvas.
    canvas->a(font);
    Ref<t> box = make<t>(canvas);

    // The space reaches 10 + 10 + 5 = 25 and the next 'a' 35, so the line is cut at the space.
    EXPECT_EQ(box->a(javaText(u"ab ab"), 30), 2);
    EXPECT_EQ(linesOf(*box), (std::vector<std::string>{"ab", "ab"}));
    EXPECT_EQ(box->b(), 12);
    // 10 + 7 + 10 = 27 fits, the second '?' reaches 34.
    EXPECT_EQ(box->a(javaText(u"a?a?a"), 30), 2);
    EXPECT_EQ(linesOf(*box), (std::vector<std::string>{"a?a", "?a"}));
    // 10 + 10 + 4 = 24 fits; the 'a' after the hyphen overflows.
    box->a(javaText(u"ab-ab"), 24);
    EXPECT_EQ(linesOf(*box), (std::vector<std::string>{"ab-", "ab"}));
}

} // namespace
