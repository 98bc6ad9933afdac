#pragma once
// A sprite set: an image set and an animation bank whose parts index it.

#include "game/Fields.h"
#include "runtime/lang/Digest.h"
#include "runtime/lang/Object.h"

namespace j2me {

class g;
class j;

class d final : public Object {
public:
    // The image set of resource `imageSetId` and the bank of resource `bankId`.
    d(int32_t imageSetId, int32_t bankId);
    // The same with the image set's sheet drawn with the palette chunk of resource `paletteId`.
    d(int32_t imageSetId, int32_t paletteId, int32_t bankId);
    // The same with a palette chunk given as bytes (null: the sheet's own palette).
    d(int32_t imageSetId, Arr<int8_t> palette, int32_t bankId);
    // An image set already loaded, with the bank of resource `bankId`.
    d(Arr<Ref<j>> imageSet, int32_t bankId);
    explicit d(BlankObject);

    virtual void digest(DigestContext& context);

#define VP_D_FIELDS(X)                                                                                       \
    X(Arr<Ref<j>>, images, nullptr)                                                                          \
    X(Ref<g>, bank, nullptr)
    VP_DECLARE_ROOT_FIELDS(VP_D_FIELDS)
};

} // namespace j2me
