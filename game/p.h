#pragma once
// One frame of an animation bank as a drawable of its own, with the frame's bounding box (the
// union of its parts' boxes, relative to the anchor, untransformed).

#include "game/Fields.h"
#include "game/h.h"

namespace j2me {

class g;

class p final : public ::j2me::h {
public:
    p(Ref<::j2me::g> frameBank, int32_t frameNumber);
    explicit p(BlankObject);

    void a(Ref<Graphics> graphics, int32_t x, int32_t y, int32_t t) override;
    int32_t a_i(int32_t t) override;
    int32_t b_i(int32_t t) override;
    int32_t c_i(int32_t t) override;
    int32_t d_i(int32_t t) override;
    void digest(DigestContext& context) override;

#define VP_P_FIELDS(X)                                                                                       \
    X(Ref<::j2me::g>, bank, nullptr)                                                                         \
    X(int32_t, frame, 0)                                                                                     \
    X(int32_t, boxX, 0)                                                                                      \
    X(int32_t, boxY, 0)                                                                                      \
    X(int32_t, boxWidth, 0)                                                                                  \
    X(int32_t, boxHeight, 0)
    VP_DECLARE_ROOT_FIELDS(VP_P_FIELDS)
};

} // namespace j2me
