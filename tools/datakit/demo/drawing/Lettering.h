#pragma once
// Characters from the glyph rasteriser (our FreeType face) as masks: single glyphs with their ink
// bounds for the bitmap fonts, and whole words as shapes for the pictures.

#include "runtime/sys/GlyphRasteriser.h"
#include "tools/datakit/demo/drawing/Picture.h"

#include <string_view>
#include <vector>

namespace datakit::demo {

// A glyph's ink: the mask (1 inside) of `width` × `height` pixels whose top-left corner lies at
// (left, top) in the character cell; an empty glyph has width and height 0.
struct GlyphInk {
    int advance = 0;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> mask;
};

GlyphInk inkOf(j2me::GlyphFace& face, char16_t c);

// A line of text set with the face's advances, as a mask with the baseline at row `baseline`.
struct TextMask {
    int width = 0;
    int height = 0;
    int baseline = 0;
    std::vector<uint8_t> mask;
};

TextMask setText(j2me::GlyphFace& face, std::u16string_view text);

// The text as a shape whose top-left corner lies at (x, y), drawn `oversample` times larger and
// scaled down, so the anti-aliasing painter gives it smooth edges.
Shape textShape(j2me::GlyphRasteriser& rasteriser, const j2me::FaceRequest& request, std::u16string_view text,
                double x, double y, int oversample, double* width = nullptr, double* height = nullptr);

} // namespace datakit::demo
