#pragma once
// The seam between the font code and whatever draws characters: the font code asks a face for its
// metrics, for the width of one character, and for that character drawn white on black into a
// byte canvas; the rules that turn those into advances and glyph masks stay in the font code.
// The desktop build draws with FreeType (runtime/sys/freetype), tests with a small bitmap face.

#include <cstdint>
#include <memory>
#include <string>

namespace j2me {

// One face at one em height and style, drawn without anti-aliasing.
class GlyphFace {
public:
    virtual ~GlyphFace() = default;

    // The cell height (ascent plus descent) and the ascent, in pixels, as the text metrics of the
    // face at this em height report them.
    virtual int32_t height() const = 0;
    virtual int32_t ascent() const = 0;

    // The width the text-extent function reports for this single character.
    virtual int32_t measure(char16_t c) = 0;

    // Draws the character with the top-left corner of its cell at (0, 0) (so its baseline lies on
    // row ascent()) into `canvas`, one byte per pixel, `canvasWidth` bytes per row, from 0 (dark)
    // to 255 (full). The canvas arrives cleared; ink beyond its edges is cut off.
    virtual void draw(char16_t c, uint8_t* canvas, int32_t canvasWidth, int32_t canvasHeight) = 0;
};

struct FaceRequest {
    std::string faceName;
    int32_t pixelHeight = 0; // the em height: the character height without internal leading
    bool bold = false;
    bool italic = false;
};

class GlyphRasteriser {
public:
    virtual ~GlyphRasteriser() = default;
    // A face for the request; never null (a rasteriser that lacks the named face substitutes).
    virtual std::unique_ptr<GlyphFace> openFace(const FaceRequest& request) = 0;
};

} // namespace j2me
