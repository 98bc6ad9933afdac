#pragma once
// A tile renderer: a scrolling tile map drawn from a tileset image, with the decorations stamped
// into the layer. In buffered mode it keeps the view in an off-screen image used as a ring
// buffer: a scroll redraws only the strips it exposes, and the buffer reaches the screen in up to
// four pieces split at the scroll position modulo the view size. In direct mode it draws the
// visible tiles straight to the screen, clipped to the Graphics clip. The buffer image is opaque,
// so the buffered mode suits a layer that covers its whole view (the back layer): its empty cells
// show the background colour.
//
// A tile value is 0 for an empty cell, else the tile number (1 .. tiles in the tileset, counted
// left to right, then top to bottom in whole tiles) in bits 0..11 and the draw transform in bits
// 12..15.

#include "game/Fields.h"
#include "runtime/lang/Digest.h"
#include "runtime/lang/Object.h"
#include "runtime/lcdui/Graphics.h"
#include "runtime/lcdui/Image.h"

#include <cstdint>

namespace j2me {

class h;

class v final : public Object {
public:
    v() = default;

    // A renderer whose view is viewWidth x viewHeight pixels.
    static Ref<v> a_Lv(int32_t viewWidth, int32_t viewHeight);
    // Scrolls the view's top-left corner to (x, y) of the layer.
    void a_v(int32_t x, int32_t y);
    // Draws the view at the Graphics origin (reports to the interpolation hooks first).
    void a(Ref<Graphics> g);
    // Redraws the layer's pixel rectangle (x, y, width, height) into the ring buffer.
    void a(int32_t x, int32_t y, int32_t width, int32_t height);
    // Draws the layer's pixel rectangle (x, y, width, height) onto g with its top-left corner at
    // (destX, destY): tiles, then the decorations over them.
    void a(Ref<Graphics> g, int32_t x, int32_t y, int32_t width, int32_t height, int32_t destX,
           int32_t destY);
    // A map of columns x rows empty cells of tileWidth x tileHeight pixels over `tileset`.
    void a(int32_t columns, int32_t rows, Ref<Image> tileset, int32_t tileWidth, int32_t tileHeight);
    // Sets the cell at (column, row) to `value`.
    void a(int32_t column, int32_t row, int32_t value);
    // Switches the buffered mode on (empty cells show `background`, 0xRRGGBB) or off.
    void a(int32_t background, bool buffered);
    // Adds a decoration: drawable `frame` drawn at (x, y) of the layer with transform t; later
    // additions draw over earlier ones.
    void a(Ref<h> frame, int32_t x, int32_t y, int32_t t);

    // Hands the ring buffer back for the next buffered renderer of the same view size: the
    // interpolation keeps every ring buffer it has seen for good, so renderers share a few.
    void releaseBuffer();

    virtual void digest(DigestContext& d);

#define VP_V_STATICS(X)                                                                                      \
    /* Ring buffers no renderer uses at the moment. */                                                       \
    X(Arr<Ref<Image>>, spareBuffers, nullptr, fieldKept)
    VP_DECLARE_STATICS(v, VP_V_STATICS)

#define VP_V_FIELDS(X)                                                                                       \
    X(Arr<int16_t>, tiles, nullptr) /* columns x rows, in rows */                                            \
    X(int32_t, columns, 0)                                                                                   \
    X(int32_t, rows, 0)                                                                                      \
    X(int32_t, tileWidth, 0)                                                                                 \
    X(int32_t, tileHeight, 0)                                                                                \
    X(Ref<Image>, tileset, nullptr)                                                                          \
    X(Arr<int16_t>, sourceX, nullptr) /* per tile number: its top-left corner in the tileset */              \
    X(Arr<int16_t>, sourceY, nullptr)                                                                        \
    X(int32_t, scrollX, 0)                                                                                   \
    X(int32_t, scrollY, 0)                                                                                   \
    X(int32_t, viewWidth, 0)                                                                                 \
    X(int32_t, viewHeight, 0)                                                                                \
    X(bool, buffered, false)                                                                                 \
    X(int32_t, background, 0)                                                                                \
    X(Ref<Image>, buffer, nullptr)                                                                           \
    X(int32_t, bufferX, 0) /* the layer position the buffer holds; it is up to date when it equals the */    \
    X(int32_t, bufferY, 0) /* scroll position and `bufferValid` is set */                                    \
    X(bool, bufferValid, false)                                                                              \
    X(Arr<Ref<h>>, decorations, nullptr)                                                                     \
    X(Arr<int32_t>, decorationX, nullptr)                                                                    \
    X(Arr<int32_t>, decorationY, nullptr)                                                                    \
    X(Arr<int8_t>, decorationTransforms, nullptr)                                                            \
    X(int32_t, decorationCount, 0)
    VP_DECLARE_ROOT_FIELDS(VP_V_FIELDS)

private:
    static Ref<Image> takeBuffer(int32_t width, int32_t height);
    void drawTiles(Graphics& g, int32_t x, int32_t y, int32_t width, int32_t height, int32_t destX,
                   int32_t destY);
    void drawDecorations(Ref<Graphics> g, int32_t x, int32_t y, int32_t width, int32_t height, int32_t destX,
                         int32_t destY);
    void drawMargins(Ref<Graphics> g);
    void refreshBuffer();
    void copyBuffer(Graphics& g);
};

} // namespace j2me
