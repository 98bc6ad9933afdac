#pragma once
// The two bitmap fonts: glyph sheets rendered from our FreeType face and the glyph tables in the
// stored form the canvas base unpacks on first use.

#include "runtime/sys/GlyphRasteriser.h"
#include "tools/datakit/Bytes.h"
#include "tools/datakit/Errors.h"

#include <cstdint>
#include <string>

namespace datakit::demo {

enum class FontStyle {
    Body,   // plain white letters with a dark shadow
    Heading // bold golden letters with a dark outline
};

struct BitmapFont {
    Bytes glyphTable; // the frame table
    Bytes sheet;      // the PNG it cuts the glyphs from
};

// The characters every font carries: printable ASCII and Latin-1.
std::u16string fontCharacters();

Result<BitmapFont> makeBitmapFont(j2me::GlyphRasteriser& rasteriser, FontStyle style, uint16_t sheetId);

} // namespace datakit::demo
