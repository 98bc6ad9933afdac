#pragma once
// Draws the overlay text into a small picture that the window lays over the game: the text
// broken into lines at line feeds and between words, each line on a black band as wide as its
// text, the letters in the overlay colour. Characters come from a glyph face (the system's
// Tahoma at a 13-pixel em in the program).

#include "runtime/sys/GlyphRasteriser.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace j2mehost {

inline constexpr uint32_t overlayTextColour = 0xFFFFDC78; // (255, 220, 120)
inline constexpr uint32_t overlayBackground = 0xFF000000;
// Pixels of the overlay picture that the text does not cover: fully transparent.
inline constexpr uint32_t overlayClear = 0x00000000;
inline constexpr int32_t overlayEmHeight = 13;

// UTF-8 to UTF-16; a byte that does not begin a valid sequence becomes U+FFFD.
std::u16string utf16FromUtf8(std::string_view text);

// Breaks text into lines the way word-breaking text drawing does: at every line feed, and before
// a word that would reach past maxWidth. The blanks at such a break belong to neither line; blanks
// inside a line stay. A word wider than maxWidth gets a line of its own and is cut at the edge.
std::vector<std::u16string> wrapText(std::u16string_view text, int32_t maxWidth,
                                     const std::function<int32_t(std::u16string_view)>& width);

// ARGB pixels, rows top to bottom; pixels outside the text bands are overlayClear.
struct OverlayPicture {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> pixels;
};

class OverlayPainter {
public:
    explicit OverlayPainter(std::unique_ptr<j2me::GlyphFace> face);

    // The text laid out inside an area of areaWidth × areaHeight pixels, cut at its edges. The
    // picture is only as large as the text needs; empty for empty text or an empty area.
    OverlayPicture paint(std::string_view utf8Text, int32_t areaWidth, int32_t areaHeight);

    int32_t lineHeight() const { return face_->height(); }
    int32_t textWidth(std::u16string_view text);

private:
    struct Glyph {
        int32_t advance = 0;
        int32_t maskWidth = 0;
        std::vector<uint8_t> mask; // lineHeight() rows of maskWidth bytes, 1 where inked
    };

    const Glyph& glyph(char16_t c);
    void drawLine(OverlayPicture& picture, std::u16string_view line, int32_t top);

    std::unique_ptr<j2me::GlyphFace> face_;
    std::map<char16_t, Glyph> glyphs_;
    std::vector<uint8_t> canvas_;
};

} // namespace j2mehost
