// The tile renderer against a reference drawn pixel by pixel from the map: the tiles whose cells
// meet the view, from the right place of the tileset, with nothing past the map's edges, in both
// the direct and the ring-buffer mode.
#include "game/v.h"
#include "tests/game/DrawFixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace j2me::rules {
namespace {

constexpr uint32_t background = 0xFF102030;
constexpr int32_t tile = 16, sheetTiles = 4; // a 64 x 64 tileset of 16 tiles
constexpr int32_t columns = 10, rows = 6;    // a 160 x 96 layer
constexpr int32_t viewWidth = 50, viewHeight = 30;

Ref<Image> tileset() {
    Ref<Image> image = Image::createImage(tile * sheetTiles, tile * sheetTiles);
    for (int32_t y = 0; y < image->getHeight(); ++y) {
        for (int32_t x = 0; x < image->getWidth(); ++x) {
            image->pixels[static_cast<std::size_t>(y * image->getWidth() + x)] =
                0xFF000000u | static_cast<uint32_t>(x * 4) << 16 | static_cast<uint32_t>(y * 4) << 8 | 0x55;
        }
    }
    return image;
}

// Every cell's value: tiles 1..16 and empty cells, drawn as they are, mirrored (transform 2),
// flipped (1), turned half round (3) or with the axes swapped (4).
int32_t valueAt(int32_t column, int32_t row) {
    int32_t n = (column * 7 + row * 5) % 19;
    if (n > 16 || n == 0) {
        return 0;
    }
    const int32_t transforms[] = {0, 2, 1, 3, 4};
    return n | transforms[(column + 2 * row) % 5] << 12;
}

uint32_t expectedPixel(const Ref<Image>& sheet, int32_t layerX, int32_t layerY) {
    if (layerX < 0 || layerY < 0 || layerX >= columns * tile || layerY >= rows * tile) {
        return background;
    }
    int32_t value = valueAt(layerX / tile, layerY / tile);
    int32_t number = value & 0xFFF;
    if (number == 0) {
        return background;
    }
    int32_t sourceX = (number - 1) % sheetTiles * tile;
    int32_t sourceY = (number - 1) / sheetTiles * tile;
    int32_t inX = layerX % tile;
    int32_t inY = layerY % tile;
    switch (value >> 12) {
    case 1:
        inY = tile - 1 - inY;
        break;
    case 2:
        inX = tile - 1 - inX;
        break;
    case 3:
        inX = tile - 1 - inX;
        inY = tile - 1 - inY;
        break;
    case 4:
        std::swap(inX, inY);
        break;
    default:
        break;
    }
    return sheet->pixels[static_cast<std::size_t>((sourceY + inY) * sheet->getWidth() + sourceX + inX)];
}

TEST(TileRules, TheViewShowsTheMapsTilesAtEveryScrollPosition) {
    Ref<Image> sheet = tileset();
    for (bool buffered : {false, true}) {
        Ref<v> renderer = v::a_Lv(viewWidth, viewHeight);
        renderer->a(columns, rows, sheet, tile, tile);
        for (int32_t row = 0; row < rows; ++row) {
            for (int32_t column = 0; column < columns; ++column) {
                renderer->a(column, row, valueAt(column, row));
            }
        }
        renderer->a(0x102030, buffered);
        const std::pair<int32_t, int32_t> stops[] = {
            {0, 0},   {1, 0},   {15, 1}, {16, 16}, {17, 15}, {31, 2}, {110, 66}, {109, 65},
            {60, 40}, {61, 41}, {0, 66}, {110, 0}, {47, 33}, {5, 60}, {0, 0},    {-3, -2},
        };
        for (auto [x, y] : stops) {
            renderer->a_v(x, y);
            Ref<Image> picture = test::pictureOf(viewWidth, viewHeight, background);
            renderer->a(picture->getGraphics());
            int32_t wrong = 0;
            std::string first;
            for (int32_t py = 0; py < viewHeight; ++py) {
                for (int32_t px = 0; px < viewWidth; ++px) {
                    if (test::pixelAt(picture, px, py) != expectedPixel(sheet, x + px, y + py)) {
                        if (wrong++ == 0) {
                            first = std::to_string(px) + "," + std::to_string(py);
                        }
                    }
                }
            }
            EXPECT_EQ(wrong, 0) << (buffered ? "ring buffer" : "direct") << " scrolled to " << x << "," << y
                                << ", first wrong pixel at " << first;
        }
    }
}

} // namespace
} // namespace j2me::rules
