#pragma once
// The system fonts: one TrueType face drawn without anti-aliasing at three pixel heights. Each
// combination of size and style (the font key) has a metrics record with an advance table and a
// cache of one-byte-per-pixel glyph masks, filled one character at a time on first use.

#include "runtime/lang/Object.h"
#include "runtime/sys/GlyphRasteriser.h"
#include "runtime/sys/Result.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace j2me {

class String;

class Font final : public Object {
public:
    static constexpr int32_t STYLE_PLAIN = 0, STYLE_BOLD = 1, STYLE_ITALIC = 2, STYLE_UNDERLINED = 4;
    static constexpr int32_t SIZE_SMALL = 8, SIZE_MEDIUM = 0, SIZE_LARGE = 16;
    static constexpr int32_t FACE_SYSTEM = 0;

    Font(int32_t faceValue, int32_t styleValue, int32_t sizeValue)
        : face(faceValue), style(styleValue), size(sizeValue) {}

    // A new Font with the three values; nothing is validated or cached.
    static Ref<Font> getFont(int32_t face, int32_t style, int32_t size) {
        return make<Font>(face, style, size);
    }
    static Ref<Font> getDefaultFont() { return make<Font>(0, 0, 0); }

    int32_t getStyle() const { return style; }
    int32_t getSize() const { return size; }
    int32_t getFace() const { return face; }

    int32_t getHeight();
    int32_t getBaselinePosition();
    // The summed advances of `length` characters from `offset`; 0 for a length of 0 or less.
    int32_t charsWidth(Arr<char16_t> ch, int32_t offset, int32_t length);
    int32_t charWidth(char16_t c);
    int32_t stringWidth(Ref<String> s);

    // The metrics record this font uses: underlining does not take part.
    int32_t key() const;

    int32_t face;
    int32_t style;
    int32_t size;
};

// (size index × 8) | (style & 3): index 0 for SMALL, 2 for LARGE, 1 for every other size.
int32_t fontKey(int32_t style, int32_t size);

inline constexpr int32_t glyphTableSize = 8192;

// Characters beyond the tables are measured and drawn as '?'.
inline char16_t glyphCodeUnit(char16_t c) {
    return c >= glyphTableSize ? u'?' : c;
}

// `height` rows of `width` bytes, each 0 or 1.
struct GlyphMask {
    int32_t width = 0;
    std::vector<uint8_t> bits;
};

struct FontMetrics {
    int32_t pixelHeight = 0; // the em height the face was opened at
    int32_t height = 0;
    int32_t ascent = 0;
    std::vector<int32_t> advance; // glyphTableSize entries, -1 until the character is rendered
    std::vector<GlyphMask> glyph; // glyphTableSize entries, empty until rendered
    std::unique_ptr<GlyphFace> face;
    std::vector<uint8_t> canvas; // (3p) × (2p) bytes the face draws one character into
};

// The record of a font key, created with its face on first use.
FontMetrics& metricsFor(int32_t key);
// Renders one character (below glyphTableSize) into the caches unless it is there already.
void ensureGlyph(FontMetrics& metrics, char16_t c);
// The summed advances of the text, characters beyond the tables counted as '?'.
int32_t textWidth(FontMetrics& metrics, std::u16string_view text);

// Sets the pixel heights of the size indices 0, 1, 2 and the face name, discarding every record.
void configureFonts(const std::array<int32_t, 3>& pixelHeights, std::string faceName);
// Replaces what draws the characters, discarding every record; null restores the system one.
void setGlyphRasteriser(std::unique_ptr<GlyphRasteriser> rasteriser);
// Installs the system's rasteriser now. Fails with a message naming what to install when its font
// files are missing; the fonts then draw nothing until a rasteriser is installed.
sys::Result<void> loadSystemFonts();

} // namespace j2me
