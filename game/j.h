#pragma once
// A sprite image: a region of a sheet image with its offset from the anchor. The ten 16-bit values
// of an image set's frame fill the fields in the order a_s, b, c, d, i, j, e, f, g, h: anchor x and
// y offsets (the region's top-left corner relative to the anchor), source x and y in the sheet,
// width and height, and four further values (zero for sprites; a bitmap font keeps its char code,
// advance and font metrics there).
//
// The class has no constructor of its own: a user-declared constructor would forbid the field
// named `j`. Create it with make<j>() and set `a_LImage`.

#include "game/Fields.h"
#include "game/h.h"

namespace j2me {

class j final : public ::j2me::h {
public:
    // Draws the region at (x + left offset, y + top offset) with transform t, the region first
    // cut to the Graphics clip so that only its visible part is drawn.
    void a(Ref<Graphics> graphics, int32_t x, int32_t y, int32_t t) override;
    int32_t a_i(int32_t t) override;
    int32_t b_i(int32_t t) override;
    int32_t c_i(int32_t t) override;
    int32_t d_i(int32_t t) override;
    void digest(DigestContext& context) override;

    // Takes the ten values of a frame, in frame-table order.
    void a(Arr<int16_t> values);

#define VP_J_FIELDS(X)                                                                                       \
    X(Ref<Image>, a_LImage, nullptr)                                                                         \
    X(int16_t, a_s, 0) /* anchor x offset */                                                                 \
    X(int16_t, b, 0)   /* anchor y offset */                                                                 \
    X(int16_t, c, 0)   /* source x */                                                                        \
    X(int16_t, d, 0)   /* source y */                                                                        \
    X(int16_t, i, 0)   /* width */                                                                           \
    X(int16_t, j, 0)   /* height */                                                                          \
    X(int16_t, e, 0)                                                                                         \
    X(int16_t, f, 0)                                                                                         \
    X(int16_t, g, 0)                                                                                         \
    X(int16_t, h, 0)
    VP_DECLARE_ROOT_FIELDS(VP_J_FIELDS)
};

} // namespace j2me
