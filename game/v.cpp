#include "game/v.h"

#include "game/PortConfig.h"
#include "game/h.h"
#include "runtime/lang/Trace.h"

#include <algorithm>
#include <cstdlib>

namespace j2me {

VP_DEFINE_STATICS(v)

namespace {

constexpr int32_t topLeft = Graphics::TOP | Graphics::LEFT;
// The farthest an in-between picture moves a tile layer; a longer move is drawn as a jump.
constexpr int32_t inBetweenMargin = 64;

// The non-negative remainder: where a layer coordinate lands in the ring buffer.
int32_t wrap(int32_t value, int32_t size) {
    int32_t r = value % size;
    return r < 0 ? r + size : r;
}

// Floor division for cell lookups of coordinates left of or above the map.
int32_t cellFloor(int32_t value, int32_t size) {
    return value >= 0 ? value / size : -((-value + size - 1) / size);
}

template <class E> Arr<E> grown(const Arr<E>& old, int32_t length) {
    Arr<E> bigger = newArray<E>(length);
    if (old) {
        std::copy(old->begin(), old->end(), bigger->begin());
    }
    return bigger;
}

} // namespace

Ref<v> v::a_Lv(int32_t viewW, int32_t viewH) {
    trace("v.a_Lv(II)Lv;");
    Ref<v> renderer = make<v>();
    renderer->viewWidth = std::max(viewW, 0);
    renderer->viewHeight = std::max(viewH, 0);
    return renderer;
}

void v::a(int32_t newColumns, int32_t newRows, Ref<Image> image, int32_t newTileWidth,
          int32_t newTileHeight) {
    trace("v.a(IILjavax/microedition/lcdui/Image;II)V");
    columns = std::max(newColumns, 0);
    rows = std::max(newRows, 0);
    tiles = newArray<int16_t>(columns * rows);
    tileset = std::move(image);
    tileWidth = newTileWidth;
    tileHeight = newTileHeight;
    // Tile numbers count whole tiles through the tileset, left to right, then top to bottom.
    int32_t across = tileset && tileWidth > 0 ? tileset->getWidth() / tileWidth : 0;
    int32_t down = tileset && tileHeight > 0 ? tileset->getHeight() / tileHeight : 0;
    int32_t count = across * down;
    sourceX = newArray<int16_t>(count + 1);
    sourceY = newArray<int16_t>(count + 1);
    for (int32_t tile = 1; tile <= count; ++tile) {
        sourceX[tile] = static_cast<int16_t>((tile - 1) % across * tileWidth);
        sourceY[tile] = static_cast<int16_t>((tile - 1) / across * tileHeight);
    }
    bufferValid = false;
}

void v::a(int32_t column, int32_t row, int32_t value) {
    trace("v.a(III)V");
    if (column >= 0 && row >= 0 && column < columns && row < rows) {
        tiles[column + row * columns] = static_cast<int16_t>(value);
        bufferValid = false;
    }
}

void v::a(int32_t colour, bool on) {
    trace("v.a(IZ)V");
    background = colour;
    buffered = on && viewWidth > 0 && viewHeight > 0;
    if (buffered && !buffer) {
        buffer = takeBuffer(viewWidth, viewHeight);
    }
    if (!buffered) {
        releaseBuffer();
    }
    bufferValid = false;
}

Ref<Image> v::takeBuffer(int32_t width, int32_t height) {
    if (!spareBuffers.get()) {
        spareBuffers = newArray<Ref<Image>>(4);
    }
    for (int32_t k = 0; k < spareBuffers->length; ++k) {
        Ref<Image> spare = spareBuffers[k];
        if (spare && spare->getWidth() == width && spare->getHeight() == height) {
            spareBuffers[k] = nullptr;
            return spare;
        }
    }
    return Image::createImage(width, height);
}

void v::releaseBuffer() {
    if (!buffer) {
        return;
    }
    if (!spareBuffers.get()) {
        spareBuffers = newArray<Ref<Image>>(4);
    }
    for (int32_t k = 0; k < spareBuffers->length; ++k) {
        if (!spareBuffers[k]) {
            spareBuffers[k] = buffer;
            break;
        }
    }
    buffer = nullptr;
    bufferValid = false;
}

void v::a(Ref<h> frame, int32_t x, int32_t y, int32_t t) {
    trace("v.a(Lh;III)V");
    if (!frame) {
        return;
    }
    int32_t capacity = decorations ? decorations->length : 0;
    if (decorationCount == capacity) {
        int32_t bigger = capacity == 0 ? 8 : capacity * 2;
        decorations = grown(decorations, bigger);
        decorationX = grown(decorationX, bigger);
        decorationY = grown(decorationY, bigger);
        decorationTransforms = grown(decorationTransforms, bigger);
    }
    decorations[decorationCount] = std::move(frame);
    decorationX[decorationCount] = x;
    decorationY[decorationCount] = y;
    decorationTransforms[decorationCount] = static_cast<int8_t>(t);
    ++decorationCount;
    bufferValid = false;
}

void v::a_v(int32_t x, int32_t y) {
    trace("v.a_v(II)V");
    scrollX = x;
    scrollY = y;
}

void v::a(Ref<Graphics> g) {
    trace("v.a(Ljavax/microedition/lcdui/Graphics;)V");
    PortConfig::tiles(buffered ? buffer : tileset, viewWidth, viewHeight, scrollX, scrollY, buffered);
    if (viewWidth <= 0 || viewHeight <= 0) {
        return;
    }
    if (buffered) {
        refreshBuffer();
        copyBuffer(*g);
        drawMargins(g);
        return;
    }
    // The part of the view inside the clip is drawn, and the tiles of a margin around it: the clip
    // keeps them off this picture, but an in-between picture, which moves this layer's drawing by
    // up to a margin, finds the layer's own tiles at its edges instead of older pixels.
    int32_t left = std::max(-inBetweenMargin, g->getClipX() - inBetweenMargin);
    int32_t top = std::max(-inBetweenMargin, g->getClipY() - inBetweenMargin);
    int32_t right =
        std::min(viewWidth + inBetweenMargin, g->getClipX() + g->getClipWidth() + inBetweenMargin);
    int32_t bottom =
        std::min(viewHeight + inBetweenMargin, g->getClipY() + g->getClipHeight() + inBetweenMargin);
    if (right > left && bottom > top) {
        a(g, scrollX + left, scrollY + top, right - left, bottom - top, left, top);
    }
}

void v::a(Ref<Graphics> g, int32_t x, int32_t y, int32_t width, int32_t height, int32_t destX,
          int32_t destY) {
    trace("v.a(Ljavax/microedition/lcdui/Graphics;IIIIII)V");
    if (width <= 0 || height <= 0) {
        return;
    }
    drawTiles(*g, x, y, width, height, destX, destY);
    drawDecorations(g, x, y, width, height, destX, destY);
}

void v::a(int32_t x, int32_t y, int32_t width, int32_t height) {
    trace("v.a(IIII)V");
    if (!buffer || width <= 0 || height <= 0) {
        return;
    }
    width = std::min(width, viewWidth);
    height = std::min(height, viewHeight);
    Ref<Graphics> g = buffer->getGraphics();
    g->setColor(background);
    // The rectangle lands in the buffer split at the buffer's edges into up to four pieces.
    int32_t bufferLeft = wrap(x, viewWidth);
    int32_t bufferTop = wrap(y, viewHeight);
    int32_t firstWidth = std::min(width, viewWidth - bufferLeft);
    int32_t firstHeight = std::min(height, viewHeight - bufferTop);
    const int32_t pieceX[2] = {0, firstWidth};
    const int32_t pieceWidth[2] = {firstWidth, width - firstWidth};
    const int32_t pieceY[2] = {0, firstHeight};
    const int32_t pieceHeight[2] = {firstHeight, height - firstHeight};
    for (int32_t row = 0; row < 2; ++row) {
        for (int32_t column = 0; column < 2; ++column) {
            if (pieceWidth[column] <= 0 || pieceHeight[row] <= 0) {
                continue;
            }
            int32_t destX = wrap(bufferLeft + pieceX[column], viewWidth);
            int32_t destY = wrap(bufferTop + pieceY[row], viewHeight);
            g->setClip(destX, destY, pieceWidth[column], pieceHeight[row]);
            g->fillRect(destX, destY, pieceWidth[column], pieceHeight[row]);
            a(g, x + pieceX[column], y + pieceY[row], pieceWidth[column], pieceHeight[row], destX, destY);
        }
    }
}

// Brings the ring buffer to the scroll position: a small move redraws the strips it exposes, a
// move of a whole view (or a changed map) redraws everything.
void v::refreshBuffer() {
    int32_t dx = scrollX - bufferX;
    int32_t dy = scrollY - bufferY;
    if (!bufferValid || (std::abs(dx) >= viewWidth && std::abs(dy) >= viewHeight)) {
        a(scrollX, scrollY, viewWidth, viewHeight);
    } else {
        if (dx != 0) {
            int32_t stripWidth = std::min(std::abs(dx), viewWidth);
            a(dx > 0 ? scrollX + viewWidth - stripWidth : scrollX, scrollY, stripWidth, viewHeight);
        }
        if (dy != 0) {
            int32_t stripHeight = std::min(std::abs(dy), viewHeight);
            a(scrollX, dy > 0 ? scrollY + viewHeight - stripHeight : scrollY, viewWidth, stripHeight);
        }
    }
    bufferX = scrollX;
    bufferY = scrollY;
    bufferValid = true;
}

// The buffer holds layer pixel (lx, ly) at (lx mod view width, ly mod view height), so the view
// reaches the screen in up to four pieces split at the scroll position's place in the buffer.
void v::copyBuffer(Graphics& g) {
    int32_t splitX = wrap(scrollX, viewWidth);
    int32_t splitY = wrap(scrollY, viewHeight);
    const int32_t sourceLeft[2] = {splitX, 0};
    const int32_t pieceWidth[2] = {viewWidth - splitX, splitX};
    const int32_t sourceTop[2] = {splitY, 0};
    const int32_t pieceHeight[2] = {viewHeight - splitY, splitY};
    for (int32_t row = 0; row < 2; ++row) {
        for (int32_t column = 0; column < 2; ++column) {
            if (pieceWidth[column] > 0 && pieceHeight[row] > 0) {
                g.drawRegion(buffer, sourceLeft[column], sourceTop[row], pieceWidth[column], pieceHeight[row],
                             0, column == 0 ? 0 : pieceWidth[0], row == 0 ? 0 : pieceHeight[0], topLeft);
            }
        }
    }
}

// The layer around a buffered view, drawn straight from the map, each band under a clip of its
// own: it lies outside the view, where the HUD covers it or off the screen, but an in-between
// picture that moves the layer finds it at the view's edges instead of the ring buffer's
// wrapped-round other edge.
void v::drawMargins(Ref<Graphics> g) {
    constexpr int32_t m = inBetweenMargin;
    const int32_t bandX[4] = {-m, viewWidth, 0, 0};
    const int32_t bandY[4] = {-m, -m, -m, viewHeight};
    const int32_t bandWidth[4] = {m, m, viewWidth, viewWidth};
    const int32_t bandHeight[4] = {viewHeight + 2 * m, viewHeight + 2 * m, m, m};
    int32_t clipX = g->getClipX();
    int32_t clipY = g->getClipY();
    int32_t clipWidth = g->getClipWidth();
    int32_t clipHeight = g->getClipHeight();
    for (int32_t band = 0; band < 4; ++band) {
        int32_t x = scrollX + bandX[band];
        int32_t y = scrollY + bandY[band];
        g->setClip(bandX[band], bandY[band], bandWidth[band], bandHeight[band]);
        drawTiles(*g, x, y, bandWidth[band], bandHeight[band], bandX[band], bandY[band]);
        drawDecorations(g, x, y, bandWidth[band], bandHeight[band], bandX[band], bandY[band]);
    }
    g->setClip(clipX, clipY, clipWidth, clipHeight);
}

void v::drawTiles(Graphics& g, int32_t x, int32_t y, int32_t width, int32_t height, int32_t destX,
                  int32_t destY) {
    if (!tileset || tileWidth <= 0 || tileHeight <= 0) {
        return;
    }
    int32_t firstColumn = std::max(0, cellFloor(x, tileWidth));
    int32_t lastColumn = std::min(columns - 1, cellFloor(x + width - 1, tileWidth));
    int32_t firstRow = std::max(0, cellFloor(y, tileHeight));
    int32_t lastRow = std::min(rows - 1, cellFloor(y + height - 1, tileHeight));
    int32_t tileCount = sourceX->length - 1;
    for (int32_t row = firstRow; row <= lastRow; ++row) {
        int32_t top = destY + row * tileHeight - y;
        for (int32_t column = firstColumn; column <= lastColumn; ++column) {
            int32_t value = tiles[column + row * columns];
            int32_t tile = value & 0xFFF;
            if (tile == 0 || tile > tileCount) {
                continue;
            }
            g.drawRegion(tileset, sourceX[tile], sourceY[tile], tileWidth, tileHeight, (value >> 12) & 7,
                         destX + column * tileWidth - x, top, topLeft);
        }
    }
}

void v::drawDecorations(Ref<Graphics> g, int32_t x, int32_t y, int32_t width, int32_t height, int32_t destX,
                        int32_t destY) {
    for (int32_t k = 0; k < decorationCount; ++k) {
        h& frame = *decorations[k];
        int32_t t = decorationTransforms[k];
        int32_t left = decorationX[k] + frame.a_i(t);
        int32_t top = decorationY[k] + frame.b_i(t);
        if (left >= x + width || top >= y + height || left + frame.c_i(t) <= x || top + frame.d_i(t) <= y) {
            continue;
        }
        frame.a(g, destX + decorationX[k] - x, destY + decorationY[k] - y, t);
    }
}

void v::digest(DigestContext& d) {
    digestFields(*this, d);
}

} // namespace j2me
