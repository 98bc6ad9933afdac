#include "game/j.h"
#include "game/v.h"
#include "tests/game/DrawFixtures.h"

#include <gtest/gtest.h>

#include <random>

namespace j2me {
namespace {

using test::pictureOf;
using test::spriteOf;

constexpr uint32_t background = 0xFF102030;

// A 64 x 64 tileset of sixteen 16-pixel tiles; every pixel differs, so a tile drawn from the wrong
// place or with the wrong transform shows.
Ref<Image> tileset() {
    Ref<Image> image = Image::createImage(64, 64);
    for (int32_t y = 0; y < 64; ++y) {
        for (int32_t x = 0; x < 64; ++x) {
            image->pixels[static_cast<std::size_t>(y * 64 + x)] =
                0xFF000000u | static_cast<uint32_t>(x * 4) << 16 | static_cast<uint32_t>(y * 4) << 8 | 0x55;
        }
    }
    return image;
}

// A 40 x 30 map of tiles in every transform, with empty cells and a few decorations.
Ref<v> layerOf(bool buffered) {
    Ref<v> renderer = v::a_Lv(200, 120);
    renderer->a(40, 30, tileset(), 16, 16);
    std::mt19937 random(7);
    for (int32_t row = 0; row < 30; ++row) {
        for (int32_t column = 0; column < 40; ++column) {
            uint32_t roll = random();
            int32_t tile = static_cast<int32_t>(roll % 20);
            int32_t value = tile > 16 ? 0 : tile | static_cast<int32_t>((roll >> 8) % 8) << 12;
            renderer->a(column, row, value);
        }
    }
    Ref<Image> sheet = pictureOf(24, 10, 0xFFEE3311);
    sheet->pixels[5] = 0xFF00FF00;
    Ref<j> sprite = spriteOf(sheet, {-12, -10, 0, 0, 24, 10, 0, 0, 0, 0});
    for (auto [x, y] : {std::pair{30, 40}, {199, 119}, {400, 250}, {637, 478}, {208, 130}}) {
        renderer->a(sprite, x, y, 0);
        renderer->a(sprite, x + 3, y + 50, 2);
    }
    renderer->a(0x102030, buffered);
    return renderer;
}

Ref<Image> drawn(const Ref<v>& renderer) {
    Ref<Image> picture = pictureOf(200, 120, background);
    renderer->a(picture->getGraphics());
    return picture;
}

// Scrolling a little redraws only the exposed strips of the ring buffer; the picture must still
// equal the one drawn from scratch in direct mode at every stop.
TEST(TileRenderer, RingBufferDrawsWhatDirectDrawingDraws) {
    Ref<v> ring = layerOf(true);
    Ref<v> direct = layerOf(false);
    ASSERT_TRUE(ring->buffered);
    const std::pair<int32_t, int32_t> stops[] = {
        {0, 0},     {5, 0},     {5, 3},     {5, 3},   {17, 31}, {16, 15},   {200, 120}, {201, 121},
        {399, 239}, {440, 360}, {420, 345}, {0, 360}, {1, 359}, {190, 20},  {390, 20},  {385, 140},
        {0, 0},     {199, 119}, {3, 240},   {440, 0}, {439, 1}, {250, 100}, {50, 300},  {51, 299},
    };
    for (auto [x, y] : stops) {
        SCOPED_TRACE(testing::Message() << "scrolled to " << x << ", " << y);
        ring->a_v(x, y);
        direct->a_v(x, y);
        Ref<Image> fromRing = drawn(ring);
        Ref<Image> fromMap = drawn(direct);
        int32_t differing = 0;
        for (std::size_t k = 0; k < fromRing->pixels.size(); ++k) {
            differing += fromRing->pixels[k] != fromMap->pixels[k];
        }
        ASSERT_EQ(differing, 0);
    }
}

TEST(TileRenderer, DirectDrawingKeepsToTheClipAndSkipsEmptyCells) {
    Ref<v> renderer = v::a_Lv(64, 32);
    renderer->a(4, 2, tileset(), 16, 16);
    renderer->a(0, 0, 1);
    renderer->a(1, 0, 6 | 2 << 12);
    renderer->a(9, 9, 3); // outside the map: ignored
    Ref<Image> picture = pictureOf(64, 32, background);
    Ref<Graphics> g = picture->getGraphics();
    g->setClip(8, 0, 56, 32);
    renderer->a(g);
    EXPECT_EQ(test::pixelAt(picture, 7, 0), background) << "left of the clip";
    EXPECT_EQ(test::pixelAt(picture, 8, 0), tileset()->pixels[8]);
    // Tile 6 (source 16, 16) mirrored: its right edge shows at the cell's left.
    EXPECT_EQ(test::pixelAt(picture, 16, 0), tileset()->pixels[16 * 64 + 31]);
    EXPECT_EQ(test::pixelAt(picture, 40, 5), background) << "an empty cell draws nothing";
}

// The interpolation keeps every ring buffer it is shown, so renderers pass theirs on.
TEST(TileRenderer, ABufferedRendererTakesOverAReleasedRingBuffer) {
    Ref<v> first = v::a_Lv(50, 40);
    first->a(0x10, true);
    ASSERT_TRUE(first->buffer);
    Image* ring = first->buffer.get();
    first->releaseBuffer();
    EXPECT_FALSE(first->buffer);
    Ref<v> second = v::a_Lv(50, 40);
    second->a(0x10, true);
    EXPECT_EQ(second->buffer.get(), ring);
    Ref<v> third = v::a_Lv(50, 40);
    third->a(0x10, true);
    EXPECT_NE(third->buffer.get(), ring) << "a buffer in use is not shared";
    Ref<v> other = v::a_Lv(60, 40);
    second->releaseBuffer();
    other->a(0x10, true);
    EXPECT_NE(other->buffer.get(), ring) << "a buffer of another size is not taken";
}

} // namespace
} // namespace j2me
