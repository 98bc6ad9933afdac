// Lettering from the glyph rasteriser: single glyphs with their ink bounds for the bitmap fonts,
// and whole words as shapes for the pictures.

#include "tools/datakit/demo/drawing/Lettering.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace datakit::demo {
namespace {

// The face draws a character with its cell's top-left corner at (0, 0), into a canvas wide enough
// for any overhang to the right.
std::vector<uint8_t> drawCell(j2me::GlyphFace& face, char16_t c, int& canvasWidth) {
    int height = face.height();
    // The advance is raised to at least 1, so a zero-width glyph still gets a usable canvas. A
    // height of 16 and an advance of 9 give 41 columns, and this width is also the row stride
    // callers must use to read the result.
    canvasWidth = std::max(face.measure(c), 1) + height * 2;
    std::vector<uint8_t> canvas(static_cast<std::size_t>(canvasWidth) * height, 0);
    face.draw(c, canvas.data(), canvasWidth, height);
    return canvas;
}

} // namespace

GlyphInk inkOf(j2me::GlyphFace& face, char16_t c) {
    GlyphInk ink;
    ink.advance = face.measure(c);
    int canvasWidth = 0;
    std::vector<uint8_t> canvas = drawCell(face, c, canvasWidth);
    int height = face.height();
    // The bounds start inside out, so the first ink pixel sets all four, and right stays -1 when
    // no pixel reaches the threshold.
    int left = canvasWidth, right = -1, top = height, bottom = -1;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < canvasWidth; ++x) {
            if (canvas[static_cast<std::size_t>(y) * canvasWidth + x] >= 128) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    // A blank such as a space keeps its advance but has no size or mask, so setText only moves the
    // pen for it.
    if (right < 0) {
        return ink;
    }
    ink.left = left;
    ink.top = top;
    // Both bounds are inclusive, hence the 1: ink in columns 3 to 7 is 5 wide.
    ink.width = right - left + 1;
    ink.height = bottom - top + 1;
    ink.mask.resize(static_cast<std::size_t>(ink.width) * ink.height);
    for (int y = 0; y < ink.height; ++y) {
        for (int x = 0; x < ink.width; ++x) {
            ink.mask[static_cast<std::size_t>(y) * ink.width + x] =
                canvas[static_cast<std::size_t>(top + y) * canvasWidth + left + x] >= 128 ? 1 : 0;
        }
    }
    return ink;
}

TextMask setText(j2me::GlyphFace& face, std::u16string_view text) {
    TextMask out;
    out.height = face.height();
    out.baseline = face.ascent();
    std::vector<GlyphInk> inks;
    int pen = 0;
    for (char16_t c : text) {
        inks.push_back(inkOf(face, c));
        // Ink may reach past its own advance: with the pen at 20, left 1, width 9 and advance 8,
        // the ink ends at 30 but the pen only at 28.
        out.width = std::max(out.width, pen + inks.back().left + inks.back().width);
        pen += inks.back().advance;
    }
    // Trailing blanks have no ink, so the final pen position makes them count.
    out.width = std::max(out.width, pen);
    out.mask.assign(static_cast<std::size_t>(out.width) * out.height, 0);
    pen = 0;
    for (const GlyphInk& ink : inks) {
        for (int y = 0; y < ink.height; ++y) {
            for (int x = 0; x < ink.width; ++x) {
                int tx = pen + ink.left + x;
                // Only ink is copied, so where neighbouring glyphs overlap, the later one cannot
                // erase the earlier.
                if (ink.mask[static_cast<std::size_t>(y) * ink.width + x] != 0 && tx >= 0 && tx < out.width) {
                    out.mask[static_cast<std::size_t>(ink.top + y) * out.width + tx] = 1;
                }
            }
        }
        pen += ink.advance;
    }
    return out;
}

Shape textShape(j2me::GlyphRasteriser& rasteriser, const j2me::FaceRequest& request, std::u16string_view text,
                double x0, double y0, int oversample, double* width, double* height) {
    j2me::FaceRequest large = request;
    large.pixelHeight = request.pixelHeight * oversample;
    std::unique_ptr<j2me::GlyphFace> face = rasteriser.openFace(large);
    // The shape's test outlives this call and std::function may copy it, so all copies share one
    // mask; the face is no longer needed once the mask is set.
    auto mask = std::make_shared<TextMask>(setText(*face, text));
    double scale = oversample;
    if (width) {
        *width = mask->width / scale;
    }
    if (height) {
        *height = mask->height / scale;
    }
    return {{x0, y0, x0 + mask->width / scale, y0 + mask->height / scale},
            [mask, scale, x0, y0](double x, double y) {
                // Rounding down matters left of the text: at scale 4, x0 10 and x 9.9 give -0.4,
                // which a plain cast would turn into column 0 instead of the rejected -1.
                int mx = static_cast<int>(std::floor((x - x0) * scale));
                int my = static_cast<int>(std::floor((y - y0) * scale));
                return mx >= 0 && my >= 0 && mx < mask->width && my < mask->height &&
                       mask->mask[static_cast<std::size_t>(my) * mask->width + mx] != 0;
            }};
}

} // namespace datakit::demo
