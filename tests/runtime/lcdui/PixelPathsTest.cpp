// The portable and the AVX2 span loops, and the run-based region copy, held against the plain
// pixel-by-pixel forms over random images, clips and every transform.
#include "runtime/lcdui/PixelPaths.h"
#include "runtime/lcdui/Graphics.h"
#include "runtime/lcdui/Pixels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace j2me {
namespace {

// The sets to hold against the plain one; the AVX2 set only where the processor runs it.
std::vector<PixelPathKind> fastKinds() {
    // The portable set needs no processor support, so the comparisons run on every machine.
    std::vector<PixelPathKind> kinds{PixelPathKind::portable};
    if (widePixelPathsSupported()) {
        kinds.push_back(PixelPathKind::wide);
    }
    return kinds;
}

// Used in failure messages, to tell which set differed.
const char* nameOf(PixelPathKind kind) {
    return kind == PixelPathKind::wide ? "wide" : kind == PixelPathKind::portable ? "portable" : "plain";
}

// The chosen set is process-wide, so the fixture remembers the one in use and puts it back after
// each test.
class PixelPathsTest : public ::testing::Test {
protected:
    void SetUp() override { chosen = pixelPaths().kind; }
    void TearDown() override { usePixelPaths(chosen); }

    // Pixels in stretches of one kind each: opaque, clear, one translucent alpha, or any alpha.
    uint32_t randomPixel(int kind) {
        // Clear pixels keep a random colour under alpha 0, so a loop that wrongly copies them
        // changes the target visibly.
        const uint32_t colour = random() & 0xFFFFFFu;
        switch (kind) {
        case 0:
            return 0xFF000000u | colour;
        case 1:
            return colour;
        case 2:
            return 0x80000000u | colour;
        default:
            return random();
        }
    }

    // Gives exactly count pixels in stretches of 1 to 24, the last one cut short if need be. Such
    // lengths put changes of kind both inside and across blocks of eight.
    std::vector<uint32_t> stretches(std::size_t count) {
        std::vector<uint32_t> pixels;
        while (pixels.size() < count) {
            const int kind = static_cast<int>(random() % 4);
            for (uint32_t n = 1 + random() % 24; n > 0 && pixels.size() < count; --n) {
                pixels.push_back(randomPixel(kind));
            }
        }
        return pixels;
    }

    // Without opaque, the pixels keep mixed alpha even when hasAlpha is false; that pairing tests
    // the forcing of alpha. pixelsChanged comes last because the pixels were written directly, and
    // its argument states whether they are all opaque.
    Ref<Image> randomImage(int32_t width, int32_t height, bool hasAlpha, bool opaque) {
        Ref<Image> image = Image::createImage(width, height);
        image->pixels = stretches(image->pixels.size());
        if (opaque) {
            for (uint32_t& pixel : image->pixels) {
                pixel |= 0xFF000000u;
            }
        }
        image->hasAlpha = hasAlpha;
        image->pixelsChanged(opaque);
        return image;
    }

    uint32_t random() { return static_cast<uint32_t>(engine()); }
    // n must be above 0; the result is 0 to n - 1.
    int32_t below(int32_t n) { return static_cast<int32_t>(random() % static_cast<uint32_t>(n)); }

    // The seed is fixed and each test gets a new fixture, so a test draws the same numbers on each
    // run and a failing round can be repeated.
    std::mt19937 engine{20270103};
    PixelPathKind chosen = PixelPathKind::plain;
};

TEST_F(PixelPathsTest, SpanLoopsMatchThePlainOnesForEveryLengthTailAndAlignment) {
    using Loop = void (*PixelPaths::*)(uint32_t*, const uint32_t*, std::size_t);
    // Pointers to members let one entry pick the same loop out of both sets.
    const std::pair<const char*, Loop> loops[] = {
        {"copy", &PixelPaths::copy},
        {"copyOpaque", &PixelPaths::copyOpaque},
        {"copyReversed", &PixelPaths::copyReversed},
        {"copyReversedOpaque", &PixelPaths::copyReversedOpaque},
        {"blend", &PixelPaths::blend},
        {"blendReversed", &PixelPaths::blendReversed},
    };
    usePixelPaths(PixelPathKind::plain);
    // This reference must go on naming the plain set after usePixelPaths selects another one;
    // otherwise both sides of the comparison would run the same loops.
    const PixelPaths& plain = pixelPaths();
    for (PixelPathKind kind : fastKinds()) {
        ASSERT_TRUE(usePixelPaths(kind));
        const PixelPaths& fast = pixelPaths();
        for (std::size_t length = 0; length < 300; ++length) {
            // Room on both sides shows a loop that writes past its span or reads outside it; the
            // spans start at every place within a block of eight, where aligned stores begin
            // differently.
            const std::vector<uint32_t> source = stretches(length + 24);
            // The spans begin 8 pixels in plus a shift of up to 7, which leaves at least 9 spare
            // pixels behind them.
            const std::vector<uint32_t> destination = stretches(length + 24);
            for (std::size_t shift = 0; shift < 8; ++shift) {
                // Gives 0, 3, 6, 1, 4, 7, 2, 5, so source and target are aligned alike only for
                // shifts 0 and 4.
                const std::size_t sourceShift = shift * 3 % 8;
                for (const auto& [name, loop] : loops) {
                    const bool reversed = name == std::string_view("copyReversed") ||
                                          name == std::string_view("copyReversedOpaque") ||
                                          name == std::string_view("blendReversed");
                    // Reversed loops start at the last source pixel and read downward. With length
                    // 5 and shift 1, sourceShift is 3, so they start at 8 + 3 + 4 = 15 and end at
                    // 11.
                    const uint32_t* from = source.data() + 8 + sourceShift + (reversed ? length - 1 : 0);
                    std::vector<uint32_t> expected = destination, actual = destination;
                    (plain.*loop)(expected.data() + 8 + shift, from, length);
                    (fast.*loop)(actual.data() + 8 + shift, from, length);
                    // Compares the whole buffers, margins included, not just the span.
                    ASSERT_EQ(actual, expected)
                        << nameOf(kind) << " " << name << " " << length << " " << shift;
                }
            }
            // Three rows of `length` pixels, apart by more than a row.
            std::vector<uint32_t> expectedRows = stretches(3 * (length + 5)), actualRows = expectedRows;
            const std::vector<uint32_t> sourceRows = stretches(3 * (length + 7));
            // Strides count pixels, not bytes. They differ, so mixing them up would shift the
            // later rows, and the 5 pixels after each target row must keep their values.
            const auto targetStride = static_cast<std::ptrdiff_t>(length + 5);
            const auto sourceStride = static_cast<std::ptrdiff_t>(length + 7);
            plain.copyRows(expectedRows.data(), targetStride, sourceRows.data(), sourceStride, length, 3);
            fast.copyRows(actualRows.data(), targetStride, sourceRows.data(), sourceStride, length, 3);
            ASSERT_EQ(actualRows, expectedRows) << nameOf(kind) << " copyRows " << length;
            // Both ends of the alpha range, their neighbours, where a shortcut for clear or opaque
            // could reach too far, and one value between.
            for (uint32_t alpha : {0u, 1u, 0x60u, 0xFEu, 0xFFu}) {
                const uint32_t color = alpha << 24 | (random() & 0xFFFFFFu);
                std::vector<uint32_t> expected = destination, actual = destination;
                // fillSpan takes no set as an argument but uses the selected one, so the selection
                // is switched around each call. It ends on kind, as the loop expects.
                usePixelPaths(PixelPathKind::plain);
                fillSpan(expected.data() + 8, length, color);
                usePixelPaths(kind);
                fillSpan(actual.data() + 8, length, color);
                ASSERT_EQ(actual, expected) << nameOf(kind) << " fill " << alpha << " " << length;
            }
        }
    }
}

TEST_F(PixelPathsTest, RegionsMatchThePlainCopyOverImagesClipsAndTransforms) {
    for (PixelPathKind kind : fastKinds()) {
        for (int round = 0; round < 3000; ++round) {
            // Every third round has no alpha flag. Of those, even rounds have opaque pixels (0, 6,
            // 12) and odd ones mixed alpha (3, 9), which has to be drawn as opaque.
            const bool hasAlpha = round % 3 != 0;
            const Ref<Image> source =
                randomImage(1 + below(80), 1 + below(24), hasAlpha, !hasAlpha && round % 2 == 0);
            // The corner is drawn first and the size from what is left, so the region stays inside
            // the source: with width 10 and xSrc 7, the width is 1 to 3.
            const int32_t xSrc = below(source->width), ySrc = below(source->height);
            const int32_t width = 1 + below(source->width - xSrc), height = 1 + below(source->height - ySrc);
            // Transform 9 is none of the eight; it draws as the identity.
            const int32_t transform = round % 10 == 9 ? 9 : round % 8;
            // The horizontal anchor changes every 8 rounds and the vertical one every 16, so each
            // pair of anchors meets a full cycle of transforms.
            const int32_t anchor = (round / 8 % 2 == 0 ? Graphics::LEFT : Graphics::HCENTER) |
                                   (round / 16 % 2 == 0 ? Graphics::TOP : Graphics::BOTTOM);
            // The position reaches past every edge of the 70 by 28 canvas. The clip may start left
            // of or above it, and may be empty, as its width and height can be 0.
            const int32_t x = below(100) - 20, y = below(40) - 10;
            const int32_t clipX = below(40) - 10, clipY = below(20) - 5;
            const int32_t clipW = below(100), clipH = below(40);
            const Ref<Image> canvas = randomImage(70, 28, false, true);
            // Each call draws on a new copy of the canvas, but all calls share the source, so
            // whatever the source keeps from one drawing is there for the next.
            auto drawWith = [&](PixelPathKind paths) {
                usePixelPaths(paths);
                Ref<Image> target = Image::snapshotOf(*canvas);
                Ref<Graphics> g = target->getGraphics();
                g->setClip(clipX, clipY, clipW, clipH);
                g->drawRegion(source, xSrc, ySrc, width, height, transform, x, y, anchor);
                return target->pixels;
            };
            const std::vector<uint32_t> expected = drawWith(PixelPathKind::plain);
            // The first drawing finds the source's runs; drawn again, a mirrored region is read
            // from the mirrored copy kept with them.
            for (const char* drawing : {"first", "again"}) {
                const std::vector<uint32_t> actual = drawWith(kind);
                // The message below reads through differing, which is valid only when a mismatch
                // was found; gtest builds it only on failure.
                const auto differing = std::mismatch(actual.begin(), actual.end(), expected.begin()).first;
                ASSERT_TRUE(differing == actual.end())
                    << nameOf(kind) << " round " << round << " transform " << transform << " alpha "
                    << hasAlpha << " drawn " << drawing << ": pixel " << differing - actual.begin() << " is "
                    << std::hex << *differing << ", not "
                    << expected[static_cast<std::size_t>(differing - actual.begin())];
            }
        }
    }
}

TEST_F(PixelPathsTest, ImagesDrawnIntoOrWrittenAgainDrawWithTheirNewPixels) {
    for (PixelPathKind kind : fastKinds()) {
        ASSERT_TRUE(usePixelPaths(kind));
        // A clear mutable image with alpha, drawn once so that its runs (none) are found.
        Ref<Image> clear = randomImage(40, 6, true, false);
        // Clears only the alpha and leaves the colours, so a pixel copied by mistake would show.
        for (uint32_t& pixel : clear->pixels) {
            pixel &= 0x00FFFFFFu;
        }
        Ref<Image> sprite = Image::snapshotOf(*clear);
        Ref<Image> canvas = Image::createImage(40, 6);
        Ref<Graphics> g = canvas->getGraphics();
        g->drawImage(sprite, 0, 0, 0);
        // A new image starts white, and drawing a fully clear sprite must leave all 40 * 6 pixels
        // so.
        EXPECT_EQ(canvas->pixels, std::vector<uint32_t>(240, 0xFFFFFFFFu)) << nameOf(kind) << ": clear";

        Ref<Graphics> intoSprite = sprite->getGraphics();
        intoSprite->setColor(0x123456);
        // Nothing here calls pixelsChanged: drawing through Graphics must by itself make the
        // sprite forget that it had no runs. Column 10, read below, lies within the filled columns
        // 5 to 24.
        intoSprite->fillRect(5, 0, 20, 6);
        g->drawImage(sprite, 0, 0, 0);
        for (int32_t y = 0; y < 6; ++y) {
            EXPECT_EQ(canvas->pixels[static_cast<std::size_t>(y * 40 + 10)], 0xFF123456u)
                << nameOf(kind) << ": drawn into, row " << y;
        }

        // Positions 30 and 31 are in row 0, right of the filled rectangle. Pixels written directly
        // need the pixelsChanged call, or old runs would be used.
        sprite->pixels[30] = 0x00000000u;
        sprite->pixels[31] = 0xFF654321u;
        sprite->pixelsChanged();
        // Repaints the canvas, so the clear pixel must show this colour and not what an earlier
        // drawing left there.
        g->setColor(0xABCDEF);
        g->fillRect(0, 0, 40, 6);
        g->drawImage(sprite, 0, 0, 0);
        EXPECT_EQ(canvas->pixels[30], 0xFFABCDEFu) << nameOf(kind) << ": written clear";
        EXPECT_EQ(canvas->pixels[31], 0xFF654321u) << nameOf(kind) << ": written opaque";

        // An image whose pixels stopped being opaque is copied with their alpha forced again.
        Ref<Image> opaque = Image::createImage(8, 1);
        // The image has no alpha flag, so this pixel must arrive opaque although its own alpha is
        // 0.
        opaque->pixels[3] = 0x00112233u;
        opaque->pixelsChanged();
        g->drawImage(opaque, 0, 0, 0);
        EXPECT_EQ(canvas->pixels[3], 0xFF112233u) << nameOf(kind) << ": alpha forced";
    }
}

TEST_F(PixelPathsTest, AnImageDrawnMirroredAgainDrawsThePixelsItHasNow) {
    // The two ways an image can change, by direct writes with pixelsChanged and by drawing. Both
    // end in the same solid green, so one expected picture serves both.
    struct Change {
        const char* name;
        void (*apply)(Image& sprite);
    };
    const Change changes[] = {
        {"written",
         [](Image& sprite) {
             std::fill(sprite.pixels.begin(), sprite.pixels.end(), 0xFF00FF00u);
             sprite.pixelsChanged();
         }},
        {"drawn into",
         [](Image& sprite) {
             Ref<Graphics> g = sprite.getGraphics();
             g->setColor(0x00FF00);
             g->fillRect(0, 0, sprite.width, sprite.height);
         }},
    };
    for (PixelPathKind kind : fastKinds()) {
        // Both transforms read source rows from right to left, which is when the mirrored copy is
        // used.
        for (int32_t transform : {Graphics::TRANS_MIRROR, Graphics::TRANS_ROT180}) {
            for (const Change& change : changes) {
                ASSERT_TRUE(usePixelPaths(kind));
                Ref<Image> sprite = randomImage(37, 5, true, false);
                // The "drawn into" change calls getGraphics on the sprite, which needs a mutable
                // image.
                sprite->mutableImage = true;
                Ref<Image> canvas = Image::createImage(37, 5);
                Ref<Graphics> g = canvas->getGraphics();
                // Drawn mirrored twice, the second time from the mirrored copy.
                g->drawRegion(sprite, 0, 0, 37, 5, transform, 0, 0, 0);
                g->drawRegion(sprite, 0, 0, 37, 5, transform, 0, 0, 0);
                // Makes sure the copy really exists before the change; without it, the checks
                // below could pass with nothing stale to find.
                const MirroredPixels* mirror = sprite->alphaRuns().mirrored(sprite->pixels.data());
                ASSERT_NE(mirror, nullptr) << nameOf(kind) << " " << transform;
                EXPECT_EQ(mirror->pixels.size(), sprite->pixels.size()) << nameOf(kind) << " " << transform;

                change.apply(*sprite);
                g->drawRegion(sprite, 0, 0, 37, 5, transform, 0, 0, 0);
                // The second drawing checks that a mirrored copy made after the change holds the
                // new pixels too. Opaque green covers the whole canvas, so one old pixel is enough
                // to fail.
                g->drawRegion(sprite, 0, 0, 37, 5, transform, 0, 0, 0);
                EXPECT_EQ(canvas->pixels, std::vector<uint32_t>(37 * 5, 0xFF00FF00u))
                    << nameOf(kind) << " " << transform << " " << change.name;
            }
        }
    }
}

TEST_F(PixelPathsTest, AnImageDrawnOntoItselfMatchesThePlainCopy) {
    for (PixelPathKind kind : fastKinds()) {
        for (int32_t transform = 0; transform < 8; ++transform) {
            const Ref<Image> original = randomImage(30, 30, transform % 2 == 0, false);
            original->mutableImage = true;
            // Each call selects its own set and works on its own snapshot, so the order in which
            // the two sides below are evaluated does not matter.
            auto drawWith = [&](PixelPathKind paths) {
                usePixelPaths(paths);
                Ref<Image> image = Image::snapshotOf(*original);
                // Source columns 2 to 21 and rows 3 to 22 overlap target columns 5 to 24 and rows
                // 4 to 23. A copy that read pixels it had already written would differ.
                image->getGraphics()->drawRegion(image, 2, 3, 20, 20, transform, 5, 4, 0);
                return image->pixels;
            };
            EXPECT_EQ(drawWith(kind), drawWith(PixelPathKind::plain)) << nameOf(kind) << " " << transform;
        }
    }
}

} // namespace
} // namespace j2me
