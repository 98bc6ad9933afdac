/*
 * Draws one frame of a bank and answers size queries for it. The constructor asks the bank for the
 * frame's box once, at transform 0; the queries turn that stored box by t, while drawing goes back
 * to the bank.
 */
#include "game/p.h"

#include "game/g.h"
#include "runtime/lang/Trace.h"

namespace j2me {

p::p(Ref<::j2me::g> frameBank, int32_t frameNumber) : bank(std::move(frameBank)), frame(frameNumber) {
    int32_t box[4];
    bank->frameBounds(frame, 0, box);
    boxX = box[0];
    boxY = box[1];
    boxWidth = box[2];
    boxHeight = box[3];
}

// Leaves the bank null, so drawing needs it filled in first.
p::p(BlankObject) {}

void p::a(Ref<Graphics> graphics, int32_t x, int32_t y, int32_t t) {
    trace("p.a(Ljavax/microedition/lcdui/Graphics;III)V");
    bank->a(graphics, frame, x, y, t);
}

int32_t p::a_i(int32_t t) {
    trace("p.a_i(I)I");
    return leftUnder(boxX, boxY, boxWidth, boxHeight, t);
}

int32_t p::b_i(int32_t t) {
    trace("p.b_i(I)I");
    return topUnder(boxX, boxY, boxWidth, boxHeight, t);
}

int32_t p::c_i(int32_t t) {
    trace("p.c_i(I)I");
    return widthUnder(boxWidth, boxHeight, t);
}

int32_t p::d_i(int32_t t) {
    trace("p.d_i(I)I");
    return heightUnder(boxWidth, boxHeight, t);
}

void p::digest(DigestContext& context) {
    digestFields(*this, context);
}

} // namespace j2me
