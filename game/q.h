#pragma once
// The collision grid of the loaded level: one byte of flags per cell of the collision layer. Flag 1
// is solid; the other flags mark ledges, ceilings, zones and the like for the actors' movement.
// Everything here is static: there is one grid, rebuilt for every level.

#include "game/Fields.h"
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

#define VP_Q_STATICS(X)                                                                                      \
    X(Arr<int8_t>, cells, nullptr, fieldReleased) /* width x height flags, in rows */                        \
    X(int32_t, width, 0, fieldReleased)           /* in cells */                                             \
    X(int32_t, height, 0, fieldReleased)                                                                     \
    X(int32_t, cellWidth, 0, fieldReleased) /* in pixels */                                                  \
    X(int32_t, cellHeight, 0, fieldReleased)                                                                 \
    X(int32_t, reciprocalX, 0,                                                                               \
      fieldReleased) /* 65536 / cell width + 1: x * reciprocalX >> 16 is the column */                       \
    X(int32_t, reciprocalY, 0, fieldReleased)                                                                \
    X(int32_t, minX, 0, fieldReleased) /* the grid's bounds in pixels */                                     \
    X(int32_t, maxX, 0, fieldReleased)                                                                       \
    X(int32_t, minY, 0, fieldReleased)                                                                       \
    X(int32_t, maxY, 0, fieldReleased)                                                                       \
    X(int32_t, cornerX, 0, fieldReleased) /* the top-left corner of the cell the last lookup found */        \
    X(int32_t, cornerY, 0, fieldReleased)
    VP_DECLARE_STATICS(q, VP_Q_STATICS)
};

} // namespace j2me
