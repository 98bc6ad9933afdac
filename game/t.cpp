#include "game/t.h"

#include "game/s.h"
#include "runtime/lang/Trace.h"

namespace j2me {

t::t(Ref<s> canvas) : canvas(std::move(canvas)) {
    breakChars = newArray<char16_t>(4);
    breakChars[0] = u' ';
    breakChars[1] = u'@';
    breakChars[2] = u'-';
    breakChars[3] = u'_';
}

t::t(BlankObject) {}

t::~t() = default;

void t::a(Ref<Graphics> g, int32_t x, int32_t y, int32_t height, int32_t anchor) {
    trace("t.a(Ljavax/microedition/lcdui/Graphics;IIII)V");
    (void)x;
    int32_t clipX = g->getClipX();
    int32_t clipY = g->getClipY();
    int32_t clipWidth = g->getClipWidth();
    int32_t clipHeight = g->getClipHeight();
    g->setClip(10, y, width, height);
    int32_t lineX = 10;
    if ((anchor & Graphics::HCENTER) != 0) {
        lineX = iadd(lineX, width / 2);
    } else if ((anchor & Graphics::RIGHT) != 0) {
        lineX = iadd(lineX, width);
    }
    int32_t count = lines->length / 2;
    int32_t bottom = iadd(y, height);
    for (int32_t k = 0; k < count; ++k) {
        int32_t lineY = iadd(iadd(y, imul(k, lineHeight)), scrollOffset);
        if (lineY <= bottom) {
            canvas->a(g, a_LString(k), lineX, lineY, anchor);
        }
    }
    g->setClip(clipX, clipY, clipWidth, clipHeight);
}

int32_t t::a(Ref<String> text, int32_t width) {
    trace("t.a(Ljava/lang/String;I)I");
    this->text = std::move(text);
    this->width = width;
    lineHeight = canvas->a_i();
    // The first pass counts the lines so that the table is made at its final size.
    int32_t count = layoutPass(nullptr);
    lines = newArray<int16_t>(imul(count, 2));
    layoutPass(lines.get());
    return count;
}

int32_t t::a_i() {
    trace("t.a_i()I");
    return lines->length / 2;
}

int32_t t::b() {
    trace("t.b()I");
    return lineHeight;
}

Ref<String> t::a_LString(int32_t line) {
    trace("t.a_LString(I)Ljava/lang/String;");
    int32_t start = lines[imul(line, 2)];
    int32_t length = lines[iadd(imul(line, 2), 1)];
    if (length <= 0) {
        return literal(u"");
    }
    if (text->charAt(start + length - 1) == 13) {
        --length;
    }
    return text->substring(start, start + length);
}

void t::a_v(int32_t delta) {
    trace("t.a_v(I)V");
    scrollOffset = iadd(scrollOffset, delta);
}

void t::a_v() {
    trace("t.a_v()V");
    scrollOffset = 0;
    scrollMark = 0;
}

void t::digest(DigestContext& d) {
    digestFields(*this, d);
}

// Each line starts after any spaces and runs until a line feed, the end of the text, or the
// character whose width no longer fits (unless it is the text's last). An overflowing line is broken after
// the last break character before the overflow when there is one inside the line (a space there is dropped,
// '@', '-' and '_' stay at the line's end); otherwise it is cut just before the overflow.
int32_t t::layoutPass(JArray<int16_t>* table) {
    int32_t length = text->length();
    int32_t count = 0;
    int32_t from = 0;
    while (from < length) {
        while (from < length && text->charAt(from) == u' ') {
            ++from;
        }
        if (from >= length) {
            break;
        }
        int32_t end = length;
        int32_t next = length;
        int32_t sum = 0;
        for (int32_t k = from; k < length; ++k) {
            char16_t c = text->charAt(k);
            if (c == 10) {
                end = k;
                next = k + 1;
                break;
            }
            sum = iadd(sum, canvas->a_i(c));
            // The text's last character stays on its line even when it overflows: a closing
            // question mark or full stop is never left alone on a line of its own.
            if (sum <= width || k == length - 1) {
                continue;
            }
            int32_t breakAt = lastBreakAtOrBefore(k);
            if (breakAt <= from || breakAt >= k) {
                // A character wider than the whole box still takes a line of its own, so the
                // layout always moves on.
                end = k > from ? k : from + 1;
                next = end;
            } else if (text->charAt(breakAt) == u' ') {
                end = breakAt;
                next = breakAt + 1;
            } else {
                end = breakAt + 1;
                next = breakAt + 1;
            }
            break;
        }
        if (table != nullptr) {
            table->at(count * 2) = static_cast<int16_t>(from);
            table->at(count * 2 + 1) = static_cast<int16_t>(end - from);
        }
        ++count;
        from = next;
    }
    return count;
}

int32_t t::lastBreakAtOrBefore(int32_t index) {
    int32_t found = -1;
    for (char16_t c : *breakChars.get()) {
        int32_t at = text->lastIndexOf(c, index);
        if (at > found) {
            found = at;
        }
    }
    return found;
}

} // namespace j2me
