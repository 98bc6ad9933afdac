#include "game/q.h"

#include "runtime/lang/Trace.h"

#include <algorithm>
#include <cstdlib>

namespace j2me {

VP_DEFINE_STATICS(q)

namespace {

// The column (or row) of a pixel coordinate through the fixed-point reciprocal of the cell size;
// negative coordinates fall into cell 0. The product is taken in 64 bits so that far-off
// coordinates land outside the grid instead of wrapping back into it.
int32_t cellOf(int32_t coordinate, int32_t reciprocal) {
    if (coordinate < 0) {
        return 0;
    }
    int64_t cell = (int64_t{coordinate} * reciprocal) >> 16;
    return cell > INT32_MAX ? INT32_MAX : static_cast<int32_t>(cell);
}

bool inside(int32_t column, int32_t row) {
    return q::cells.get() && column >= 0 && row >= 0 && column < q::width && row < q::height;
}

// How a probe position turned out: a hit at a cell's corner, the grid's end, or nothing.
enum class Probe { Clear, Hit, PastEnd };

// Tests the cells under a segment of `length` pixels from (x, y) in order; on a hit, `edge` gets
// the top y of the cell row (horizontal probe) or the left x of the cell column (vertical probe).
Probe probeAt(int32_t x, int32_t y, int32_t mask, bool horizontal, int32_t length, int32_t& edge) {
    if (length <= 0) {
        return Probe::Clear;
    }
    int32_t column = cellOf(x, q::reciprocalX);
    int32_t row = cellOf(y, q::reciprocalY);
    int32_t last =
        horizontal ? cellOf(x + length - 1, q::reciprocalX) : cellOf(y + length - 1, q::reciprocalY);
    int32_t& moving = horizontal ? column : row;
    for (; moving <= last; ++moving) {
        if (!inside(column, row)) {
            return Probe::PastEnd;
        }
        if ((q::cells[column + row * q::width] & mask) != 0) {
            edge = horizontal ? row * q::cellHeight : column * q::cellWidth;
            return Probe::Hit;
        }
    }
    return Probe::Clear;
}

} // namespace

void q::reset(int32_t columns, int32_t rows, int32_t cw, int32_t ch) {
    columns = std::max(columns, 0);
    rows = std::max(rows, 0);
    cells = newArray<int8_t>(columns * rows);
    width = columns;
    height = rows;
    cellWidth = cw;
    cellHeight = ch;
    reciprocalX = cw > 0 ? 65536 / cw + 1 : 0;
    reciprocalY = ch > 0 ? 65536 / ch + 1 : 0;
    minX = cw;
    maxX = columns * cw - cw;
    minY = ch;
    maxY = rows * ch - ch;
    cornerX = 0;
    cornerY = 0;
}

void q::clear() {
    ReleaseStatics release;
    visitStatics(release);
}

int32_t q::flagsAt(int32_t column, int32_t row) {
    return inside(column, row) ? cells[column + row * width] & 0xFF : 0;
}

void q::setCell(int32_t column, int32_t row, int32_t flags) {
    if (inside(column, row)) {
        cells[column + row * width] = static_cast<int8_t>(flags);
    }
}

int32_t q::a(int32_t x, int32_t y) {
    trace("q.a(II)I");
    int32_t column = cellOf(x, reciprocalX);
    int32_t row = cellOf(y, reciprocalY);
    if (!inside(column, row)) {
        return 0;
    }
    cornerX = column * cellWidth;
    cornerY = row * cellHeight;
    return column + row * width;
}

void q::a(int32_t column, int32_t row, int32_t flags) {
    trace("q.a(III)V");
    if (inside(column, row)) {
        cells[column + row * width] = static_cast<int8_t>(cells[column + row * width] | flags);
    }
}

int32_t q::a(int32_t x, int32_t y, int32_t dx, int32_t dy, int32_t mask, bool horizontal, int32_t length) {
    trace("q.a(IIIIIZI)I");
    if (!cells.get() || cellWidth <= 0) {
        return -1;
    }
    // Halve the motion until one step crosses at most one cell, then test every step's position.
    int32_t halvings = 0;
    while (halvings < 31 &&
           (std::abs(int64_t{dx >> halvings}) > cellWidth || std::abs(int64_t{dy >> halvings}) > cellWidth)) {
        ++halvings;
    }
    int32_t stepX = dx >> halvings;
    int32_t stepY = dy >> halvings;
    int64_t positions = (int64_t{1} << halvings) + 1;
    int32_t px = x;
    int32_t py = y;
    for (int64_t k = 0; k < positions; ++k) {
        int32_t edge = -1;
        Probe probe = probeAt(px, py, mask, horizontal, length, edge);
        if (probe == Probe::Hit) {
            return edge;
        }
        if (probe == Probe::PastEnd) {
            return -1;
        }
        // A probe wholly left of (or above) the grid tests cell 0 of that axis wherever it goes
        // further out; once that holds in every axis it moves in, nothing can change any more.
        int32_t farX = horizontal ? px + length - 1 : px;
        int32_t farY = horizontal ? py : py + length - 1;
        if ((stepX == 0 || (farX < 0 && stepX < 0)) && (stepY == 0 || (farY < 0 && stepY < 0))) {
            return -1;
        }
        px += stepX;
        py += stepY;
    }
    return -1;
}

} // namespace j2me
