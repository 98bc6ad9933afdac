#pragma once
// Mesh overlays: triangle strips attached to the frames of an animation bank, for weapon trails
// and glows. The strips are drawn into the bank's frames with marker images: a part showing the
// start image and a part showing the end image bracket the points of a mesh, and a part showing
// the strip marker ends a strip. A point packs x into bits 15..29 and y into bits 0..14 (signed
// 15-bit values each); bit 30 marks the last point of a strip.
//
// The field `b` shares its Java name with a method, so it is `b_` in C++; its digest line keeps
// the Java name.

#include "game/Fields.h"
#include "game/format/Markers.h"
#include "runtime/lang/Digest.h"
#include "runtime/lang/Object.h"
#include "runtime/lcdui/Graphics.h"

#include <cstdint>

namespace j2me {

class g;
class s;

class m : public Object {
public:
    // The meshes of every frame of `bank` that brackets points with the `start` and `end` images;
    // parts showing `stripMarker` end a strip.
    static Ref<m> a(Ref<::j2me::g> bank, int32_t start, int32_t end, int32_t stripMarker);
    // Draws the mesh of `frame` at (x, y) under transform t in the ARGB `colour` through the
    // canvas base's triangle helper; nothing when the frame has none.
    void a(Ref<Graphics> graphics, Ref<::j2me::s> canvas, int32_t frame, int32_t x, int32_t y, int32_t t,
           int32_t colour);
    // A copy of `meshes` with one more empty slot at the end.
    static Arr<Arr<int32_t>> a(Arr<Arr<int32_t>> meshes);
    // The x of packed point p under transform t, and its y.
    static int32_t a(int32_t point, int32_t t);
    static int32_t b(int32_t point, int32_t t);

    virtual void digest(DigestContext& context);

    // The marker images of the sprite sets that carry meshes.
    struct Markers {
        int32_t start;
        int32_t end;
        int32_t strip;
    };
    static constexpr Markers playerMarkers{format::markers::player.start, format::markers::player.end,
                                           format::markers::player.stripEnd};
    static constexpr Markers levelSetMarkers{format::markers::levelObjects.start,
                                             format::markers::levelObjects.end,
                                             format::markers::levelObjects.stripEnd};
    // The markers of enemy kind `kind`; all -1 for a kind without meshes.
    static Markers markersOfKind(int32_t kind);

#define VP_M_FIELDS(X)                                                                                       \
    X(Arr<char16_t>, a_Ac, nullptr)                                                                          \
    X(Arr<Arr<int32_t>>, a_AAi, nullptr)                                                                     \
    X(int16_t, a_s, 0)                                                                                       \
    X(int16_t, b_, 0)
    VP_DECLARE_ROOT_FIELDS(VP_M_FIELDS)
};

} // namespace j2me
