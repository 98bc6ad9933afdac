#pragma once
// The collision grid of the loaded level: one byte of flags per cell of the collision layer. Flag 1
// is solid; the other flags mark ledges, ceilings, zones and the like for the actors' movement.
// Everything here is static: there is one grid, rebuilt for every level.

#include "runtime/lang/Digest.h"
#include "runtime/lang/Object.h"

#include <cstdint>

namespace j2me {

class q final : public Object {
public:
    // The index of the cell holding pixel (x, y), 0 when it lies outside the grid; the cell's
    // top-left pixel corner goes to `cornerX` and `cornerY`.
    static int32_t a(int32_t x, int32_t y);
    // ORs `flags` into the cell at (column, row); cells outside the grid are left alone.
    static void a(int32_t column, int32_t row, int32_t flags);
    // Moves a probe segment of `length` pixels (along x when `horizontal`, else along y) from (x, y)
    // by (dx, dy), testing the cells under it for `mask` at the start, the end and the halving points
    // in between; the top y (horizontal probe) or left x (vertical probe) of the first cell hit, or
    // -1 when none is hit or the probe runs past the grid.
    static int32_t a(int32_t x, int32_t y, int32_t dx, int32_t dy, int32_t mask, bool horizontal,
                     int32_t length);

    // A new, empty grid of columns x rows cells of the given size (the collision layer's).
    static void reset(int32_t columns, int32_t rows, int32_t cellWidth, int32_t cellHeight);
    // Drops the grid (no level is loaded).
    static void clear();
    // The flags of the cell at (column, row), 0 outside the grid.
    static int32_t flagsAt(int32_t column, int32_t row);
    // Sets the cell at (column, row) to exactly `flags`; cells outside the grid are left alone.
    static void setCell(int32_t column, int32_t row, int32_t flags);

    static void digestStatics(DigestContext& d);
    static void digestStaticObjects(DigestContext&) {}

    static inline Static<Arr<int8_t>> cells; // width x height flags, in rows
    static inline int32_t width;             // in cells
    static inline int32_t height;
    static inline int32_t cellWidth; // in pixels
    static inline int32_t cellHeight;
    static inline int32_t reciprocalX; // 65536 / cell width + 1: x * reciprocalX >> 16 is the column
    static inline int32_t reciprocalY;
    static inline int32_t minX; // the grid's bounds in pixels
    static inline int32_t maxX;
    static inline int32_t minY;
    static inline int32_t maxY;
    static inline int32_t cornerX; // the top-left corner of the cell the last lookup found
    static inline int32_t cornerY;
};

} // namespace j2me
