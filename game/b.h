#pragma once
// Rectangle tests on plain ints: rectangles are (x, y, width, height), and edges that only touch
// count as overlapping, as do points on an edge.

#include "runtime/lang/Digest.h"
#include "runtime/lang/Object.h"

#include <cstdint>

namespace j2me {

class b : public Object {
public:
    // Whether the point (px, py) lies in the rectangle (x, y, w, h), edges included.
    static bool a(int32_t px, int32_t py, int32_t x, int32_t y, int32_t w, int32_t h);
    // Whether two rectangles overlap, edges touching included.
    static bool a_z(int32_t x1, int32_t y1, int32_t w1, int32_t h1, int32_t x2, int32_t y2, int32_t w2,
                    int32_t h2);
    // The middle of the overlap of two rectangles: x in the high 16 bits, y in the low 16.
    static int32_t a_i(int32_t x1, int32_t y1, int32_t w1, int32_t h1, int32_t x2, int32_t y2, int32_t w2,
                       int32_t h2);

    virtual void digest(DigestContext&) {}
};

} // namespace j2me
