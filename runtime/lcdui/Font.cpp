/*
 * Measures text and renders characters into on/off masks, which are cached for the drawing code. A
 * font key selects one of the shared records; metricsFor opens its face on first use, and
 * ensureGlyph then fills in one character at a time. The current rasteriser is loaded when the
 * first face is needed. Changing the heights, the face name or the rasteriser drops the records,
 * so a FontMetrics reference must not be held across such a call.
 */
#include "runtime/lcdui/Font.h"

#include "runtime/lang/Log.h"
#include "runtime/lang/String.h"
#include "runtime/sys/SystemFonts.h"

#include <algorithm>

namespace j2me {

namespace {

// Only style values 0 to 3 enter a key, so the upper four of each size's eight places stay empty.
constexpr int32_t fontKeyCount = 3 * 8;

// Stands in when the system's font files are missing: text takes room but shows nothing, and the
// log says why.
class BlankFace final : public GlyphFace {
public:
    explicit BlankFace(int32_t pixelHeight) : pixelHeight_(pixelHeight) {}
    int32_t height() const override { return pixelHeight_; }
    int32_t ascent() const override { return pixelHeight_ * 4 / 5; }
    int32_t measure(char16_t) override { return pixelHeight_ / 2; }
    void draw(char16_t, uint8_t*, int32_t, int32_t) override {}

private:
    int32_t pixelHeight_;
};

class BlankRasteriser final : public GlyphRasteriser {
public:
    std::unique_ptr<GlyphFace> openFace(const FaceRequest& request) override {
        return std::make_unique<BlankFace>(request.pixelHeight);
    }
};

struct FontState {
    std::array<int32_t, 3> pixelHeights{16, 20, 24};
    std::string faceName = "Tahoma";
    std::unique_ptr<GlyphRasteriser> rasteriser;
    std::array<std::unique_ptr<FontMetrics>, fontKeyCount> records;
};

FontState& fonts() {
    // Never deleted, so fonts stay usable while other static objects are destroyed at exit.
    static FontState* state = new FontState();
    return *state;
}

void discardRecords() {
    for (auto& record : fonts().records) {
        record.reset();
    }
}

GlyphRasteriser& rasteriser() {
    FontState& state = fonts();
    if (!state.rasteriser) {
        // On success loadSystemFonts has already set state.rasteriser through setGlyphRasteriser.
        // On failure the blank one takes the place, so later calls neither retry nor log again.
        if (sys::Result<void> loaded = loadSystemFonts(); !loaded) {
            logLine(loaded.errorText());
            state.rasteriser = std::make_unique<BlankRasteriser>();
        }
    }
    return *state.rasteriser;
}

std::unique_ptr<FontMetrics> createMetrics(int32_t key) {
    FontState& state = fonts();
    auto metrics = std::make_unique<FontMetrics>();
    // Key 17 is 2 * 8 | 1: height index 2, bold.
    const int32_t p = state.pixelHeights[static_cast<std::size_t>(key >> 3)];
    FaceRequest request;
    request.faceName = state.faceName;
    request.pixelHeight = p;
    request.bold = (key & Font::STYLE_BOLD) != 0;
    request.italic = (key & Font::STYLE_ITALIC) != 0;
    metrics->face = rasteriser().openFace(request);
    metrics->pixelHeight = p;
    metrics->height = metrics->face->height();
    metrics->ascent = metrics->face->ascent();
    // A width of 0 is a valid cached result, so -1 marks what has not been rendered.
    metrics->advance.assign(glyphTableSize, -1);
    metrics->glyph.resize(glyphTableSize);
    metrics->canvas.resize(static_cast<std::size_t>(std::max(p, 0)) * 3 *
                           static_cast<std::size_t>(std::max(p, 0)) * 2);
    return metrics;
}

} // namespace

int32_t fontKey(int32_t style, int32_t size) {
    const int32_t sizeIndex = size == Font::SIZE_SMALL ? 0 : size == Font::SIZE_LARGE ? 2 : 1;
    return (sizeIndex * 8) | (style & 3);
}

FontMetrics& metricsFor(int32_t key) {
    std::unique_ptr<FontMetrics>& record = fonts().records[static_cast<std::size_t>(key)];
    if (!record) {
        record = createMetrics(key);
    }
    return *record;
}

void ensureGlyph(FontMetrics& metrics, char16_t c) {
    // The tables are indexed without a check: callers pass the character through glyphCodeUnit
    // first.
    if (metrics.advance[c] >= 0) {
        return;
    }
    const int32_t p = metrics.pixelHeight;
    const int32_t canvasWidth = 3 * p;
    const int32_t canvasHeight = 2 * p;
    // A negative advance would read as not rendered, and the character would be drawn again on
    // each use.
    const int32_t advance = std::clamp(metrics.face->measure(c), 0, canvasWidth);
    metrics.advance[c] = advance;

    // The canvas is shared by the record's characters, so the previous one has to be wiped.
    std::fill(metrics.canvas.begin(), metrics.canvas.end(), uint8_t{0});
    metrics.face->draw(c, metrics.canvas.data(), canvasWidth, canvasHeight);

    // The columns past the advance keep what overhangs it: an italic slant, a bold smear.
    GlyphMask& mask = metrics.glyph[c];
    // With an advance of 10 and a height of 20 the mask is 10 + 10 + 1 = 21 wide.
    mask.width = std::min(advance + metrics.height / 2 + 1, canvasWidth);
    const int32_t rows = std::max(metrics.height, 0);
    mask.bits.assign(static_cast<std::size_t>(rows) * static_cast<std::size_t>(mask.width), 0);
    // A face taller than the canvas keeps its remaining mask rows at 0.
    for (int32_t r = 0; r < std::min(rows, canvasHeight); ++r) {
        const uint8_t* source = metrics.canvas.data() + static_cast<std::size_t>(r) * canvasWidth;
        uint8_t* target = mask.bits.data() + static_cast<std::size_t>(r) * mask.width;
        for (int32_t x = 0; x < mask.width; ++x) {
            target[x] = source[x] > 127 ? 1 : 0;
        }
    }
}

int32_t textWidth(FontMetrics& metrics, std::u16string_view text) {
    uint32_t width = 0;
    for (char16_t c : text) {
        // Surrogates lie beyond the tables, so a pair counts as two question marks.
        const char16_t unit = glyphCodeUnit(c);
        ensureGlyph(metrics, unit);
        width += static_cast<uint32_t>(metrics.advance[unit]);
    }
    return static_cast<int32_t>(width);
}

void configureFonts(const std::array<int32_t, 3>& pixelHeights, std::string faceName) {
    FontState& state = fonts();
    state.pixelHeights = pixelHeights;
    state.faceName = std::move(faceName);
    discardRecords();
}

void setGlyphRasteriser(std::unique_ptr<GlyphRasteriser> replacement) {
    // The faces go before the rasteriser that opened them.
    discardRecords();
    fonts().rasteriser = std::move(replacement);
}

sys::Result<void> loadSystemFonts() {
    // A failure returns here, leaving the present rasteriser and records in place.
    TRY(std::unique_ptr<GlyphRasteriser> system, sys::openSystemGlyphRasteriser());
    setGlyphRasteriser(std::move(system));
    return {};
}

int32_t Font::key() const {
    return fontKey(style, size);
}

int32_t Font::getHeight() {
    return metricsFor(key()).height;
}

int32_t Font::getBaselinePosition() {
    return metricsFor(key()).ascent;
}

int32_t Font::charsWidth(Arr<char16_t> ch, int32_t offset, int32_t length) {
    // Tested before the null check, so a null array with no characters to measure gives 0.
    if (length <= 0) {
        return 0;
    }
    if (!ch) {
        throwNullPointer();
    }
    FontMetrics& metrics = metricsFor(key());
    uint32_t width = 0;
    for (int32_t i = 0; i < length; ++i) {
        const char16_t unit = glyphCodeUnit(ch->at(iadd(offset, i)));
        ensureGlyph(metrics, unit);
        width += static_cast<uint32_t>(metrics.advance[unit]);
    }
    return static_cast<int32_t>(width);
}

int32_t Font::charWidth(char16_t c) {
    FontMetrics& metrics = metricsFor(key());
    const char16_t unit = glyphCodeUnit(c);
    ensureGlyph(metrics, unit);
    return metrics.advance[unit];
}

int32_t Font::stringWidth(Ref<String> s) {
    return textWidth(metricsFor(key()), s->text());
}

} // namespace j2me
