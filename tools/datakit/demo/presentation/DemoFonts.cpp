// The two bitmap fonts: their glyph sheets rendered from our FreeType face and their glyph tables.

#include "tools/datakit/demo/presentation/DemoFonts.h"

#include "game/format/FrameTable.h"
#include "tools/datakit/ResourcePack.h"
#include "tools/datakit/demo/drawing/Lettering.h"
#include "tools/datakit/demo/drawing/SpriteSheet.h"

#include <iterator>
#include <memory>

namespace datakit::demo {
namespace {

constexpr uint8_t bodyInk = 1;
constexpr uint8_t bodyShadow = 2;
constexpr uint8_t headingOutline = 1;
constexpr uint8_t headingFirstShade = 2;
constexpr int headingShades = 5;

const std::vector<uint32_t> bodyPalette = {0x00000000, 0xFFFFFFFF, 0xFF181818};
const std::vector<uint32_t> headingPalette = {0x00000000, 0xFF2A1206, 0xFFFFF4B8, 0xFFFFE07A,
                                              0xFFFBC04A, 0xFFF29A2A, 0xFFE0741A};

j2me::FaceRequest faceFor(FontStyle style) {
    return style == FontStyle::Body ? j2me::FaceRequest{"Tahoma", 13, false, false}
                                    : j2me::FaceRequest{"Tahoma", 17, true, false};
}

// The glyph picture and where its top-left corner lies in the character cell.
struct GlyphPicture {
    IndexedPicture picture{0, 0};
    int left = 0;
    int top = 0;
};

GlyphPicture bodyGlyph(const GlyphInk& ink) {
    GlyphPicture glyph{IndexedPicture(ink.width + 1, ink.height + 1), ink.left, ink.top};
    for (int pass = 0; pass < 2; ++pass) {
        int offset = pass == 0 ? 1 : 0; // the shadow first, one pixel down and right
        for (int y = 0; y < ink.height; ++y) {
            for (int x = 0; x < ink.width; ++x) {
                if (ink.mask[static_cast<std::size_t>(y) * ink.width + x] != 0) {
                    glyph.picture.set(x + offset, y + offset, pass == 0 ? bodyShadow : bodyInk);
                }
            }
        }
    }
    return glyph;
}

// Shades run from light at the top of the character cell to deep at the bottom, the same for
// every glyph, so a word reads as one gradient.
GlyphPicture headingGlyph(const GlyphInk& ink, int cellHeight) {
    GlyphPicture glyph{IndexedPicture(ink.width + 2, ink.height + 2), ink.left - 1, ink.top - 1};
    for (int y = 0; y < ink.height; ++y) {
        int shade = std::min(headingShades - 1, (ink.top + y) * headingShades / std::max(cellHeight, 1));
        for (int x = 0; x < ink.width; ++x) {
            if (ink.mask[static_cast<std::size_t>(y) * ink.width + x] != 0) {
                glyph.picture.set(x + 1, y + 1, static_cast<uint8_t>(headingFirstShade + shade));
            }
        }
    }
    glyph.picture.outline(headingOutline);
    return glyph;
}

} // namespace

std::u16string fontCharacters() {
    std::u16string characters;
    for (char16_t c = 0x20; c <= 0x7E; ++c) {
        characters.push_back(c);
    }
    for (char16_t c = 0xA0; c <= 0xFF; ++c) {
        characters.push_back(c);
    }
    return characters;
}

Result<BitmapFont> makeBitmapFont(j2me::GlyphRasteriser& rasteriser, FontStyle style, uint16_t sheetId) {
    std::unique_ptr<j2me::GlyphFace> face = rasteriser.openFace(faceFor(style));
    std::u16string characters = fontCharacters();
    SpriteSheet sheet(style == FontStyle::Body ? bodyPalette : headingPalette, 256);
    std::vector<GlyphPicture> glyphs;
    std::vector<int> advances;
    for (char16_t c : characters) {
        GlyphInk ink = inkOf(*face, c);
        advances.push_back(ink.advance);
        if (ink.width == 0) {
            glyphs.push_back({IndexedPicture(0, 0), 0, 0});
            sheet.addEmpty();
            continue;
        }
        glyphs.push_back(style == FontStyle::Body ? bodyGlyph(ink) : headingGlyph(ink, face->height()));
        sheet.add(glyphs.back().picture);
    }
    TRY_VOID(sheet.build());
    // The stored form: values 0 and 1 hold the step from the previous glyph's char code (as
    // value0 × 256 + value1), values 6 and 7 the anchor offsets that the unpacking moves into
    // values 0 and 1, value 8 the advance and value 9 the font metrics on the first four glyphs.
    namespace font = format::font;
    int metrics[font::markGlyph + 1] = {};
    metrics[font::lineHeightGlyph] = face->height() + 1;
    metrics[font::ascentGlyph] = face->ascent();
    metrics[font::spaceGlyph] = face->measure(u' ');
    metrics[font::markGlyph] = font::storedFormMark;
    FrameTable table{sheetId, {}};
    int previous = 0;
    for (std::size_t k = 0; k < characters.size(); ++k) {
        int step = characters[k] - previous;
        previous = characters[k];
        int low = ((step + 128) & 0xFF) - 128;
        const Placement& p = sheet.placements()[k];
        table.frames.push_back({(step - low) / 256, low, p.x, p.y, p.width, p.height, glyphs[k].left,
                                glyphs[k].top, advances[k], k < std::size(metrics) ? metrics[k] : 0});
    }
    TRY(Bytes glyphTable, encodeFrameTable(table));
    TRY(Bytes sheetPng, sheet.png());
    return BitmapFont{std::move(glyphTable), std::move(sheetPng)};
}

} // namespace datakit::demo
