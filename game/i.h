#pragma once
// A layer record: a level layer's tile renderer with the layer's size and its view size (the
// layer's size, at most the play area) in pixels.

#include "runtime/lang/Digest.h"
#include "runtime/lang/Object.h"

#include <cstdint>

namespace j2me {

class v;

class i final : public Object {
public:
    i(Ref<v> tileRenderer, int32_t layerWidth, int32_t layerHeight, int32_t viewWidth, int32_t viewHeight);

    virtual void digest(DigestContext& d);

    Ref<v> renderer;
    int32_t width = 0; // the layer, in pixels
    int32_t height = 0;
    int32_t viewWidth = 0;
    int32_t viewHeight = 0;
};

} // namespace j2me
