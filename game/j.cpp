#include "game/j.h"

#include "runtime/lang/Trace.h"
#include "runtime/lcdui/Recording.h"

namespace j2me {

namespace {

// How many pixels of each side of a rectangle fall outside the clip.
struct SideCuts {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

SideCuts cutsAgainstClip(Graphics& graphics, int32_t x, int32_t y, int32_t width, int32_t height) {
    int32_t clipLeft = graphics.getClipX();
    int32_t clipTop = graphics.getClipY();
    int32_t clipRight = clipLeft + graphics.getClipWidth();
    int32_t clipBottom = clipTop + graphics.getClipHeight();
    SideCuts cuts;
    cuts.left = x < clipLeft ? clipLeft - x : 0;
    cuts.top = y < clipTop ? clipTop - y : 0;
    cuts.right = x + width > clipRight ? x + width - clipRight : 0;
    cuts.bottom = y + height > clipBottom ? y + height - clipBottom : 0;
    return cuts;
}

// The cuts of the drawn rectangle as cuts of the source region: the axes swap back first, then a
// mirrored or flipped draw takes its cut from the opposite side of the source.
SideCuts sourceCuts(const SideCuts& drawn, int32_t t) {
    SideCuts turned = drawn;
    if ((t & 4) != 0) {
        turned = {drawn.top, drawn.left, drawn.bottom, drawn.right};
    }
    SideCuts source = turned;
    if ((t & 2) != 0) {
        source.left = turned.right;
        source.right = turned.left;
    }
    if ((t & 1) != 0) {
        source.top = turned.bottom;
        source.bottom = turned.top;
    }
    return source;
}

} // namespace

void j::a(Arr<int16_t> values) {
    trace("j.a([S)V");
    a_s = values[0];
    b = values[1];
    c = values[2];
    d = values[3];
    i = values[4];
    j = values[5];
    e = values[6];
    f = values[7];
    g = values[8];
    h = values[9];
}

void j::a(Ref<Graphics> graphics, int32_t x, int32_t y, int32_t t) {
    trace("j.a(Ljavax/microedition/lcdui/Graphics;III)V");
    int32_t left = x + leftUnder(a_s, b, i, this->j, t);
    int32_t top = y + topUnder(a_s, b, i, this->j, t);
    int32_t width = widthUnder(i, this->j, t);
    int32_t height = heightUnder(i, this->j, t);
    // A recorded paint keeps the whole region: the clip still holds this picture to the visible
    // part, and an in-between picture that moves the region finds the rest of it at the clip's
    // edge instead of older pixels.
    if (recordsDrawing(*graphics)) {
        graphics->drawRegion(a_LImage, c, d, i, this->j, t, left, top, Graphics::TOP | Graphics::LEFT);
        return;
    }
    SideCuts drawn = cutsAgainstClip(*graphics, left, top, width, height);
    if (drawn.left + drawn.right >= width || drawn.top + drawn.bottom >= height) {
        return;
    }
    SideCuts source = sourceCuts(drawn, t);
    graphics->drawRegion(a_LImage, c + source.left, d + source.top, i - source.left - source.right,
                         this->j - source.top - source.bottom, t, left + drawn.left, top + drawn.top,
                         Graphics::TOP | Graphics::LEFT);
}

int32_t j::a_i(int32_t t) {
    trace("j.a_i(I)I");
    return leftUnder(a_s, b, i, j, t);
}

int32_t j::b_i(int32_t t) {
    trace("j.b_i(I)I");
    return topUnder(a_s, b, i, j, t);
}

int32_t j::c_i(int32_t t) {
    trace("j.c_i(I)I");
    return widthUnder(i, j, t);
}

int32_t j::d_i(int32_t t) {
    trace("j.d_i(I)I");
    return heightUnder(i, j, t);
}

void j::digest(DigestContext& context) {
    digestFields(*this, context);
}

} // namespace j2me
