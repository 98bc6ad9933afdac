/*
 * Builds a sprite set from an image set and a bank; the constructors taking ids load the images
 * through r, then delegate to the one taking a loaded image set.
 */
#include "game/d.h"

#include "game/g.h"
#include "game/j.h"
#include "game/r.h"

namespace j2me {

d::d(int32_t imageSetId, int32_t bankId) : d(r::a_ALj(imageSetId), bankId) {}

d::d(int32_t imageSetId, int32_t paletteId, int32_t bankId) : d(imageSetId, r::a_Ab(paletteId), bankId) {}

d::d(int32_t imageSetId, Arr<int8_t> palette, int32_t bankId)
    : d(r::a_ALj(imageSetId, std::move(palette)), bankId) {}

d::d(Arr<Ref<j>> imageSet, int32_t bankId) : images(std::move(imageSet)), bank(r::a_Lg(bankId)) {
    // The parameter has been moved from, so the member is passed.
    bank->a_v(images);
}

d::d(BlankObject) {}

void d::digest(DigestContext& context) {
    digestFields(*this, context);
}

} // namespace j2me
