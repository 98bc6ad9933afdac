#pragma once
// A layer record: a level layer's tile renderer with the layer's size and its view size (the
// layer's size, at most the play area) in pixels.

#include "game/Fields.h"
#include "runtime/lang/Digest.h"
#include "runtime/lang/Object.h"

#include <cstdint>

namespace j2me {

class v;

class i final : public Object {
public:
    i(Ref<v> tileRenderer, int32_t layerWidth, int32_t layerHeight, int32_t viewWidth, int32_t viewHeight);
    explicit i(BlankObject);

    virtual void digest(DigestContext& d);

#define VP_I_FIELDS(X)                                                                                       \
    X(Ref<v>, renderer, nullptr)                                                                             \
    X(int32_t, width, 0) /* the layer, in pixels */                                                          \
    X(int32_t, height, 0)                                                                                    \
    X(int32_t, viewWidth, 0)                                                                                 \
    X(int32_t, viewHeight, 0)
    VP_DECLARE_ROOT_FIELDS(VP_I_FIELDS)
};

} // namespace j2me
