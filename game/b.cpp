/*
 * Tests rectangles and points for contact with plain comparisons, keeping no state between calls.
 */
#include "game/b.h"

#include "runtime/lang/Trace.h"

#include <algorithm>
#include <cstdlib>

namespace j2me {

bool b::a(int32_t px, int32_t py, int32_t x, int32_t y, int32_t w, int32_t h) {
    trace("b.a(IIIIII)Z");
    return x <= px && px <= x + w && y <= py && py <= y + h;
}

bool b::a_z(int32_t x1, int32_t y1, int32_t w1, int32_t h1, int32_t x2, int32_t y2, int32_t w2, int32_t h2) {
    trace("b.a_z(IIIIIIII)Z");
    return x1 + w1 >= x2 && x1 <= x2 + w2 && y1 <= y2 + h2 && y1 + h1 >= y2;
}

int32_t b::a_i(int32_t x1, int32_t y1, int32_t w1, int32_t h1, int32_t x2, int32_t y2, int32_t w2,
               int32_t h2) {
    trace("b.a_i(IIIIIIII)I");
    // The overlap starts at the larger left and top edge and ends at the smaller right and bottom
    // edge. For (0, 0, 10, 10) and (6, 4, 10, 10) its middle is (8, 7), packed as 8 * 65536 + 7.
    int32_t left = std::max(x1, x2);
    int32_t top = std::max(y1, y2);
    int32_t middleX = left + std::abs(left - std::min(x1 + w1, x2 + w2)) / 2;
    int32_t middleY = top + std::abs(top - std::min(y1 + h1, y2 + h2)) / 2;
    return ishl(middleX & 0xFFFF, 16) | middleY;
}

} // namespace j2me
