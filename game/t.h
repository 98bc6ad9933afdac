#pragma once
// The text box: a game text laid out into lines that fit a width in the canvas's current font,
// drawn into a clipped box with a vertical scroll offset (help, about, questions, the level
// intro and the play screen's dialog).

#include "game/Fields.h"
#include "runtime/lang/Digest.h"
#include "runtime/lang/Object.h"
#include "runtime/lang/String.h"
#include "runtime/lcdui/Graphics.h"

#include <cstdint>

namespace j2me {

class s;

class t : public Object {
public:
    explicit t(Ref<s> canvas);
    explicit t(BlankObject);
    ~t() override;

    // The class has no static fields: both contribute nothing.

    // Draws the lines into (10, y, width, height); x is not used.
    virtual void a(Ref<Graphics> g, int32_t x, int32_t y, int32_t height, int32_t anchor);
    // Lays text out for a width; returns the number of lines.
    virtual int32_t a(Ref<String> text, int32_t width);
    // Number of lines.
    virtual int32_t a_i();
    // Line height: the font height when the text was laid out.
    virtual int32_t b();
    // Text of one line, without a trailing carriage return.
    virtual Ref<String> a_LString(int32_t line);
    // Moves the text by delta pixels (negative moves it up).
    virtual void a_v(int32_t delta);
    // Scroll offset and scrollMark back to 0.
    virtual void a_v();
    virtual void digest(DigestContext& d);

#define VP_T_FIELDS(X)                                                                                       \
    /* Instance fields, in digest order. */                                                                  \
    X(Ref<s>, canvas, nullptr)                                                                               \
    X(int32_t, mark, 0)                                                                                      \
    X(int32_t, scrollMark, 0)                                                                                \
    X(Ref<String>, text, nullptr)                                                                            \
    /* Two entries per line: start index, length. */                                                         \
    X(Arr<int16_t>, lines, nullptr)                                                                          \
    /* Characters after which a line may break: space, '@', '-', '_'. */                                     \
    X(Arr<char16_t>, breakChars, nullptr)                                                                    \
    X(int32_t, width, 0)                                                                                     \
    X(int32_t, lineHeight, 0)                                                                                \
    X(int32_t, scrollOffset, 0)
    VP_DECLARE_ROOT_FIELDS(VP_T_FIELDS)

private:
    // One layout pass: counts the lines, and writes them into table when it is not null.
    int32_t layoutPass(JArray<int16_t>* table);
    // Index of the last break character at or before index (-1 when none).
    int32_t lastBreakAtOrBefore(int32_t index);
};

} // namespace j2me
