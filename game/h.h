#pragma once
// The abstract drawable: anything the game can draw at a point with a sprite transform and measure
// around that point. Sprite images, frame drawables and animated sprites are drawables.
//
// A transform is a sprite transform number 0..7 as the draw-region operation takes it: the
// value-2 bit mirrors horizontally, the value-1 bit flips vertically, the value-4 bit swaps the
// axes after the mirroring and flipping. A box given by its offset from the anchor (x, y) and its
// size keeps its anchor in place under a transform: mirrored, its left edge becomes -x - width.

#include "runtime/lang/Digest.h"
#include "runtime/lang/Object.h"
#include "runtime/lcdui/Graphics.h"

namespace j2me {

class h : public Object {
public:
    // Draws at (x, y) with transform t.
    virtual void a(Ref<Graphics> g, int32_t x, int32_t y, int32_t t) = 0;
    // The left edge relative to the drawing point under transform t.
    virtual int32_t a_i(int32_t t) = 0;
    // The top edge relative to the drawing point under transform t.
    virtual int32_t b_i(int32_t t) = 0;
    // The width under transform t.
    virtual int32_t c_i(int32_t t) = 0;
    // The height under transform t.
    virtual int32_t d_i(int32_t t) = 0;
    virtual void digest(DigestContext&) {}

    // The box (x, y, width, height) relative to the anchor, seen under transform t.
    static int32_t leftUnder(int32_t x, int32_t y, int32_t width, int32_t height, int32_t t);
    static int32_t topUnder(int32_t x, int32_t y, int32_t width, int32_t height, int32_t t);
    static int32_t widthUnder(int32_t width, int32_t height, int32_t t) {
        return (t & 4) != 0 ? height : width;
    }
    static int32_t heightUnder(int32_t width, int32_t height, int32_t t) {
        return (t & 4) != 0 ? width : height;
    }
};

} // namespace j2me
