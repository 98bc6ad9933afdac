#include "game/h.h"

namespace j2me {

// Mirroring and flipping act on the box as it stands; swapping the axes comes after them.
int32_t h::leftUnder(int32_t x, int32_t y, int32_t width, int32_t height, int32_t t) {
    if ((t & 4) != 0) {
        return (t & 1) != 0 ? -y - height : y;
    }
    return (t & 2) != 0 ? -x - width : x;
}

int32_t h::topUnder(int32_t x, int32_t y, int32_t width, int32_t height, int32_t t) {
    if ((t & 4) != 0) {
        return (t & 2) != 0 ? -x - width : x;
    }
    return (t & 1) != 0 ? -y - height : y;
}

} // namespace j2me
