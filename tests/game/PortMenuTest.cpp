// The PC options menu's logic over a fake host: the menu table entry it rewrites, its label,
// opening and closing around the game's screen state, cursor movement, pages and scrolling.

#include "game/PortMenu.h"
#include "game/PortConfig.h"
#include "game/j.h"
#include "game/n.h"
#include "game/s.h"
#include "runtime/bridge/PortOptions.h"
#include "runtime/lang/String.h"
#include "runtime/lcdui/Graphics.h"
#include "runtime/lcdui/Image.h"
#include "tests/game/NoMidlet.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <tuple>
#include <vector>

using namespace j2me;

namespace {

// The host's four pages with the real row counts; rows are named "P<page>R<row>".
class FakeOptions final : public PortOptions {
public:
    bool capturing() const override { return capture; }
    // An index outside 0..3 gives 0 rows instead of reading past the array; that covers -1, the
    // value PortMenu::page has on the page list. Page 2 with 13 rows is one longer than the twelve
    // visible rows, which the scrolling tests rely on.
    int32_t itemCount(int32_t page) const override {
        static constexpr std::array<int32_t, 4> counts = {8, 2, 13, 10};
        return page >= 0 && page < 4 ? counts[static_cast<std::size_t>(page)] : 0;
    }
    std::string itemLabel(int32_t page, int32_t item) const override {
        return "P" + std::to_string(page) + "R" + std::to_string(item);
    }
    // Every row shows the same text, so a test sets this one string to control each value painted.
    std::string itemValue(int32_t, int32_t) const override { return value; }
    // Only records the call; no value changes. The direction is -1 for left, 1 for right and 0 for
    // fire or the left soft key.
    void change(int32_t page, int32_t item, int32_t dir) override { changes.emplace_back(page, item, dir); }
    void commit() override { ++commits; }

    // Stands for the host waiting for a key of its own. Tests set it once a page is open, because
    // while it is true the menu ignores the very key that would open one.
    bool capture = false;
    std::string value = "VALUE";
    std::vector<std::tuple<int32_t, int32_t, int32_t>> changes;
    int commits = 0;
};

// One bit per key, so that several can be pressed in one tick: left | right | fire is 28. The
// numbers belong to these tests alone; pressKeys turns them into the game's flags.
constexpr int32_t up = 1, down = 2, left = 4, right = 8, fire = 16, leftSoft = 32, back = 64;
// Values of n::screen from which the menu is opened and to which it must return; the menu itself
// runs as screen 60.
constexpr int32_t mainMenu = 5, pauseMenu = 7;

class PortMenuTest : public ::testing::Test {
protected:
    // The menu and the canvas keep their state in statics that outlive a test, so each test
    // initialises them again. `enabled` is set after clinit because some tests switch it off.
    void SetUp() override {
        s::clinit();
        n::clinit();
        PortMenu::clinit();
        PortMenu::enabled = true;
        setPortOptions(&options);
    }
    // The host is a member of the fixture and dies with it, so the registered pointer has to be
    // dropped first.
    void TearDown() override { setPortOptions(nullptr); }

    // One menu tick with these keys pressed since the last one.
    void tick(int32_t keys) {
        pressKeys(keys);
        PortMenu::update();
    }
    static void pressKeys(int32_t keys);

    // The screen must be set before open(), which saves the current one in savedState as the place
    // to return to.
    void openFrom(int32_t state) {
        n::screen = state;
        PortMenu::open();
    }

    FakeOptions options;
};

// Writes every flag, not just those named, so a key from the previous tick never carries over.
// `back` arrives as the right soft key; backPressed stays false throughout.
void PortMenuTest::pressKeys(int32_t keys) {
    n::upPressed = (keys & up) != 0;
    n::downPressed = (keys & down) != 0;
    n::leftPressed = (keys & left) != 0;
    n::rightPressed = (keys & right) != 0;
    n::firePressed = (keys & fire) != 0;
    n::leftSoftPressed = (keys & leftSoft) != 0;
    n::rightSoftPressed = (keys & back) != 0;
    n::backPressed = false;
}

TEST_F(PortMenuTest, ItemTurnsTheEntryIntoAnActionOrSkipsIt) {
    const struct {
        bool enabled;
        uint32_t entry, result;
    } cases[] = {
        // Enabled: kind action and selectable; bits 13..23 cleared, text id and top byte kept.
        {true, 0x0000'2205u, 0x0000'1A05u},
        {true, 0x0012'E63Fu, 0x0000'1E3Fu},
        {true, 0xAB00'0000u, 0xAB00'1800u},
        // Disabled: only the selectable bit goes, so the menu cursor skips the item.
        {false, 0x0012'1A3Fu, 0x0012'123Fu},
        {false, 0x0000'1205u, 0x0000'1205u},
    };
    for (const auto& c : cases) {
        PortMenu::enabled = c.enabled;
        // Worked through for 0x0012E63F: clearing bits 13..23 leaves 0x063F, and setting bits 11
        // and 12 (0x1800) gives 0x1E3F. When disabled, only bit 11 (0x0800) goes, so 0x1A3F
        // becomes 0x123F in the low half, and 0x1205, which lacks that bit, stays as it is.
        // Comparing unsigned keeps the entry with its top bit set readable.
        EXPECT_EQ(static_cast<uint32_t>(PortMenu::item(static_cast<int32_t>(c.entry))), c.result)
            << std::hex << c.entry << " enabled " << c.enabled;
    }
}

TEST_F(PortMenuTest, LabelReplacesOnlyItemNineWhileEnabled) {
    Ref<String> own = literal(u"Options");
    EXPECT_EQ(toUtf8(PortMenu::label(9, own)), "PC options");
    EXPECT_TRUE(PortMenu::label(8, own) == own);
    EXPECT_TRUE(PortMenu::label(10, own) == own);
    PortMenu::enabled = false;
    EXPECT_TRUE(PortMenu::label(9, own) == own);
}

TEST_F(PortMenuTest, OpenShowsThePageListAndRemembersTheScreen) {
    // Leftovers from an earlier visit, all different from what open() must set, so a field it
    // failed to reset would show.
    PortMenu::cursor = 3;
    PortMenu::page = 2;
    PortMenu::firstRow = 4;
    openFrom(pauseMenu);
    EXPECT_EQ(n::screen, 60);
    EXPECT_EQ(PortMenu::savedState, pauseMenu);
    // Page -1 means the page list; count() then gives the number of pages, not of rows.
    EXPECT_EQ(PortMenu::page, -1);
    EXPECT_EQ(PortMenu::cursor, 0);
    EXPECT_EQ(PortMenu::pageCursor, 0);
    EXPECT_EQ(PortMenu::firstRow, 0);
    EXPECT_EQ(PortMenu::count(), 4);
}

TEST_F(PortMenuTest, CursorWrapsAroundAndUpWinsOverDown) {
    openFrom(mainMenu);
    tick(up);
    EXPECT_EQ(PortMenu::cursor, 3);
    tick(down);
    EXPECT_EQ(PortMenu::cursor, 0);
    // From row 0, up wraps to 3 while down would have gone to 1, so the result tells which key
    // won.
    tick(up | down);
    EXPECT_EQ(PortMenu::cursor, 3);
    // A move ends the tick: the fire pressed with it opens nothing.
    tick(down | fire);
    EXPECT_EQ(PortMenu::cursor, 0);
    EXPECT_EQ(PortMenu::page, -1);
}

TEST_F(PortMenuTest, PageIsEnteredByRightFireOrLeftSoftAndLeftBackToItsRow) {
    for (int32_t key : {right, fire, leftSoft}) {
        SCOPED_TRACE(key);
        // The previous round ended on the page list at row 2; opening again puts the cursor back
        // at 0, so two downs reach page 2 every time.
        openFrom(mainMenu);
        tick(down);
        tick(down);
        tick(key);
        EXPECT_EQ(PortMenu::page, 2);
        // pageCursor keeps the list row while `cursor` counts rows inside the page. Back copies
        // the position from there, whatever row the page was left on, here 12.
        EXPECT_EQ(PortMenu::pageCursor, 2);
        EXPECT_EQ(PortMenu::cursor, 0);
        EXPECT_EQ(PortMenu::count(), 13);
        tick(up);
        EXPECT_EQ(PortMenu::cursor, 12);

        tick(back);
        EXPECT_EQ(PortMenu::page, -1);
        EXPECT_EQ(PortMenu::cursor, 2);
        EXPECT_EQ(PortMenu::firstRow, 0);
        EXPECT_EQ(n::screen, 60);
        // Going from a page to the list commits nothing; the commit belongs to leaving the menu.
        EXPECT_EQ(options.commits, 0);
    }
}

TEST_F(PortMenuTest, LeftOnThePageListOpensNothing) {
    openFrom(mainMenu);
    tick(left);
    EXPECT_EQ(PortMenu::page, -1);
    EXPECT_TRUE(options.changes.empty());
}

TEST_F(PortMenuTest, KeysInsideAPageChangeTheHighlightedRow) {
    openFrom(mainMenu);
    tick(down);
    // This fire only opens the page. It isn't passed on to the page's first row, as the list of
    // changes below has no entry for row 0.
    tick(fire); // Audio
    tick(down);
    tick(left);
    tick(right);
    tick(fire);
    tick(leftSoft);
    tick(left | right | fire);
    tick(right | fire);
    using Change = std::tuple<int32_t, int32_t, int32_t>;
    // One change per tick at most, all on page 1, row 1. The last two entries come from combined
    // keys: left | right | fire counts as left, and right | fire as right, so the order is left,
    // right, then fire.
    EXPECT_EQ(options.changes,
              (std::vector<Change>{{1, 1, -1}, {1, 1, 1}, {1, 1, 0}, {1, 1, 0}, {1, 1, -1}, {1, 1, 1}}));
}

TEST_F(PortMenuTest, CaptureSwallowsTheMenuKeys) {
    openFrom(mainMenu);
    tick(fire); // Display
    options.capture = true;
    // Back is among the keys: during a capture even it must not leave the page.
    for (int32_t key : {up, down, left, right, fire, leftSoft, back}) {
        tick(key);
    }
    EXPECT_EQ(PortMenu::cursor, 0);
    EXPECT_EQ(PortMenu::page, 0);
    EXPECT_TRUE(options.changes.empty());
}

TEST_F(PortMenuTest, BackOnThePageListCommitsAndRestoresTheScreen) {
    for (int32_t state : {mainMenu, pauseMenu}) {
        options.commits = 0;
        openFrom(state);
        tick(fire);
        // The first back only goes from the page to the list, so the screen is still 60; the
        // second closes the menu.
        tick(back);
        EXPECT_EQ(n::screen, 60);
        tick(back);
        EXPECT_EQ(options.commits, 1);
        EXPECT_EQ(n::screen, state);
    }
}

TEST_F(PortMenuTest, EmptyPagesOfAHostWithoutOptionsStillLeave) {
    // Replaces the fake host registered by SetUp. With no host a page can still be entered but has
    // 0 rows, so the cursor must stay at 0 when there is nothing to wrap around.
    setPortOptions(nullptr);
    openFrom(mainMenu);
    tick(fire);
    EXPECT_EQ(PortMenu::page, 0);
    EXPECT_EQ(PortMenu::count(), 0);
    tick(down);
    tick(fire);
    EXPECT_EQ(PortMenu::cursor, 0);
    tick(back);
    tick(back);
    EXPECT_EQ(n::screen, mainMenu);
}

TEST_F(PortMenuTest, ScrollingKeepsTheCursorInsideTwelveVisibleRows) {
    const struct {
        int32_t rows, cursor, firstRow;
        int32_t wantCursor, wantFirstRow;
    } cases[] = {
        {13, 12, 0, 12, 1}, // the last of 13 rows: rows 1..12 visible
        {13, 11, 0, 11, 0}, // still inside the first twelve
        {13, 0, 1, 0, 0},   // wrapped to the top
        {13, 5, 1, 5, 1},   // inside the window: no scroll
        {8, 9, 0, 7, 0},    // past the end: clamped
        {8, -2, 0, 0, 0},   // before the start: clamped
        {0, 3, 2, 0, 0},    // no rows
    };
    for (const auto& c : cases) {
        PortMenu::cursor = c.cursor;
        PortMenu::firstRow = c.firstRow;
        // Works on the static cursor and firstRow in place. The window covers firstRow to firstRow
        // + 11, so with cursor 12 and firstRow 0 it has to move down by one, to 1.
        PortMenu::keepCursorVisible(c.rows);
        EXPECT_EQ(PortMenu::cursor, c.wantCursor) << c.rows << " " << c.cursor;
        EXPECT_EQ(PortMenu::firstRow, c.wantFirstRow) << c.rows << " " << c.cursor;
    }
}

// Paints of the menu on a canvas that records its texts instead of drawing glyphs. The heading
// font is 30 pixels high and the body font 20, so rows are 30 apart.
using gametest::NoMidlet;

struct DrawnText {
    std::string text;
    int32_t x, y, anchor;
    bool heading;
    // Compares every field, so a text in the wrong place, anchor or font fails just as a wrong
    // text does.
    bool operator==(const DrawnText&) const = default;
};

// Lets a failed comparison print the drawn texts in readable form.
std::ostream& operator<<(std::ostream& out, const DrawnText& d) {
    return out << '"' << d.text << "\" " << d.x << ',' << d.y << " anchor " << d.anchor
               << (d.heading ? " heading" : " body");
}

class RecordingCanvas final : public n {
public:
    RecordingCanvas() : n(make<NoMidlet>()) {}

    void a(Ref<Graphics>, Ref<String> text, int32_t x, int32_t y, int32_t anchor) override {
        // Stores the font selected at this moment, since the drawing call itself doesn't carry
        // one.
        drawn.push_back({toUtf8(text), x, y, anchor, heading});
    }
    // Anything but the heading table counts as the body font. This works because SetUp builds a
    // separate table for each font.
    void a(Arr<Ref<j2me::j>> glyphs) override { heading = glyphs == n::headingFont.get(); }
    // The height follows the font selected last, so the expected positions depend on which font is
    // selected when the menu asks.
    int32_t a_i() override { return heading ? 30 : 20; }

    std::vector<DrawnText> drawn;
    bool heading = false;
};

constexpr int32_t centre = Graphics::HCENTER | Graphics::BASELINE;
constexpr int32_t leftBottom = Graphics::LEFT | Graphics::BOTTOM;
constexpr int32_t rightBottom = Graphics::RIGHT | Graphics::BOTTOM;

// Four blank glyphs: enough for the canvas base to take the table as an unpacked font when the
// soft-key bar selects it directly.
Arr<Ref<j2me::j>> glyphTable() {
    Arr<Ref<j2me::j>> glyphs = newArray<Ref<j2me::j>>(4);
    for (Ref<j2me::j>& glyph : *glyphs.get()) {
        glyph = make<j2me::j>();
    }
    return glyphs;
}

class PortMenuPaintTest : public PortMenuTest {
protected:
    void SetUp() override {
        // The base set-up comes first because it runs the static initialisers; fonts and layout
        // are put in place on top of them.
        PortMenuTest::SetUp();
        n::headingFont = glyphTable();
        n::bodyFont = glyphTable();
        useWidth(800);
        canvas = make<RecordingCanvas>();
        // As wide as the widest layout tested, so one image serves both 800 and 1120.
        screen = Image::createImage(1120, 480);
    }

    void useWidth(int32_t width) {
        PortConfig::portWidth = width;
        n::layout(width, 480);
    }

    std::vector<DrawnText> paint() {
        canvas->drawn.clear();
        PortMenu::paint(canvas, screen->getGraphics());
        return canvas->drawn;
    }

    // The soft-key bar's white top edge, one pixel left of its right end.
    uint32_t softKeyEdge(int32_t width) {
        // The row stride is the image's 1120, not the layout width. For width 800 the index is 462
        // * 1120 + 798 = 518238.
        return screen->pixels[static_cast<std::size_t>(462 * 1120 + width - 2)];
    }

    Ref<RecordingCanvas> canvas;
    Ref<Image> screen;
};

TEST_F(PortMenuPaintTest, PageListShowsEveryPageWithTheCursorMarked) {
    openFrom(mainMenu);
    tick(down);
    // Heading at F + 24; rows from F + N + 76 every N + 10, in the heading font.
    std::vector<DrawnText> expected = {
        {"PC options", 400, 54, centre, true}, {"Display", 400, 126, centre, true},
        {"< Audio >", 400, 156, centre, true}, {"Keyboard", 400, 186, centre, true},
        {"Gamepad", 400, 216, centre, true},
    };
    EXPECT_EQ(paint(), expected);
    // Painting is what makes the menu remember the canvas; closing later uses it to ask for a
    // repaint.
    EXPECT_TRUE(PortMenu::canvas == canvas);
    EXPECT_EQ(softKeyEdge(800), 0xFFFFFFFFu);
}

TEST_F(PortMenuPaintTest, PageRowsShowLabelsAndValuesAcrossTheWidth) {
    useWidth(1120);
    openFrom(mainMenu);
    tick(down);
    tick(fire); // Audio: two rows
    tick(down);
    // Rows from F + N + 70; the highlighted row in the heading font.
    std::vector<DrawnText> expected = {
        {"Audio", 560, 54, centre, true},        {"P1R0", 140, 120, leftBottom, false},
        {"VALUE", 980, 120, rightBottom, false}, {"P1R1", 140, 150, leftBottom, true},
        {"VALUE", 980, 150, rightBottom, true},
    };
    EXPECT_EQ(paint(), expected);
    // The last row was drawn in the heading font, so paint has to select the body font again
    // before it returns.
    EXPECT_FALSE(canvas->heading);
    EXPECT_EQ(softKeyEdge(1120), 0xFFFFFFFFu);
}

TEST_F(PortMenuPaintTest, ThirteenRowsScrollWithMarkers) {
    openFrom(mainMenu);
    tick(down);
    tick(down);
    tick(fire); // Keyboard: 13 rows

    // Keeps row labels, recognised by their anchor, and scroll markers with their height, in
    // drawing order; the heading and the values are dropped.
    auto rowsAndMarkers = [](const std::vector<DrawnText>& drawn) {
        std::vector<std::string> texts;
        for (const DrawnText& d : drawn) {
            if (d.text == "...") {
                texts.push_back("... at " + std::to_string(d.y));
            } else if (d.anchor == leftBottom) {
                texts.push_back(d.text);
            }
        }
        return texts;
    };
    std::vector<std::string> top = {"P2R0", "P2R1", "P2R2", "P2R3", "P2R4",  "P2R5",
                                    "P2R6", "P2R7", "P2R8", "P2R9", "P2R10", "P2R11"};
    // Comes to 480. At the top of the list only this lower marker appears, as there is nothing
    // above to scroll to.
    top.push_back("... at " + std::to_string(30 + 13 * 20 + 190));
    EXPECT_EQ(rowsAndMarkers(paint()), top);
    EXPECT_EQ(PortMenu::firstRow, 0);

    tick(up); // wraps to row 12
    std::vector<std::string> bottom = {"P2R1", "P2R2", "P2R3", "P2R4",  "P2R5",  "P2R6",
                                       "P2R7", "P2R8", "P2R9", "P2R10", "P2R11", "P2R12"};
    // One row step of 30 above the first row at 120. With row 12 in view no lower marker is drawn.
    bottom.push_back("... at 90");
    // The top marker is drawn after the rows.
    std::vector<std::string> got = rowsAndMarkers(paint());
    EXPECT_EQ(PortMenu::firstRow, 1);
    EXPECT_EQ(got, bottom);
}

TEST_F(PortMenuPaintTest, WaitingCaptureHidesTheSoftKeys) {
    openFrom(mainMenu);
    tick(fire);
    options.capture = true;
    paint();
    EXPECT_NE(softKeyEdge(800), 0xFFFFFFFFu);
}

TEST_F(PortMenuPaintTest, CloseAsksTheRememberedCanvasForAFullRepaint) {
    openFrom(pauseMenu);
    // Without a paint the menu would have no canvas to ask on closing. The flag is cleared
    // afterwards so that only the close can have set it.
    paint();
    canvas->q_z = false;
    tick(back);
    EXPECT_EQ(n::screen, pauseMenu);
    EXPECT_TRUE(canvas->q_z);
}

TEST_F(PortMenuPaintTest, HostTextsAreReadAsUtf8KeepingStrayBytes) {
    const struct {
        const char* what;
        std::string utf8;
        std::u16string shown;
    } cases[] = {
        {"ascii", "SPACE", u"SPACE"},
        {"two and three bytes", "\xC3\x9C \xE2\x82\xAC", u"\u00DC \u20AC"},
        {"four bytes become a surrogate pair", "\xF0\x9F\x98\x80", u"\U0001F600"},
        {"a stray continuation byte stands for itself",
         "a\x80"
         "b",
         u"a\u0080b"},
        {"a cut sequence keeps its bytes", "x\xE2\x82", u"x\u00E2\u0082"},
        {"an overlong form is not decoded", "\xC0\xAF", u"\u00C0\u00AF"},
        {"an encoded surrogate is not decoded", "\xED\xA0\x80", u"\u00ED\u00A0\u0080"},
    };
    openFrom(mainMenu);
    tick(down);
    tick(fire); // Audio
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        options.value = c.utf8;
        std::vector<DrawnText> drawn = paint();
        ASSERT_GE(drawn.size(), 3u);
        // Index 2 is the first row's value, after the heading and that row's label. Both sides are
        // compared as UTF-8, so a stray byte 0x80, shown as U+0080, is expected here as the two
        // bytes C2 80.
        EXPECT_EQ(drawn[2].text, toUtf8(c.shown));
    }
}

} // namespace
