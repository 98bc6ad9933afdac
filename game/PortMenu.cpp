/*
 * Runs the options menu as two views over one set of statics: page is -1 on the list of pages and
 * an index into pageNames inside a page. open saves the game's state number and switches to
 * menuState; update then turns key presses into cursor moves, page changes or option changes, and
 * paint draws the rows from firstRow on. close commits the options and restores the saved state,
 * so it has to follow an open. The host's texts are converted to UTF-16 just before they are
 * drawn.
 */
#include "game/PortMenu.h"

#include "game/PortConfig.h"
#include "game/n.h"
#include "runtime/bridge/PortOptions.h"
#include "runtime/lang/Trace.h"

#include <string>
#include <string_view>

namespace j2me {

namespace {

// Bits of portKeys(): presses seen since the last tick.
constexpr int32_t keyUp = 1;
constexpr int32_t keyDown = 2;
constexpr int32_t keyLeft = 4;
constexpr int32_t keyRight = 8;
constexpr int32_t keyFire = 16;
constexpr int32_t keyLeftSoft = 32;
constexpr int32_t keyBack = 64;

constexpr int32_t screenHeight = 480;
constexpr int32_t centreBaseline = Graphics::HCENTER | Graphics::BASELINE;
constexpr int32_t leftBottom = Graphics::LEFT | Graphics::BOTTOM;
constexpr int32_t rightBottom = Graphics::RIGHT | Graphics::BOTTOM;

// Length of the UTF-8 sequence that starts with lead, or 0 when no sequence starts with it.
int sequenceLength(uint8_t lead) {
    if (lead < 0x80) {
        return 1;
    }
    // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII; leads
    // above 0xF4 would exceed 0x10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF) {
        return 2;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        return 4;
    }
    return 0;
}

// Decodes one sequence of the given length at text[at]; false when it is cut short or malformed.
bool decodeSequence(std::string_view text, std::size_t at, int length, char32_t& code) {
    // The smallest code point each length may carry, indexed by length; anything below it is an
    // overlong form and is refused.
    static constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (length == 0 || at + static_cast<std::size_t>(length) > text.size()) {
        return false;
    }
    // Strips the length marker from the lead. For the bytes E2 82 AC the mask is 0x3F >> 2 = 0x0F,
    // which leaves 2; the loop then gives 0x82 and finally 0x20AC.
    code = static_cast<uint8_t>(text[at]) & (length == 1 ? 0x7F : 0x3F >> (length - 1));
    for (int i = 1; i < length; ++i) {
        auto next = static_cast<uint8_t>(text[at + static_cast<std::size_t>(i)]);
        if ((next & 0xC0) != 0x80) {
            return false;
        }
        code = (code << 6) | (next & 0x3F);
    }
    bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    return code >= smallest[length] && code <= 0x10FFFF && !surrogate;
}

// The host's texts are UTF-8. A byte that starts no well-formed sequence stands for the
// character of the same value, so nothing of a text is lost.
Ref<String> javaString(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        auto lead = static_cast<uint8_t>(text[at]);
        int length = sequenceLength(lead);
        char32_t code = 0;
        if (!decodeSequence(text, at, length, code)) {
            // Only the lead is consumed, so decoding tries again at the very next byte and a valid
            // sequence after a broken one is still found.
            out.push_back(lead);
            ++at;
            continue;
        }
        if (code >= 0x10000) {
            // Characters above 0xFFFF need a surrogate pair: 0x1F600 leaves 0xF600, which becomes
            // 0xD83D and 0xDE00.
            code -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(code));
        }
        at += static_cast<std::size_t>(length);
    }
    return make<String>(std::move(out));
}

} // namespace

VP_DEFINE_STATICS(PortMenu)

Arr<Ref<String>> PortMenu::initialPageNames() {
    Arr<Ref<String>> names = newArray<Ref<String>>(4);
    names[0] = literal(u"Display");
    names[1] = literal(u"Audio");
    names[2] = literal(u"Keyboard");
    names[3] = literal(u"Gamepad");
    return names;
}

int32_t PortMenu::item(int32_t entry) {
    trace("PortMenu.item(I)I");
    // While enabled, the entry loses bits 13 to 23 and gets bits 11 and 12 set, so 0x01234005
    // becomes 0x01001805. Otherwise only bit 11 is cleared.
    if (enabled) {
        return (entry & static_cast<int32_t>(0xFF001FFF)) | 0x1800;
    }
    return entry & ~0x800;
}

Ref<String> PortMenu::label(int32_t index, Ref<String> text) {
    trace("PortMenu.label(ILjava/lang/String;)Ljava/lang/String;");
    if (index == replacedItem && enabled) {
        return title;
    }
    return text;
}

void PortMenu::open() {
    trace("PortMenu.open()V");
    // Has to be read before menuState replaces it, or close would lead back into the menu.
    savedState = n::portState();
    page = -1;
    cursor = 0;
    pageCursor = 0;
    firstRow = 0;
    n::portState(menuState);
}

void PortMenu::close() {
    trace("PortMenu.close()V");
    portOptions().commit();
    n::portState(savedState);
    // A menu that was never painted has no canvas to ask.
    if (canvas) {
        Ref<s> base = canvas.get();
        base->n();
    }
}

int32_t PortMenu::count() {
    trace("PortMenu.count()I");
    if (page < 0) {
        return pageNames->length;
    }
    return portOptions().itemCount(page);
}

void PortMenu::update() {
    trace("PortMenu.update()V");
    int32_t keys = n::portKeys();
    int32_t rows = count();
    // Key presses are dropped while the host is capturing, so neither the cursor nor the page
    // moves.
    if (portOptions().capturing()) {
        return;
    }
    // Guards the remainders below against a zero divisor; a page without items can still be left
    // with the back key.
    if (rows > 0) {
        if ((keys & keyUp) != 0) {
            // Adding rows - 1 steps up without a negative dividend: from row 0 of 4 it gives 3,
            // the last row.
            cursor = irem(iadd(cursor, rows - 1), rows);
            return;
        }
        if ((keys & keyDown) != 0) {
            cursor = irem(iadd(cursor, 1), rows);
            return;
        }
    }
    if ((keys & keyBack) != 0) {
        if (page < 0) {
            close();
        } else {
            // Returns to the row of the page just left, which was saved on entering it.
            cursor = pageCursor;
            page = -1;
            firstRow = 0;
        }
        return;
    }
    if (page < 0) {
        if ((keys & (keyRight | keyFire | keyLeftSoft)) != 0) {
            pageCursor = cursor;
            page = cursor;
            cursor = 0;
            firstRow = 0;
        }
        return;
    }
    if (rows > 0) {
        if ((keys & keyLeft) != 0) {
            portOptions().change(page, cursor, -1);
        } else if ((keys & keyRight) != 0) {
            portOptions().change(page, cursor, 1);
        } else if ((keys & (keyFire | keyLeftSoft)) != 0) {
            // Fire and the left soft key pass a step of 0, as they name no direction; what that
            // does to the option is up to the options service.
            portOptions().change(page, cursor, 0);
        }
    }
}

void PortMenu::keepCursorVisible(int32_t rows) {
    if (rows <= 0) {
        cursor = 0;
    } else if (cursor < 0) {
        cursor = 0;
    } else if (cursor > rows - 1) {
        cursor = rows - 1;
    }
    if (cursor < firstRow) {
        firstRow = cursor;
    }
    // Scrolls only as far as needed: with cursor 15 and firstRow 0, firstRow becomes 4 and rows 4
    // to 15 show.
    if (cursor >= firstRow + 12) {
        firstRow = cursor - 11;
    }
}

void PortMenu::paint(Ref<n> cv, Ref<Graphics> g) {
    trace("PortMenu.paint(Ln;Ljavax/microedition/lcdui/Graphics;)V");
    // Remembered for close, which has no canvas parameter of its own.
    canvas = cv;
    // The text drawer and the font switch are the canvas base's.
    Ref<s> base = cv;
    int32_t rows = count();
    keepCursorVisible(rows);
    int32_t w = PortConfig::width();

    g->setClip(0, 0, w, screenHeight);
    g->setColor(static_cast<int32_t>(0xFF000000));
    g->fillRect(0, 0, w, screenHeight);

    base->a(n::headingFont.get());
    int32_t headingHeight = base->a_i();
    Ref<String> heading = page < 0 ? Ref<String>(title) : pageNames[page];
    base->a(g, heading, w / 2, headingHeight + 24, centreBaseline);
    g->setColor(static_cast<int32_t>(0xFF801000));
    g->drawLine(w / 6, headingHeight + 34, w - w / 6, headingHeight + 34);

    base->a(n::bodyFont.get());
    int32_t bodyHeight = base->a_i();
    int32_t pitch = bodyHeight + 10;
    int32_t top = headingHeight + bodyHeight + (page < 0 ? 76 : 70);
    for (int32_t r = 0; r < 12 && firstRow + r < rows; ++r) {
        int32_t row = firstRow + r;
        int32_t y = top + r * pitch;
        if (page < 0) {
            Ref<String> name = pageNames[row];
            if (row == cursor) {
                name = concat(concat(literal(u"< "), name), literal(u" >"));
            }
            base->a(n::headingFont.get());
            base->a(g, name, w / 2, y, centreBaseline);
            // The heading font is used for the name alone; the body font has to be back for the
            // dots drawn after the loop.
            base->a(n::bodyFont.get());
        } else {
            if (row == cursor) {
                base->a(n::headingFont.get());
            }
            base->a(g, javaString(portOptions().itemLabel(page, row)), w / 8, y, leftBottom);
            base->a(g, javaString(portOptions().itemValue(page, row)), w - w / 8, y, rightBottom);
            if (row == cursor) {
                base->a(n::bodyFont.get());
            }
        }
    }

    if (firstRow > 0) {
        base->a(g, literal(u"..."), w / 2, headingHeight + 60, centreBaseline);
    }
    if (firstRow + 12 < rows) {
        // One row pitch below the twelfth row of an option page: headingHeight + bodyHeight + 70
        // plus 12 * (bodyHeight + 10).
        base->a(g, literal(u"..."), w / 2, headingHeight + 13 * bodyHeight + 190, centreBaseline);
    }
    // The soft key labels are left out during a capture, when update ignores those keys too.
    if (!portOptions().capturing()) {
        n::portSoftkeys(cv, g);
    }
}

} // namespace j2me
