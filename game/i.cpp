/*
 * Stores a tile renderer beside four pixel sizes exactly as passed, without clamping the view to
 * the layer here.
 */
#include "game/i.h"

#include "game/v.h"

namespace j2me {

i::i(Ref<v> tileRenderer, int32_t layerWidth, int32_t layerHeight, int32_t viewW, int32_t viewH)
    : renderer(std::move(tileRenderer)), width(layerWidth), height(layerHeight), viewWidth(viewW),
      viewHeight(viewH) {}

i::i(BlankObject) {}

void i::digest(DigestContext& d) {
    digestFields(*this, d);
}

} // namespace j2me
