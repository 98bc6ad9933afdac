// The rasteriser's hot paths beside what they are measured against: an opaque full-screen fill
// against memset, an opaque image copy against memcpy, an alpha-blended image, the screen covered
// with a sprite sheet's frames as they are and mirrored, a line of text, and an in-between picture
// replaying a typical play paint at 1120 × 480. Goals: the fill at 0.9 × memset or more, the opaque
// copy at 0.9 × memcpy, the alpha image at 0.6 × memcpy and mirrored within 10 % of that. The
// sprite sheet's small frames, a few pixels of soft edge on every row, show the cost per run.
#include "runtime/bridge/Bridge.h"
#include "runtime/lcdui/Font.h"
#include "runtime/lcdui/Graphics.h"
#include "runtime/lcdui/Recording.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

using namespace j2me;

constexpr int32_t screenWidth = 1120;
constexpr int32_t screenHeight = 480;
// 1120 × 480 × 4 = 2,150,400 bytes, the amount each full-screen benchmark counts per pass so that
// their rates compare.
constexpr std::size_t screenBytes = std::size_t{screenWidth} * screenHeight * 4;

// Loads the system fonts on the first call only; benchmarks that draw text call it before their
// timed loop.
void ensureFonts() {
    static const bool loaded = [] {
        std::string error;
        return loadSystemFonts(error);
    }();
    benchmark::DoNotOptimize(loaded);
}

// A sprite-like image: transparent surroundings, an opaque body and a soft edge between them.
Ref<Image> spriteImage(int32_t width, int32_t height) {
    Ref<Image> image = Image::createImage(width, height);
    image->mutableImage = false;
    image->hasAlpha = true;
    const double cx = width / 2.0, cy = height / 2.0;
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const double dx = (x - cx) / cx, dy = (y - cy) / cy;
            const double d = dx * dx + dy * dy;
            const uint32_t alpha = d < 0.8 ? 255u : d < 1.0 ? 128u : 0u;
            image->pixels[static_cast<std::size_t>(y) * width + x] =
                alpha << 24 | static_cast<uint32_t>(x * 5 & 0xFF) << 16 |
                static_cast<uint32_t>(y * 3 & 0xFF) << 8 | 0x40;
        }
    }
    image->pixelsChanged();
    return image;
}

Ref<Image> patternImage(int32_t width, int32_t height) {
    Ref<Image> image = Image::createImage(width, height);
    for (std::size_t i = 0; i < image->pixels.size(); ++i) {
        // Scatters the colours by multiplying the index, and forces the top byte to 0xFF so that
        // each pixel is opaque: index 1 gives 0xFF9E3779.
        image->pixels[i] = 0xFF000000u | static_cast<uint32_t>(i * 2654435761u >> 8);
    }
    return image;
}

void BM_Memset(benchmark::State& state) {
    std::vector<uint32_t> pixels(screenBytes / 4);
    for (auto _ : state) {
        std::memset(pixels.data(), 0x40, screenBytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * screenBytes));
}
BENCHMARK(BM_Memset);

void BM_FillRectOpaque(benchmark::State& state) {
    Ref<Image> screen = Image::createImage(screenWidth, screenHeight);
    Ref<Graphics> g = screen->getGraphics();
    g->setColor(0x404040);
    for (auto _ : state) {
        g->fillRect(0, 0, screenWidth, screenHeight);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * screenBytes));
}
BENCHMARK(BM_FillRectOpaque);

void BM_Memcpy(benchmark::State& state) {
    // Both buffers are written here, before timing, so the loop measures copying rather than first
    // use of the memory.
    std::vector<uint32_t> from(screenBytes / 4, 0xFF123456u), to(screenBytes / 4);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), screenBytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * screenBytes));
}
BENCHMARK(BM_Memcpy);

void BM_DrawRegionOpaque(benchmark::State& state) {
    Ref<Image> screen = Image::createImage(screenWidth, screenHeight);
    Ref<Graphics> g = screen->getGraphics();
    Ref<Image> picture = patternImage(screenWidth, screenHeight);
    for (auto _ : state) {
        g->drawRegion(picture, 0, 0, screenWidth, screenHeight, Graphics::TRANS_NONE, 0, 0, 0);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * screenBytes));
}
BENCHMARK(BM_DrawRegionOpaque);

void drawSpriteOverTheScreen(benchmark::State& state, int32_t transform) {
    Ref<Image> screen = Image::createImage(screenWidth, screenHeight);
    Ref<Graphics> g = screen->getGraphics();
    Ref<Image> sprite = spriteImage(screenWidth, screenHeight);
    for (auto _ : state) {
        g->drawRegion(sprite, 0, 0, screenWidth, screenHeight, transform, 0, 0, 0);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * screenBytes));
}

void BM_DrawRegionAlpha(benchmark::State& state) {
    drawSpriteOverTheScreen(state, Graphics::TRANS_NONE);
}
BENCHMARK(BM_DrawRegionAlpha);

void BM_DrawRegionAlphaMirrored(benchmark::State& state) {
    drawSpriteOverTheScreen(state, Graphics::TRANS_MIRROR);
}
BENCHMARK(BM_DrawRegionAlphaMirrored);

// A sheet of sprite frames, each transparent around an opaque body with a soft edge.
Ref<Image> spriteSheet(int32_t frameWidth, int32_t frameHeight, int32_t frames) {
    Ref<Image> sheet = Image::createImage(frameWidth * frames, frameHeight);
    sheet->mutableImage = false;
    sheet->hasAlpha = true;
    Ref<Image> frame = spriteImage(frameWidth, frameHeight);
    for (int32_t y = 0; y < frameHeight; ++y) {
        for (int32_t f = 0; f < frames; ++f) {
            std::copy_n(frame->pixels.begin() + static_cast<std::ptrdiff_t>(y) * frameWidth, frameWidth,
                        sheet->pixels.begin() + static_cast<std::ptrdiff_t>(y) * sheet->width +
                            f * frameWidth);
        }
    }
    sheet->pixelsChanged();
    return sheet;
}

// The screen covered with 48 × 64 frames of a sprite sheet, as they are or mirrored.
void drawSpriteSheetOverTheScreen(benchmark::State& state, int32_t transform) {
    Ref<Image> screen = Image::createImage(screenWidth, screenHeight);
    Ref<Graphics> g = screen->getGraphics();
    Ref<Image> sheet = spriteSheet(48, 64, 8);
    for (auto _ : state) {
        int32_t frame = 0;
        for (int32_t y = 0; y < screenHeight; y += 64) {
            for (int32_t x = 0; x < screenWidth; x += 48, frame = (frame + 1) % 8) {
                g->drawRegion(sheet, frame * 48, 0, 48, 64, transform, x, y, 0);
            }
        }
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * screenBytes));
}

void BM_DrawSpriteSheet(benchmark::State& state) {
    drawSpriteSheetOverTheScreen(state, Graphics::TRANS_NONE);
}
BENCHMARK(BM_DrawSpriteSheet);

void BM_DrawSpriteSheetMirrored(benchmark::State& state) {
    drawSpriteSheetOverTheScreen(state, Graphics::TRANS_MIRROR);
}
BENCHMARK(BM_DrawSpriteSheetMirrored);

void BM_DrawStringLine(benchmark::State& state) {
    ensureFonts();
    Ref<Image> screen = Image::createImage(screenWidth, screenHeight);
    Ref<Graphics> g = screen->getGraphics();
    g->setFont(Font::getFont(0, 0, Font::SIZE_MEDIUM));
    Ref<String> line = make<String>(u"Press 5 to continue. Score 0012345, combo x12, 3 lives left!");
    g->drawString(line, 0, 0, 0); // renders the glyphs once, as the first paint would
    for (auto _ : state) {
        g->drawString(line, 10, 100, Graphics::TOP | Graphics::LEFT);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DrawStringLine);

// A typical play paint: a wrap-around background layer, a layer of alpha tiles, 40 actors with
// two sprites and a shadow each, and a HUD with bars, icons and two lines of text.
class PlayPaint {
public:
    // The background is 32 pixels larger than the screen each way, 1152 × 512. The other images
    // are sheets in one row: eight 32-pixel tiles, four 48 × 64 sprite frames and four 16-pixel
    // icons.
    PlayPaint()
        : background(patternImage(screenWidth + 32, screenHeight + 32)), tiles(spriteImage(256, 32)),
          sprites(spriteImage(48 * 4, 64)), icons(spriteImage(64, 16)) {
        // The objects only give the actors an identity: the same 40 are passed to placeActorMark
        // in each paint.
        for (int i = 0; i < 40; ++i) {
            actors.push_back(make<Object>());
        }
    }

    // The picture depends on the tick alone, so ticks 0 and 1 give two paints with the same
    // drawing calls at slightly moved places. Each mark is placed before the drawing it stands
    // for, so keep that order when adding layers.
    void operator()(Graphics& g, int32_t tick) const {
        const int32_t cameraX = 1000 + tick * 6;
        placeWorldMark(-cameraX, 0);
        drawBackground(g, cameraX / 2);
        placeTileLayerMark(1, -cameraX, 0);
        for (int32_t row = 0; row < 5; ++row) {
            // Starts one column early and ends one past the whole columns, so the right edge stays
            // covered at any camera offset. At cameraX = 1000 the offset is 8: column -1 lands at
            // -40, outside the screen, and column 35 covers 1112 to 1143.
            for (int32_t column = -1; column < screenWidth / 32 + 1; ++column) {
                // The tile is chosen by world column, so it keeps its picture while the camera
                // moves. Column 0 at cameraX = 1000 is world column 31, and 31 * 7 % 8 = 1 picks
                // the second tile.
                const int32_t worldColumn = column + cameraX / 32;
                g.drawRegion(tiles, (worldColumn * 7 % 8) * 32, 0, 32, 32, 0, column * 32 - cameraX % 32,
                             screenHeight - 160 + row * 32, 0);
            }
        }
        for (int32_t i = 0; i < 40; ++i) {
            // Speeds run from -2 to 2 pixels per tick. The remainder keeps its sign, so actor 0
            // stands at x = -2 on tick 1 instead of wrapping to the right edge.
            const int32_t x = (i * 97 + tick * (i % 5 - 2)) % screenWidth;
            const int32_t y = 200 + (i * 37) % 180;
            placeActorMark(actors[static_cast<std::size_t>(i)], x, y);
            // Sets the field directly because this value carries 0x60 in its top byte, whereas the
            // setColor calls here pass plain RGB.
            g.color = 0x60000000u;
            g.fillArc(x - 20, y + 28, 40, 10, 0, 360);
            g.drawRegion(sprites, (i % 4) * 48, 0, 48, 64, i % 2 == 0 ? 0 : Graphics::TRANS_MIRROR, x, y,
                         Graphics::HCENTER | Graphics::BOTTOM);
            g.drawRegion(sprites, ((i + 1) % 4) * 48, 0, 48, 64, 0, x + 10, y - 30,
                         Graphics::HCENTER | Graphics::BOTTOM);
        }
        placeScreenMark();
        g.setColor(0x000000);
        g.fillRect(8, 8, 204, 14);
        g.setColor(0xFF2020);
        g.fillRect(10, 10, 150 - tick % 50, 10);
        g.setColor(0xFFFFFF);
        // drawRect covers one pixel more than its width and height, so 203 × 13 outlines exactly
        // the 204 × 14 box filled above.
        g.drawRect(8, 8, 203, 13);
        for (int32_t i = 0; i < 4; ++i) {
            g.drawRegion(icons, i * 16, 0, 16, 16, 0, 230 + i * 20, 8, 0);
        }
        g.setFont(Font::getFont(0, Font::STYLE_BOLD, Font::SIZE_MEDIUM));
        g.drawString(make<String>(u"SCORE 0012345"), screenWidth - 10, 8, Graphics::TOP | Graphics::RIGHT);
        g.setFont(Font::getFont(0, 0, Font::SIZE_SMALL));
        g.drawString(make<String>(u"Combo x3  Stage 2-4"), screenWidth / 2, screenHeight - 4,
                     Graphics::HCENTER | Graphics::BOTTOM);
    }

    // The wrap-around buffer in its four pieces.
    void drawBackground(Graphics& g, int32_t scroll) const {
        markTileLayer(0, background, background->width, background->height, -scroll, 0, true);
        // Only the horizontal wrap needs a second piece. On tick 0 the scroll is 500, so the first
        // piece is 1152 - 500 = 652 wide and the second fills the other 468 from the image's left
        // edge. With bx of 32 or less, one piece covers the screen.
        const int32_t bx = scroll % background->width;
        const int32_t firstWidth = std::min(background->width - bx, screenWidth);
        g.drawRegion(background, bx, 0, firstWidth, screenHeight, 0, 0, 0, 0);
        if (firstWidth < screenWidth) {
            g.drawRegion(background, 0, 0, screenWidth - firstWidth, screenHeight, 0, firstWidth, 0, 0);
        }
    }

    Ref<Image> background, tiles, sprites, icons;
    std::vector<Ref<Object>> actors;
};

void BM_DrawInBetweenTypicalPaint(benchmark::State& state) {
    ensureFonts();
    // The bridge's in-between picture needs a started game and its screen; the paints themselves
    // are recorded here directly, as the paint driver would.
    DisplayState& shown = display();
    shown.gameStarted = true;
    ensureScreen(screenWidth, screenHeight);
    setInterpolation(true);
    Graphics& screenGraphics = *shown.screenGraphics;
    PlayPaint paint;
    // Records ticks 0 and 1, so the in-between picture has an earlier and a later paint to work
    // from. Recording ends before the timed loop, which measures drawInBetween alone.
    for (int32_t tick = 0; tick < 2; ++tick) {
        screenGraphics.setClip(0, 0, screenWidth, screenHeight);
        startPaintRecording(screenGraphics);
        paint(screenGraphics, tick);
        finishPaintRecording();
    }
    double alpha = 0.25;
    for (auto _ : state) {
        benchmark::DoNotOptimize(drawInBetween(alpha));
        // Cycles through 0.25, 0.5 and 0.75, values a double holds exactly.
        alpha = alpha < 0.7 ? alpha + 0.25 : 0.25;
        benchmark::ClobberMemory();
    }
    // Reports how many commands the later paint recorded, to set the time against.
    state.counters["commands"] = static_cast<double>(recording().latest.commands.size());
}
BENCHMARK(BM_DrawInBetweenTypicalPaint)->Unit(benchmark::kMicrosecond);

} // namespace
