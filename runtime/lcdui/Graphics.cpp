/*
 * Draws shapes, image regions and text into an Image's pixel vector. The shape, region and string
 * methods add the translation, hand the result to the recorder if one is active, take the clip
 * from writeBox, and write only inside that box. Image regions become a mapping from destination
 * to source offsets, which copyRegion passes to the copy loop that suits the transform, the
 * source's alpha and the available pixel paths. Text is stamped from the glyph masks of the font's
 * metrics record. Sums that could exceed 32 bits are made in 64 before clipping.
 */
#include "runtime/lcdui/Graphics.h"

#include "runtime/lang/Exceptions.h"
#include "runtime/lcdui/PixelPaths.h"
#include "runtime/lcdui/Pixels.h"
#include "runtime/lcdui/Recording.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <span>

namespace j2me {

namespace {

constexpr double pi = 3.141592653589793;
// Points outside the clip count towards this too, as drawLine walks them without plotting.
constexpr int32_t maxLinePoints = 100000;

// Positions computed from doubles or wide sums are kept far outside any image but finite, so
// converting them never overflows.
constexpr int64_t farAway = int64_t{1} << 40;

int64_t toPixel(double value) {
    // Written as a negated comparison so that NaN, for which every comparison is false, also ends
    // up at -farAway instead of reaching the cast.
    if (!(value > -static_cast<double>(farAway))) {
        return -farAway;
    }
    if (value > static_cast<double>(farAway)) {
        return farAway;
    }
    return static_cast<int64_t>(value);
}

// Rows are stored without padding and y is not checked, so callers clip first.
uint32_t* pixelRow(Image& image, int64_t y) {
    return image.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width);
}

// Writes the colour into x1..x2 of row y, all in device coordinates, cut to `box`.
void fillRow(Image& image, const PixelBox& box, int64_t x1, int64_t x2, int64_t y, uint32_t color) {
    if (y < box.top || y >= box.bottom) {
        return;
    }
    // x2 is inclusive while box.right is exclusive. With a box of columns 0 to 9 (right = 10), a
    // request for -3..20 becomes 0..9, ten pixels.
    x1 = std::max<int64_t>(x1, box.left);
    x2 = std::min<int64_t>(x2, box.right - 1);
    if (x1 > x2) {
        return;
    }
    fillSpan(pixelRow(image, y) + x1, static_cast<std::size_t>(x2 - x1 + 1), color);
}

void plotPixel(Image& image, const PixelBox& box, int64_t x, int64_t y, uint32_t color) {
    if (x >= box.left && x < box.right && y >= box.top && y < box.bottom) {
        uint32_t& pixel = pixelRow(image, y)[x];
        // Blending makes a second plot of the same pixel visible in a translucent colour, which is
        // why the outline methods avoid plotting a point twice.
        pixel = blend(pixel, color);
    }
}

// The source offset (sx, sy) of destination offset (dx, dy) is
// (x0 + xPerDx * dx + xPerDy * dy, y0 + yPerDx * dx + yPerDy * dy).
struct RegionMapping {
    int32_t x0, xPerDx, xPerDy;
    int32_t y0, yPerDx, yPerDy;
};

// For a region 4 wide and 3 high, TRANS_ROT90 gives {0, 0, 1, 2, -1, 0}. Destination (0, 0) reads
// source (0, 2), the bottom left; one pixel right reads (0, 1), and one row down reads (1, 2). The
// offsets are relative to the region's corner, not the image's.
RegionMapping mappingFor(int32_t transform, int32_t width, int32_t height) {
    const int32_t w1 = width - 1;
    const int32_t h1 = height - 1;
    switch (transform) {
    case Graphics::TRANS_MIRROR_ROT180:
        return {0, 1, 0, h1, 0, -1};
    case Graphics::TRANS_MIRROR:
        return {w1, -1, 0, 0, 0, 1};
    case Graphics::TRANS_ROT180:
        return {w1, -1, 0, h1, 0, -1};
    case Graphics::TRANS_MIRROR_ROT270:
        return {0, 0, 1, 0, 1, 0};
    case Graphics::TRANS_ROT90:
        return {0, 0, 1, h1, -1, 0};
    case Graphics::TRANS_ROT270:
        return {w1, 0, -1, 0, 1, 0};
    case Graphics::TRANS_MIRROR_ROT90:
        return {w1, 0, -1, h1, -1, 0};
    default: // TRANS_NONE, and the values no transform is defined for
        return {0, 1, 0, 0, 0, 1};
    }
}

// One region copy: the source offset (sx, sy) of destination offset (dx, dy) comes from the
// mapping, and moving one destination pixel right moves `stepPerDx` in the source pixel vector.
struct RegionWalk {
    // The box must be a non-empty part of the destination area: count is an unsigned width, and
    // the mapping leaves the source region for any pixel outside that area.
    RegionWalk(const Image& source, int32_t xSrc, int32_t ySrc, int32_t width, int32_t height,
               const RegionMapping& m, int32_t left, int32_t top, const PixelBox& box)
        : source(source), xSrc(xSrc), ySrc(ySrc), width(width), height(height), m(m), top(top), box(box),
          stepPerDx(m.xPerDx + m.yPerDx * int64_t{source.width}), dx0(int64_t{box.left} - left),
          count(static_cast<std::size_t>(box.right - box.left)) {}

    // The source column and row of the first destination pixel of row y.
    int64_t column(int32_t y) const { return xSrc + m.x0 + m.xPerDx * dx0 + m.xPerDy * (int64_t{y} - top); }
    int64_t row(int32_t y) const { return ySrc + m.y0 + m.yPerDx * dx0 + m.yPerDy * (int64_t{y} - top); }
    // Reading count pixels from here, stepPerDx apart, yields destination row y from box.left on.
    const uint32_t* first(int32_t y) const {
        return source.pixels.data() + row(y) * int64_t{source.width} + column(y);
    }

    // Held by reference, so a walk must not outlive its image; copyRegion builds one for a single
    // copy.
    const Image& source;
    int32_t xSrc, ySrc, width, height;
    RegionMapping m;
    int32_t top;
    PixelBox box;
    // With a source 16 wide this is 1 for a plain copy, -1 for a mirrored one and -16 for
    // TRANS_ROT90, which climbs a source column.
    int64_t stepPerDx;
    // Destination columns clipped off at the left: with the region placed at -5 and the box
    // starting at 0 it is 5, and the walk begins five steps in.
    int64_t dx0;
    std::size_t count;
};

// The copy as the rasteriser first did it, kept as the reference the faster copies are tested
// against. It also draws an image onto itself: its rows are read and written in the one order
// whose result the overlap then depends on.
void copyPixelByPixel(Image& target, const RegionWalk& walk) {
    const Image& source = walk.source;
    const std::size_t count = walk.count;
    const int64_t step = walk.stepPerDx;
    for (int32_t y = walk.box.top; y < walk.box.bottom; ++y) {
        const uint32_t* from = walk.first(y);
        uint32_t* to = pixelRow(target, y) + walk.box.left;
        // A step of 1 means the source pixels are contiguous, so whole spans can be handled at
        // once.
        if (step == 1) {
            if (source.hasAlpha) {
                blendSpan(to, from, count);
            } else {
                copySpanOpaque(to, from, count);
            }
        } else if (source.hasAlpha) {
            for (std::size_t i = 0; i < count; ++i) {
                to[i] = blend(to[i], from[static_cast<int64_t>(i) * step]);
            }
        } else {
            for (std::size_t i = 0; i < count; ++i) {
                // Without hasAlpha the stored top byte need not be 255, so it is forced before the
                // pixel is written.
                to[i] = from[static_cast<int64_t>(i) * step] | opaqueAlpha;
            }
        }
    }
}

// Where the rows of a region of an image with alpha are read: the image itself, or, for a region
// drawn mirrored again, the image's mirrored copy read forwards, as reversing each span would cost
// a shuffle for every block of pixels.
struct RunsSource {
    // The fields belong together: pixels, column and regionX all refer either to the image or to
    // its mirrored copy, and runs must describe the same pixels.
    const AlphaRuns* runs;
    const uint32_t* pixels;
    int64_t column; // of the first destination pixel of each row
    int32_t regionX;
    bool reversed;
};

RunsSource runsSourceFor(const RegionWalk& walk, int64_t column, bool reversed) {
    const Image& source = walk.source;
    const AlphaRuns& runs = source.alphaRuns();
    if (reversed) {
        // The mirrored copy is null at the first request, and the image's own rows are then read
        // backwards.
        if (const MirroredPixels* mirror = runs.mirrored(source.pixels.data())) {
            // In an image 100 wide, a region at 20 with width 10 drawn mirrored starts at column
            // 29. In the copy that is column 100 - 1 - 29 = 70, and the region's left edge is 100
            // - 20 - 10 = 70 as well, so reading runs forwards.
            return {&mirror->runs, mirror->pixels.data(), source.width - 1 - column,
                    source.width - walk.xSrc - walk.width, false};
        }
    }
    return {&runs, source.pixels.data(), column, walk.xSrc, reversed};
}

// Transforms that keep source rows as destination rows (plain, mirrored, turned half round): every
// destination row starts at the same source column, one source row further up or down.
void copyAlongRows(Image& target, const RegionWalk& walk, const PixelPaths& paths) {
    const Image& source = walk.source;
    const bool reversed = walk.m.xPerDx < 0;
    const std::size_t count = walk.count;
    // xPerDy is 0 for these transforms, so the column found for the first row holds for the
    // others.
    const int64_t column = walk.column(walk.box.top);
    const int64_t rowStep = walk.m.yPerDy;
    const auto sourceStride = static_cast<int64_t>(source.width);
    const auto targetStride = static_cast<int64_t>(target.width);
    int64_t sourceRow = walk.row(walk.box.top);
    uint32_t* const targetFirst = pixelRow(target, walk.box.top) + walk.box.left;
    const int32_t rows = walk.box.bottom - walk.box.top;
    const uint32_t* const sourcePixels = source.pixels.data();
    if (!source.hasAlpha) {
        // One block copy serves only if the pixels run forwards, the rows run downwards and no
        // alpha has to be forced.
        if (!reversed && source.opaque && rowStep == 1) {
            paths.copyRows(targetFirst, targetStride, sourcePixels + sourceRow * sourceStride + column,
                           sourceStride, count, static_cast<std::size_t>(rows));
            return;
        }
        // The Opaque variants are for images that have no alpha but whose stored alpha bytes
        // cannot be copied as they are.
        const auto copy = reversed ? (source.opaque ? paths.copyReversed : paths.copyReversedOpaque)
                                   : (source.opaque ? paths.copy : paths.copyOpaque);
        for (int32_t r = 0; r < rows; ++r, sourceRow += rowStep) {
            copy(targetFirst + r * targetStride, sourcePixels + sourceRow * sourceStride + column, count);
        }
        return;
    }
    // The runs are cut to the whole region, the frame or tile the game draws again and again, and
    // most tiles and many frames are opaque throughout: those are copied as such.
    const RunsSource from = runsSourceFor(walk, column, reversed);
    // The lowest source column read. A reversed walk starts at its highest: from column 29 with a
    // count of 10 it ends at 20.
    const int64_t low = from.reversed ? from.column - static_cast<int64_t>(count) + 1 : from.column;
    // Asked for with the unclipped region, so a sprite sliding off the screen's edge keeps hitting
    // the same cached block. The reference is to a cache place that a later block() call may
    // overwrite, so use it before asking for another.
    const BlockRuns& block = from.runs->block(from.regionX, walk.ySrc, walk.width, walk.height);
    if (!block.opaque) {
        // Columns inside the block count from the region's left edge: a plain region with three
        // columns clipped off on the left starts at 3.
        const auto blockLow = static_cast<uint32_t>(low - from.regionX);
        paths.drawBlock({targetFirst, targetStride,
                         from.pixels + int64_t{walk.ySrc} * sourceStride + from.regionX, sourceStride, &block,
                         static_cast<std::size_t>(sourceRow - walk.ySrc), static_cast<std::size_t>(rows),
                         blockLow, blockLow + static_cast<uint32_t>(count), rowStep < 0, from.reversed});
    } else if (!from.reversed && rowStep == 1) {
        // The mirrored copy keeps the image's width and row order, so sourceRow and sourceStride
        // fit either source.
        paths.copyRows(targetFirst, targetStride, from.pixels + sourceRow * sourceStride + from.column,
                       sourceStride, count, static_cast<std::size_t>(rows));
    } else {
        // With every pixel of the block opaque there is nothing to blend, and only the direction
        // of reading matters.
        const auto copy = from.reversed ? paths.copyReversed : paths.copy;
        for (int32_t r = 0; r < rows; ++r, sourceRow += rowStep) {
            copy(targetFirst + r * targetStride, from.pixels + sourceRow * sourceStride + from.column, count);
        }
    }
}

// Transforms that turn source columns into destination rows: each destination row walks down or up
// a source column.
void copyAcrossRows(Image& target, const RegionWalk& walk) {
    const Image& source = walk.source;
    const std::size_t count = walk.count;
    const int64_t step = walk.stepPerDx;
    // Or-ing 0 leaves pixels unchanged, so one loop serves images with and without a ready alpha
    // byte.
    const uint32_t forced = source.opaque ? 0u : opaqueAlpha;
    for (int32_t y = walk.box.top; y < walk.box.bottom; ++y) {
        const uint32_t* from = walk.first(y);
        uint32_t* to = pixelRow(target, y) + walk.box.left;
        // Kept as an index because it moves one step beyond the last pixel read. Forming a pointer
        // that far outside the vector would be undefined, as a step is a whole source row.
        int64_t at = 0;
        if (source.hasAlpha) {
            for (std::size_t i = 0; i < count; ++i, at += step) {
                to[i] = blend(to[i], from[at]);
            }
        } else {
            for (std::size_t i = 0; i < count; ++i, at += step) {
                to[i] = from[at] | forced;
            }
        }
    }
}

// Writes `ink` with the blend rule into the pixels whose mask byte is not 0. An opaque colour is
// chosen pixel by pixel without a branch, which a glyph's speckled mask would mispredict.
void inkRow(uint32_t* pixels, const uint8_t* mask, int64_t count, uint32_t ink) {
    if (ink >> 24 == 255) {
        for (int64_t i = 0; i < count; ++i) {
            pixels[i] = mask[i] != 0 ? ink : pixels[i];
        }
        return;
    }
    for (int64_t i = 0; i < count; ++i) {
        if (mask[i] != 0) {
            pixels[i] = blend(pixels[i], ink);
        }
    }
}

struct TriangleVertex {
    int32_t x, y;
};

// x of the edge from `from` to `to` at row r, which lies between their rows (from.y != to.y).
double edgeX(const TriangleVertex& from, const TriangleVertex& to, int64_t r) {
    // The differences are taken in 64 bits, as two far apart coordinates can overflow 32. From (0,
    // 0) to (10, 4), row 1 gives 1 * 10 / 4 + 0 = 2.5.
    return static_cast<double>(r - from.y) * static_cast<double>(int64_t{to.x} - from.x) /
               static_cast<double>(int64_t{to.y} - from.y) +
           from.x;
}

} // namespace

// The image must not be null, since its size becomes the first clip size.
Graphics::Graphics(Ref<Image> image) : target(std::move(image)) {
    clipW = target->width;
    clipH = target->height;
}

// The clip is stored in device coordinates, so a later change of the translation does not move it.
// It replaces the previous clip rather than narrowing it, and a negative size becomes an empty
// clip.
void Graphics::setClip(int32_t x, int32_t y, int32_t width, int32_t height) {
    clipX = iadd(x, translateX);
    clipY = iadd(y, translateY);
    clipW = std::max(width, 0);
    clipH = std::max(height, 0);
}

Ref<Font> Graphics::getFont() {
    if (!font) {
        font = Font::getDefaultFont();
    }
    return font;
}

// The drawing methods take their box from here, so that drawnInto is called before pixels change.
// They index the pixel vector with no other bounds check, so the box has to lie within the image.
PixelBox Graphics::writeBox() {
    target->drawnInto();
    return effectiveClip();
}

// Like hspan, this takes device coordinates: no translation is added and nothing is recorded.
void Graphics::plot(int32_t x, int32_t y) {
    plotPixel(*target, writeBox(), x, y, color);
}

void Graphics::hspan(int32_t x1, int32_t x2, int32_t y) {
    fillRow(*target, writeBox(), x1, x2, y, color);
}

void Graphics::fillRect(int32_t x, int32_t y, int32_t width, int32_t height) {
    if (width <= 0 || height <= 0) {
        return;
    }
    x = iadd(x, translateX);
    y = iadd(y, translateY);
    // Recording comes before clipping and does not replace drawing: the shape is recorded in full,
    // even if none of it is visible, and is then drawn.
    if (recordsDrawing(*this)) {
        recordShape(*this, recorded::FillRect{x, y, width, height});
    }
    const PixelBox box = writeBox();
    const int64_t firstRow = std::max<int64_t>(y, box.top);
    const int64_t endRow = std::min<int64_t>(int64_t{y} + height, box.bottom);
    const int64_t left = std::max<int64_t>(x, box.left);
    const int64_t right = std::min<int64_t>(int64_t{x} + width, box.right);
    if (firstRow >= endRow || left >= right) {
        return;
    }
    const auto count = static_cast<std::size_t>(right - left);
    if (left == 0 && right == target->width) {
        // Whole rows lie one after the other: one span.
        fillSpan(pixelRow(*target, firstRow), count * static_cast<std::size_t>(endRow - firstRow), color);
        return;
    }
    for (int64_t row = firstRow; row < endRow; ++row) {
        fillSpan(pixelRow(*target, row) + left, count, color);
    }
}

// The outline covers width + 1 by height + 1 pixels: x = 2 with width 3 touches columns 2 to 5. A
// width or height of 0 is therefore still drawn, as a line.
void Graphics::drawRect(int32_t x, int32_t y, int32_t width, int32_t height) {
    if (width < 0 || height < 0) {
        return;
    }
    x = iadd(x, translateX);
    y = iadd(y, translateY);
    if (recordsDrawing(*this)) {
        recordShape(*this, recorded::DrawRect{x, y, width, height});
    }
    const PixelBox box = writeBox();
    const int64_t right = int64_t{x} + width;
    const int64_t bottom = int64_t{y} + height;
    fillRow(*target, box, x, right, y, color);
    // With a height of 0 the bottom edge is the top edge and is not drawn again.
    if (height > 0) {
        fillRow(*target, box, x, right, bottom, color);
    }
    // The sides leave out the top and bottom rows, whose spans already include the corners.
    const int64_t firstRow = std::max<int64_t>(int64_t{y} + 1, box.top);
    const int64_t endRow = std::min<int64_t>(bottom, box.bottom);
    for (int64_t row = firstRow; row < endRow; ++row) {
        plotPixel(*target, box, x, row, color);
        // With a width of 0 both sides share one column, and a second plot would blend the colour
        // twice.
        if (width > 0) {
            plotPixel(*target, box, right, row, color);
        }
    }
}

void Graphics::drawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    x1 = iadd(x1, translateX);
    y1 = iadd(y1, translateY);
    x2 = iadd(x2, translateX);
    y2 = iadd(y2, translateY);
    if (recordsDrawing(*this)) {
        recordShape(*this, recorded::DrawLine{x1, y1, x2, y2});
    }
    const PixelBox box = writeBox();
    // A level line is one span with both end points included, whichever of them is further left.
    if (y1 == y2) {
        fillRow(*target, box, std::min(x1, x2), std::max(x1, x2), y1, color);
        return;
    }
    // Bresenham; absurd end points cannot stall a frame beyond the point bound.
    const int64_t dx = std::llabs(int64_t{x2} - x1);
    const int64_t dy = std::llabs(int64_t{y2} - y1);
    const int64_t sx = x1 < x2 ? 1 : -1;
    const int64_t sy = y1 < y2 ? 1 : -1;
    // From (0, 0) to (4, 2), dx = 4 and dy = 2, so err starts at 2 and the points are (0, 0), (1,
    // 1), (2, 1), (3, 2) and (4, 2).
    int64_t err = dx - dy;
    int64_t x = x1;
    int64_t y = y1;
    for (int32_t points = 0; points < maxLinePoints; ++points) {
        plotPixel(*target, box, x, y, color);
        if (x == x2 && y == y2) {
            break;
        }
        // Taken once before either step, since both tests must see the error as it was at the
        // current point; the first one changes err.
        const int64_t e2 = 2 * err;
        if (e2 >= -dy) {
            err -= dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

void Graphics::drawArc(int32_t x, int32_t y, int32_t width, int32_t height, int32_t startAngle,
                       int32_t arcAngle) {
    // Zero width or height is accepted here, unlike in fillArc: the outline shrinks to a line or a
    // point, and nothing is divided by the radii.
    if (width < 0 || height < 0 || arcAngle == 0) {
        return;
    }
    x = iadd(x, translateX);
    y = iadd(y, translateY);
    if (recordsDrawing(*this)) {
        recordShape(*this, recorded::DrawArc{x, y, width, height, startAngle, arcAngle});
    }
    const PixelBox box = writeBox();
    // Every point lies within a pixel of the bounding box, so an arc wholly outside the clip
    // draws nothing and need not be walked.
    if (box.empty() || int64_t{x} + width + 1 < box.left || int64_t{x} - 1 >= box.right ||
        int64_t{y} + height + 1 < box.top || int64_t{y} - 1 >= box.bottom) {
        return;
    }
    const double rx = width / 2.0;
    const double ry = height / 2.0;
    const double cx = x + rx;
    const double cy = y + ry;
    // Going beyond a full turn would only retrace the same points.
    const double arc = std::clamp(arcAngle, -360, 360);
    // Enough steps to leave no gaps: over a full turn each moves at most about pi / 4 of a pixel
    // along either axis. A 20 by 10 arc takes 4 * 30 = 120.
    const int64_t n = std::max<int64_t>(16, 4 * (int64_t{width} + height));
    int64_t firstX = 0, firstY = 0, lastX = 0, lastY = 0;
    for (int64_t k = 0; k <= n; ++k) {
        const double a = (static_cast<double>(k) * arc / static_cast<double>(n) + startAngle) * pi / 180.0;
        // Adding 0.5 and flooring rounds to the nearest pixel. With x = 0 and width 20, angle 0
        // gives floor(10 + 10 + 0.5) = 20, the column at x + width. The sine is subtracted below
        // because rows grow downwards while angles turn anticlockwise.
        const int64_t px = toPixel(std::floor(std::cos(a) * rx + cx + 0.5));
        const int64_t py = toPixel(std::floor(cy - std::sin(a) * ry + 0.5));
        // Neighbouring samples often round to the same pixel, and a full turn returns to its first
        // one. Skipping both keeps a translucent colour from being blended there twice.
        if (k > 0 && ((px == lastX && py == lastY) || (px == firstX && py == firstY))) {
            continue;
        }
        plotPixel(*target, box, px, py, color);
        if (k == 0) {
            firstX = px;
            firstY = py;
        }
        lastX = px;
        lastY = py;
    }
}

void Graphics::fillArc(int32_t x, int32_t y, int32_t width, int32_t height, int32_t startAngle,
                       int32_t arcAngle) {
    // The size must be positive, as fillEllipseRows divides by both radii.
    if (width <= 0 || height <= 0 || arcAngle == 0) {
        return;
    }
    x = iadd(x, translateX);
    y = iadd(y, translateY);
    if (recordsDrawing(*this)) {
        recordShape(*this, recorded::FillArc{x, y, width, height, startAngle, arcAngle});
    }
    const double rx = width / 2.0;
    const double ry = height / 2.0;
    fillEllipseRows(x + rx, y + ry, rx, ry, x, y, width, height, startAngle, arcAngle);
}

void Graphics::fillEllipseRows(double cx, double cy, double rx, double ry, int32_t x, int32_t y,
                               int32_t width, int32_t height, int32_t startAngle, int32_t arcAngle) {
    const PixelBox box = writeBox();
    // Widened first, because the magnitude of the lowest 32-bit value does not fit in 32 bits.
    const int64_t sweep = std::llabs(int64_t{arcAngle});
    const bool fullEllipse = sweep >= 360;
    // A clockwise arc is turned into an anticlockwise one from its other end: start 90 with arc
    // -30 becomes start 60 with sweep 30.
    const double startDegrees =
        static_cast<double>(arcAngle < 0 ? int64_t{startAngle} + arcAngle : startAngle);
    const double s = startDegrees * pi / 180.0;
    const double e = (startDegrees + static_cast<double>(sweep)) * pi / 180.0;
    const double startX = std::cos(s), startY = std::sin(s);
    const double endX = std::cos(e), endY = std::sin(e);
    const bool wide = sweep > 180;

    const int64_t firstRow = std::max<int64_t>(y, box.top);
    const int64_t endRow = std::min<int64_t>(int64_t{y} + height, box.bottom);
    const int64_t columnFirst = std::max<int64_t>(x, box.left);
    const int64_t columnLast = std::min<int64_t>(int64_t{x} + width, box.right) - 1;

    for (int64_t row = firstRow; row < endRow; ++row) {
        // Pixels are judged at their centres, scaled so that the ellipse becomes the unit circle.
        // For y = 0 and height 10, row 0 gives (0.5 - 5) / 5 = -0.9.
        const double fy = (static_cast<double>(row) + 0.5 - cy) / ry;
        const double rest = 1.0 - fy * fy;
        if (rest < 0) {
            continue;
        }
        const double half = std::sqrt(rest) * rx;
        // The square root only estimates the span, which is widened by a pixel on each side for
        // inside() to decide. In a 10 by 10 circle at 0, row 0 has half = 2.18, the candidates are
        // 1..8, and columns 3..6 pass.
        const int64_t spanFirst = std::max(columnFirst, toPixel(std::floor(cx - half - 0.5)) - 1);
        const int64_t spanLast = std::min(columnLast, toPixel(std::ceil(cx + half - 0.5)) + 1);
        auto inside = [&](int64_t column) {
            const double fx = (static_cast<double>(column) + 0.5 - cx) / rx;
            if (fx * fx + fy * fy > 1.0) {
                return false;
            }
            if (fullEllipse) {
                return true;
            }
            // p = (fx, -fy) against the sector's two boundary vectors.
            const double px = fx, py = -fy;
            // Cross products tell on which side of each boundary the point lies. The small
            // tolerance keeps pixels exactly on a boundary despite rounding.
            const bool afterStart = startX * py - startY * px >= -1e-12;
            const bool beforeEnd = px * endY - py * endX >= -1e-12;
            // Up to 180 degrees the sector is where both half planes overlap. Beyond that it is
            // their union: for a sweep of 270 only the quarter failing both tests is left out.
            return wide ? (afterStart || beforeEnd) : (afterStart && beforeEnd);
        };
        if (fullEllipse) {
            // A full ellipse has one unbroken run per row, so trimming the candidates from both
            // ends is enough.
            int64_t first = spanFirst;
            while (first <= spanLast && !inside(first)) {
                ++first;
            }
            int64_t last = spanLast;
            while (last >= first && !inside(last)) {
                --last;
            }
            if (first <= last) {
                fillRow(*target, box, first, last, row, color);
            }
            continue;
        }
        // A sector can cut a row into separate runs, for instance around the notch of a wide one,
        // so the scan goes on after each run.
        for (int64_t column = spanFirst; column <= spanLast;) {
            if (!inside(column)) {
                ++column;
                continue;
            }
            int64_t runEnd = column;
            while (runEnd + 1 <= spanLast && inside(runEnd + 1)) {
                ++runEnd;
            }
            fillRow(*target, box, column, runEnd, row, color);
            column = runEnd + 1;
        }
    }
}

void Graphics::fillTriangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3) {
    TriangleVertex v[3] = {{iadd(x1, translateX), iadd(y1, translateY)},
                           {iadd(x2, translateX), iadd(y2, translateY)},
                           {iadd(x3, translateX), iadd(y3, translateY)}};
    if (recordsDrawing(*this)) {
        recordShape(*this, recorded::FillTriangle{v[0].x, v[0].y, v[1].x, v[1].y, v[2].x, v[2].y});
    }
    // A vertex moves only past one whose row is strictly lower, so equal rows keep their order.
    std::stable_sort(std::begin(v), std::end(v),
                     [](const TriangleVertex& p, const TriangleVertex& q) { return p.y < q.y; });
    const TriangleVertex& a = v[0];
    const TriangleVertex& b = v[1];
    const TriangleVertex& c = v[2];
    const PixelBox box = writeBox();
    // Handled apart because the edge from a to c would otherwise be divided by a height of 0.
    if (a.y == c.y) {
        // All on one row: the span between the first two vertices.
        fillRow(*target, box, std::min(a.x, b.x), std::max(a.x, b.x), a.y, color);
        return;
    }
    const int64_t firstRow = std::max<int64_t>(a.y, box.top);
    const int64_t lastRow = std::min<int64_t>(c.y, int64_t{box.bottom} - 1);
    for (int64_t r = firstRow; r <= lastRow; ++r) {
        // The edge from a to c spans every row, so it always gives one side. The other comes from
        // a to b above b's row and from b to c from there on. For (0, 0), (10, 4), (0, 8), row 2
        // runs from 0 to 5 and row 4 from 0 to 10.
        const double onAC = edgeX(a, c, r);
        double low = onAC;
        double high = onAC;
        auto include = [&](double value) {
            low = std::min(low, value);
            high = std::max(high, value);
        };
        if (r < b.y) {
            if (a.y != b.y) {
                include(edgeX(a, b, r));
            }
        } else {
            // A flat bottom has no usable edge from b to c; its last row gets its width from the
            // edge ending at b and from b.x.
            if (b.y != c.y) {
                include(edgeX(b, c, r));
            }
            // On b's own row both edges meet, and adding b.x itself gives a flat top or bottom its
            // full width.
            if (r == b.y) {
                if (a.y != b.y) {
                    include(edgeX(a, b, r));
                }
                include(b.x);
            }
        }
        fillRow(*target, box, toPixel(std::floor(low + 0.5)), toPixel(std::floor(high + 0.5)), r, color);
    }
}

void Graphics::drawRegion(const Ref<Image>& src, int32_t xSrc, int32_t ySrc, int32_t width, int32_t height,
                          int32_t transform, int32_t xDest, int32_t yDest, int32_t anchor) {
    // Checked before the size, so a null image throws even for an empty region.
    if (!src) {
        throwNullPointer();
    }
    if (width <= 0 || height <= 0) {
        return;
    }
    // A region reaching outside the image is refused rather than clipped, which lets the copy
    // loops read without bounds checks. An empty one has already returned, wherever it lies.
    if (xSrc < 0 || ySrc < 0 || int64_t{xSrc} + width > src->width || int64_t{ySrc} + height > src->height) {
        raise("java.lang.IllegalArgumentException", "drawRegion source");
    }
    // Transforms from 4 up exchange width and height. Undefined larger values do so too, which
    // affects the anchoring before the area is cut further down.
    const bool swapped = !(transform < 4);
    const int32_t destWidth = swapped ? height : width;
    const int32_t destHeight = swapped ? width : height;
    // The centre bit wins if both are set, and with neither the position is the left edge.
    // Anchoring uses the turned size, not the source's.
    if ((anchor & HCENTER) != 0) {
        xDest = isub(xDest, destWidth / 2);
    } else if ((anchor & RIGHT) != 0) {
        xDest = isub(xDest, destWidth);
    }
    if ((anchor & VCENTER) != 0) {
        yDest = isub(yDest, destHeight / 2);
    } else if ((anchor & BOTTOM) != 0) {
        yDest = isub(yDest, destHeight);
    }
    xDest = iadd(xDest, translateX);
    yDest = iadd(yDest, translateY);
    // The recorded position already includes anchor and translation.
    if (recordsDrawing(*this)) {
        recordImageRegion(*this, src, xSrc, ySrc, width, height, transform, xDest, yDest);
    }

    PixelBox area{xDest, yDest,
                  static_cast<int32_t>(std::min<int64_t>(int64_t{xDest} + destWidth, INT32_MAX)),
                  static_cast<int32_t>(std::min<int64_t>(int64_t{yDest} + destHeight, INT32_MAX))};
    // Transform 9 with a 30 by 10 region is anchored as 10 by 30, but only the 10 by 10 corner
    // common to both shapes is drawn.
    if (transform < 0 || transform > TRANS_MIRROR_ROT90) {
        // These values map without a transform, so only the part of the destination that the
        // source region covers is drawn; nothing is read from outside the region.
        area.right = static_cast<int32_t>(std::min<int64_t>(area.right, int64_t{xDest} + width));
        area.bottom = static_cast<int32_t>(std::min<int64_t>(area.bottom, int64_t{yDest} + height));
    }
    const PixelBox clip = writeBox();
    PixelBox box{std::max(area.left, clip.left), std::max(area.top, clip.top),
                 std::min(area.right, clip.right), std::min(area.bottom, clip.bottom)};
    if (box.empty()) {
        return;
    }
    copyRegion(*src, xSrc, ySrc, width, height, transform, xDest, yDest, box);
}

void Graphics::copyRegion(const Image& source, int32_t xSrc, int32_t ySrc, int32_t width, int32_t height,
                          int32_t transform, int32_t left, int32_t top, const PixelBox& box) {
    const PixelPaths& paths = pixelPaths();
    // Tried first to save the mapping work. It is skipped for an image drawn onto itself, where
    // the result depends on the order of reads and writes, and for the plain kind, which uses the
    // reference copy.
    if (transform == TRANS_NONE && paths.kind != PixelPathKind::plain && &source != target.get() &&
        copyOpaqueRows(source, xSrc, ySrc, width, height, left, top, box, paths)) {
        return;
    }
    const RegionMapping m = mappingFor(transform, width, height);
    const RegionWalk walk{source, xSrc, ySrc, width, height, m, left, top, box};
    if (paths.kind == PixelPathKind::plain || &source == target.get()) {
        copyPixelByPixel(*target, walk);
    } else if (m.yPerDx == 0) {
        // In the mapping table yPerDx is 0 exactly where xPerDy is 0 too, as copyAlongRows needs
        // for its fixed start column.
        copyAlongRows(*target, walk, paths);
    } else {
        copyAcrossRows(*target, walk);
    }
}

// The most common region of all, a tile or frame drawn as it is and opaque throughout, copied
// row by row without working out a transform; false, drawing nothing, for any other.
bool Graphics::copyOpaqueRows(const Image& source, int32_t xSrc, int32_t ySrc, int32_t width, int32_t height,
                              int32_t left, int32_t top, const PixelBox& box, const PixelPaths& paths) {
    // An image with alpha is judged by this region alone, so a solid tile qualifies even if other
    // tiles of its sheet are clear in places.
    if (source.hasAlpha ? !source.alphaRuns().block(xSrc, ySrc, width, height).opaque : !source.opaque) {
        return false;
    }
    const auto sourceStride = static_cast<int64_t>(source.width);
    // Rows and columns clipped off at the destination are skipped in the source: with top = -4 and
    // box.top = 0, copying starts four rows into the region.
    const uint32_t* from = source.pixels.data() + (int64_t{ySrc} + box.top - top) * sourceStride +
                           (int64_t{xSrc} + box.left - left);
    paths.copyRows(pixelRow(*target, box.top) + box.left, target->width, from, sourceStride,
                   static_cast<std::size_t>(box.right - box.left),
                   static_cast<std::size_t>(box.bottom - box.top));
    return true;
}

void Graphics::drawImage(Ref<Image> img, int32_t x, int32_t y, int32_t anchor) {
    // Needed here as well as in drawRegion, because the size is read first.
    if (!img) {
        throwNullPointer();
    }
    const int32_t width = img->width;
    const int32_t height = img->height;
    drawRegion(std::move(img), 0, 0, width, height, TRANS_NONE, x, y, anchor);
}

void Graphics::drawString(Ref<String> s, int32_t x, int32_t y, int32_t anchor) {
    const std::u16string& text = s->text();
    FontMetrics& metrics = metricsFor(getFont()->key());
    // Measuring also renders each character into the cache, so drawGlyphs finds them ready.
    const int32_t width = textWidth(metrics, text);
    if ((anchor & HCENTER) != 0) {
        x = isub(x, width / 2);
    } else if ((anchor & RIGHT) != 0) {
        x = isub(x, width);
    }
    // The order decides when several bits are set: bottom, then baseline, then centre. With none
    // of them y is the top of the text.
    if ((anchor & BOTTOM) != 0) {
        y = isub(y, metrics.height);
    } else if ((anchor & BASELINE) != 0) {
        y = isub(y, metrics.ascent);
    } else if ((anchor & VCENTER) != 0) {
        y = isub(y, metrics.height / 2);
    }
    x = iadd(x, translateX);
    y = iadd(y, translateY);
    if (recordsDrawing(*this)) {
        recordString(*this, s, x, y);
    }
    drawGlyphs(metrics, text, x, y);
    // The font is not null here, since getFont above stored the default if none was set. For empty
    // text the span ends at x - 1, and fillRow draws nothing.
    if ((font->style & Font::STYLE_UNDERLINED) != 0) {
        fillRow(*target, writeBox(), x, int64_t{x} + width - 1, int64_t{y} + metrics.ascent + 1, color);
    }
}

void Graphics::drawGlyphs(FontMetrics& metrics, std::u16string_view text, int32_t x, int32_t y) {
    const PixelBox box = writeBox();
    const int64_t firstRow = std::max<int64_t>(y, box.top);
    const int64_t endRow = std::min<int64_t>(int64_t{y} + metrics.height, box.bottom);
    // 64 bits wide, so a long text far to the right cannot overflow it.
    int64_t pen = x;
    for (char16_t c : text) {
        const char16_t unit = glyphCodeUnit(c);
        ensureGlyph(metrics, unit);
        const GlyphMask& mask = metrics.glyph[unit];
        // Each glyph is clipped by itself. With the pen at -3 and the box starting at 0, reading
        // starts at mask column 3.
        const int64_t firstColumn = std::max<int64_t>(pen, box.left);
        const int64_t endColumn = std::min<int64_t>(pen + mask.width, box.right);
        for (int64_t row = firstRow; row < endRow && firstColumn < endColumn; ++row) {
            // The masks have metrics.height rows, the same height that bounds endRow, so row - y
            // stays inside the mask.
            const uint8_t* bits = mask.bits.data() + (row - y) * mask.width;
            uint32_t* pixels = pixelRow(*target, row);
            inkRow(pixels + firstColumn, bits + (firstColumn - pen), endColumn - firstColumn, color);
        }
        // The pen moves by the advance, which can be less than the mask's width. The next mask
        // then overlaps this one's overhang, and its zero bytes leave those pixels alone.
        pen += metrics.advance[unit];
    }
}

void Graphics::drawChars(Arr<char16_t> data, int32_t offset, int32_t length, int32_t x, int32_t y,
                         int32_t anchor) {
    if (!data) {
        throwNullPointer();
    }
    std::u16string text;
    // A length of 0 or less copies nothing and passes on an empty string.
    for (int32_t i = 0; i < length; ++i) {
        text.push_back(data->at(iadd(offset, i)));
    }
    drawString(make<String>(std::move(text)), x, y, anchor);
}

} // namespace j2me
