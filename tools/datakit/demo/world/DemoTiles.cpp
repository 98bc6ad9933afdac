// The demo's tilesets: a main tileset for each of four themes, its tiles in fixed roles, and the
// back scenery tilesets cut from two painted panoramas.

#include "tools/datakit/demo/world/DemoTiles.h"

#include "tools/datakit/Errors.h"
#include "tools/datakit/PngWriter.h"
#include "tools/datakit/demo/drawing/Picture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>

namespace datakit::demo {
namespace {

constexpr double pi = 3.14159265358979323846;
constexpr int sheetColumns = 8;
// The tile's side as a double, so coordinates computed from it keep their fractions.
constexpr double ts = tileSize;

// A repeatable value in [0, 1) for a pixel and a seed.
double noise(int x, int y, uint32_t seed) {
    // Unsigned arithmetic wraps on overflow, so large or negative coordinates still hash to a
    // defined value.
    uint32_t h =
        static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // The low 24 bits over 2^24: the largest result is 16777215 / 16777216, which stays below 1.
    return (h & 0xFFFFFF) / double(0x1000000);
}

// The colours of a theme, light to dark within each material.
struct Palette {
    // paletteOf fills these fields by position, so a field added or moved here must be added or
    // moved in each theme's list too. Colours are 0xAARRGGBB.
    uint32_t capLight, cap, capDark;    // the ground's top surface
    uint32_t soilLight, soil, soilDark; // the ground's body
    uint32_t deep;
    uint32_t stoneLight, stone, stoneDark, mortar; // masonry
    uint32_t wood, woodDark;
    uint32_t metal, metalDark;
    uint32_t plant, plantDark;
    uint32_t water, waterDark;
};

Palette paletteOf(Theme theme) {
    switch (theme) {
    case Theme::Road:
        return {0xFFB8B0A0, 0xFF8E877A, 0xFF5E584E, 0xFF8A6A4E, 0xFF6E523C, 0xFF4E3A2A, 0xFF33261C,
                0xFFC8BCA4, 0xFFA89A80, 0xFF7A6E5C, 0xFF4A4238, 0xFF8A5A32, 0xFF5A3A20, 0xFF9AA0A8,
                0xFF5A6068, 0xFF7A8A4A, 0xFF4A5A2A, 0xFF4A6A7A, 0xFF2A4050};
    case Theme::Forest:
        return {0xFF8ED05A, 0xFF5AA83A, 0xFF3A7A26, 0xFF7A5A3A, 0xFF5E4430, 0xFF432F20, 0xFF2C1E14,
                0xFFA8B49A, 0xFF84907A, 0xFF5E6856, 0xFF3A4236, 0xFF7A5230, 0xFF4E321C, 0xFF8A9AA0,
                0xFF4E5A60, 0xFF4AA04A, 0xFF246A2E, 0xFF3A8AA0, 0xFF1E5A70};
    case Theme::Cave:
        return {0xFF9A8ACA, 0xFF6E5EA0, 0xFF4A3E74, 0xFF5A4E6A, 0xFF463C56, 0xFF322A40, 0xFF201A2C,
                0xFF8A86A0, 0xFF6A6680, 0xFF4A465E, 0xFF2E2A3C, 0xFF6A5038, 0xFF443222, 0xFF8AD8F0,
                0xFF3A8AB0, 0xFF5AC8C0, 0xFF2A7A80, 0xFF2A5AA0, 0xFF16306A};
    case Theme::Castle:
        return {0xFFC4C8D0, 0xFF9AA0AC, 0xFF6A707E, 0xFF7E8290, 0xFF646876, 0xFF4A4E5C, 0xFF30333E,
                0xFFB0B4C0, 0xFF8C90A0, 0xFF646878, 0xFF3C3E4A, 0xFF7A4A2A, 0xFF4A2A16, 0xFFD0B060,
                0xFF8A6A20, 0xFF6A8A4A, 0xFF3A5A2A, 0xFF3A5A8A, 0xFF1E3060};
    }
    // Reached only by a value outside the four themes; every colour is then 0.
    return {};
}

// Picks one of three shades by a noise value, so surfaces look grainy but stay few-coloured.
uint32_t grain(uint32_t light, uint32_t mid, uint32_t dark, double n) {
    // About 12% of pixels turn dark and 10% light, the rest stay mid: 0.05 gives dark, 0.5 mid and
    // 0.95 light.
    return n < 0.12 ? dark : n > 0.9 ? light : mid;
}

// Draws the tiles of one theme. Each helper paints in layers, later ones covering earlier ones, so
// the order of the calls is part of the picture. Noise seeds are fixed, which makes a role come
// out the same on each run.
class TilePainter {
public:
    TilePainter(Theme theme) : theme(theme), c(paletteOf(theme)) {}

    // A role without a case gives the same untouched picture as Blank.
    Picture draw(uint16_t role) const {
        Picture p(tileSize, tileSize);
        switch (role) {
        case tile::Blank:
            break;
        case tile::Top:
            // The soil fills the whole tile, so the cap has to follow it.
            soil(p, 0, 1);
            cap(p, 0, 2);
            break;
        case tile::TopAlt:
            soil(p, 0, 3);
            cap(p, 0, 4);
            pebble(p, 14, 15, 3);
            break;
        case tile::TopCorner:
            corner(p);
            break;
        case tile::Fill:
            soil(p, 0, 5);
            break;
        case tile::FillAlt:
            soil(p, 0, 6);
            // Pebbles and another seed set this tile apart from Fill, so that a large area of
            // ground can mix the two.
            pebble(p, 9, 12, 5);
            pebble(p, 18, 5, 2.5);
            break;
        case tile::Deep:
            deep(p);
            break;
        case tile::Side:
            soil(p, 0, 7);
            side(p);
            break;
        case tile::Under:
            under(p, false);
            break;
        case tile::UnderCorner:
            under(p, true);
            break;
        case tile::PlatformEnd:
            platform(p, true);
            break;
        case tile::Platform:
            platform(p, false);
            break;
        case tile::Beam:
            beam(p, false);
            break;
        case tile::BeamEnd:
            beam(p, true);
            break;
        case tile::Spikes:
            spikes(p);
            break;
        case tile::Wall:
            wall(p, false);
            break;
        case tile::WallTop:
            wall(p, true);
            break;
        case tile::Column:
            column(p, 0);
            break;
        case tile::Capital:
            column(p, 1);
            break;
        case tile::ColumnBase:
            column(p, 2);
            break;
        case tile::ArchTop:
            arch(p, true);
            break;
        case tile::ArchBottom:
            arch(p, false);
            break;
        case tile::Fence:
            fence(p);
            break;
        case tile::GrassFront:
            grassFront(p);
            break;
        case tile::RockFront:
            rockFront(p);
            break;
        case tile::Vines:
            vines(p);
            break;
        case tile::Water:
            water(p, true);
            break;
        case tile::WaterDeep:
            water(p, false);
            break;
        default:
            break;
        }
        return p;
    }

private:
    Theme theme;
    Palette c;

    // Fills from `top` down to the tile's lower edge. The seed changes only the grain; the bands
    // depend on the position alone and are shared by all tiles painted through here.
    void soil(Picture& p, double top, uint32_t seed) const {
        p.paint(rectangle(0, top, ts, ts - top), [&](double x, double y) {
            // Halving the whole pixel coordinates gives 2 × 2 pixels the same noise, which makes
            // the grain coarser than single pixels.
            double n = noise(static_cast<int>(x) / 2, static_cast<int>(y) / 2, seed + 100);
            // Layered earth: faint horizontal bands under the grain.
            double band = std::sin(y * 0.7 + 1.3 * std::sin(x * 0.2)) * 0.5 + 0.5;
            // A band darkens only the middle shade, so light grains still show inside it.
            return grain(c.soilLight, band > 0.8 ? c.soilDark : c.soil, c.soilDark, n);
        });
    }

    void deep(Picture& p) const {
        p.paint(rectangle(0, 0, ts, ts), [&](double x, double y) {
            // Blocks of 3 × 3 pixels, about one in five of them lighter than `deep`.
            double n = noise(static_cast<int>(x) / 3, static_cast<int>(y) / 3, 77);
            return n < 0.2 ? c.soilDark : c.deep;
        });
    }

    // The surface layer on top of the ground, `left` pixels in from the left edge.
    void cap(Picture& p, double left, uint32_t seed) const {
        switch (theme) {
        case Theme::Road: // cobbles
            p.paint(rectangle(left, 0, ts - left, 8), c.capDark);
            for (int k = 0; k < 3; ++k) {
                // An even seed puts the stones at 0, 8 and 16 from `left`; an odd one, like the 9
                // from corner, at 2, 10 and 18. That last stone ends at 25, one pixel past the
                // tile, which the test below allows for.
                double x = left + k * 8 + (seed % 2) * 2;
                if (x + 7 <= ts + 4) {
                    p.paint(roundedRectangle(x, 1, 7, 6, 2), k % 2 ? c.cap : c.capLight);
                }
            }
            p.paint(rectangle(left, 8, ts - left, 1), c.soilDark);
            break;
        case Theme::Forest: // grass with blades standing over the edge
            // The turf starts at row 3, leaving the rows above it for the blades.
            p.paint(rectangle(left, 3, ts - left, 6), [&](double x, double y) {
                return grain(c.capLight, c.cap, c.capDark,
                             noise(static_cast<int>(x), static_cast<int>(y), seed));
            });
            for (int k = 0; k < 6; ++k) {
                // Blades stand 4 pixels apart, each pushed right by up to 2. The last starts from
                // 22, so it is dropped when its push takes it to 23 or more.
                double x = left + 2 + k * 4 + noise(k, 1, seed) * 2;
                if (x < ts - 1) {
                    p.paint(polygon({{x - 1.5, 4}, {x + 1.5, 4}, {x + 0.5, 0}}), k % 2 ? c.capLight : c.cap);
                }
            }
            p.paint(rectangle(left, 9, ts - left, 2), c.capDark);
            break;
        case Theme::Cave: // a rocky rim with a glint of crystal
            p.paint(rectangle(left, 0, ts - left, 7), [&](double x, double y) {
                // The two top rows are always light, which gives the rim a clear edge; only the
                // rows below are grained.
                return y < 2 ? c.capLight : grain(c.capLight, c.cap, c.capDark, noise(int(x), int(y), seed));
            });
            p.paint(polygon({{left + 4, 7}, {left + 10, 7}, {left + 7, 11}}), c.capDark);
            break;
        case Theme::Castle: // a cut slab with a bevel
            p.paint(rectangle(left, 0, ts - left, 7), c.cap);
            p.paint(rectangle(left, 0, ts - left, 2), c.capLight);
            p.paint(rectangle(left, 6, ts - left, 1), c.capDark);
            // The joint between two slabs, at column 11 unless the cap itself starts further
            // right.
            p.paint(rectangle(std::max(left, 11.0), 2, 1, 4), c.capDark);
            break;
        }
    }

    void pebble(Picture& p, double x, double y, double r) const {
        // Three ellipses, each smaller and further to the upper left than the one before, so the
        // light seems to come from there. The second is r - 0.8 high, so r must be larger than
        // 0.8.
        p.paint(ellipse(x, y, r + 1, r), c.stoneDark);
        p.paint(ellipse(x - 0.5, y - 0.5, r, r - 0.8), c.stone);
        p.paint(ellipse(x - 1, y - 1.2, r * 0.4, r * 0.3), c.stoneLight);
    }

    // The left end of a ground top: rounded off, with the face darker.
    void corner(Picture& p) const {
        // The square is 8 pixels larger than the tile, so its other three rounded corners fall
        // outside and only the upper left one shows.
        Shape body = roundedRectangle(0, 0, ts + 8, ts + 8, 7);
        p.paint(intersect(body, rectangle(0, 0, ts, ts)), [&](double x, double y) {
            // The same grain that soil gives for seed 8, but without the bands.
            double n = noise(static_cast<int>(x) / 2, static_cast<int>(y) / 2, 108);
            return grain(c.soilLight, c.soil, c.soilDark, n);
        });
        p.paint(intersect(body, rectangle(0, 0, 3, ts)), c.soilDark);
        // The cap is drawn on a picture of its own because it paints full rectangles. Painted
        // straight onto the tile, it would fill the rounded corner again; this way it can be
        // copied pixel by pixel through a mask.
        Picture capped(tileSize, tileSize);
        cap(capped, 0, 9);
        for (int y = 0; y < tileSize; ++y) {
            for (int x = 0; x < tileSize; ++x) {
                // The half pixel tests the pixel's centre. The first four rows are copied even
                // outside the curve, so the walking surface reaches the tile's left edge at full
                // height.
                if (body.contains(x + 0.5, y + 0.5) || y < 4) {
                    uint32_t v = capped.pixels()[y * tileSize + x];
                    // Pixels the cap left clear are skipped, so the soil below them stays.
                    if (v >> 24) {
                        p.blend(x, y, v, 1);
                    }
                }
            }
        }
        // A lip to grab: the cap reaches one pixel over the face.
        p.paint(rectangle(0, 0, 4, 3), c.capDark);
    }

    // Paints only the four leftmost columns, over soil that must already be there.
    void side(Picture& p) const {
        p.paint(rectangle(0, 0, 3, ts), c.soilDark);
        // The fourth column changes between dark and mid every three rows, which roughens the line
        // between face and soil.
        p.paint(rectangle(3, 0, 1, ts),
                [&](double, double y) { return int(y) % 6 < 3 ? c.soilDark : c.soil; });
    }

    // The underside of an overhang: the body ends in a ragged edge.
    void under(Picture& p, bool cornerPiece) const {
        // The lower edge wavers between 16 and 20, and whatever is below it stays clear.
        Shape body = polygon({{0, 0}, {ts, 0}, {ts, 16}, {20, 19}, {15, 16}, {10, 20}, {5, 17}, {0, 19}});
        if (cornerPiece) {
            // The rounded box reaches from y = -10 to 20 and from x = 0 to 34, so only its lower
            // left corner lies in the tile and rounds the body there.
            body = intersect(body, roundedRectangle(0, -10, ts + 10, 30, 8));
        }
        p.paint(body, [&](double x, double y) {
            return grain(c.soilLight, y > 13 ? c.soilDark : c.soil, c.soilDark,
                         noise(static_cast<int>(x) / 2, static_cast<int>(y) / 2, 33));
        });
        if (theme == Theme::Cave) { // small stalactites
            // Both start at or above the ragged edge, so they grow out of the body without a gap.
            p.paint(polygon({{4, 17}, {8, 17}, {6, 23}}), c.soilDark);
            p.paint(polygon({{15, 16}, {18, 16}, {16.5, 21}}), c.soilDark);
        }
    }

    // A slab one third of a tile thick, on a bracket at its left end.
    void platform(Picture& p, bool end) const {
        // Planks outdoors, stone in the cave and the castle; the shape is the same, so the tile
        // roles mean the same in each theme.
        bool wooden = theme == Theme::Road || theme == Theme::Forest;
        uint32_t light = wooden ? c.wood : c.stoneLight;
        uint32_t dark = wooden ? c.woodDark : c.stoneDark;
        // The end piece leaves its first two columns clear, so the slab stops short of the tile's
        // edge.
        double left = end ? 2 : 0;
        p.paint(rectangle(left, 0, ts - left, 9), light);
        p.paint(rectangle(left, 7, ts - left, 2), dark);
        p.paint(rectangle(left, 0, ts - left, 1), mix(light, 0xFFFFFFFF, 0.3));
        if (wooden) {
            p.paint(rectangle(12, 1, 1, 6), dark); // plank joint
            p.paint(circle(5, 4, 1), dark);
            p.paint(circle(19, 4, 1), dark);
        } else {
            p.paint(rectangle(11, 1, 1, 6), c.mortar);
        }
        if (end) {
            // Painted after the slab, as it covers the slab's first two columns with a dark edge.
            p.paint(rectangle(left, 0, 2, 9), dark);
            p.paint(polygon({{4, 9}, {10, 9}, {5, 17}}), dark); // bracket
        }
    }

    // A beam across the upper half, with rings to hang from.
    void beam(Picture& p, bool end) const {
        // The themes split differently from platform: here the cave and the castle get metal, the
        // other two wood.
        bool iron = theme == Theme::Castle || theme == Theme::Cave;
        uint32_t light = iron ? c.metal : c.wood;
        uint32_t dark = iron ? c.metalDark : c.woodDark;
        p.paint(rectangle(0, 2, ts, 7), light);
        p.paint(rectangle(0, 7, ts, 2), dark);
        p.paint(rectangle(0, 2, ts, 1), mix(light, 0xFFFFFFFF, 0.35));
        if (end) {
            // The light strip is two pixels wide inside a post of four, which leaves one dark
            // column on either side.
            p.paint(rectangle(0, 0, 4, 14), dark); // the post holding it
            p.paint(rectangle(1, 0, 2, 14), light);
        } else {
            // The beam ends at y = 9 and the ring's top is at 13 - 3.6 = 9.4; the small link from
            // 9 to 11 joins them.
            p.paint(ring(12, 13, 2.2, 3.6), c.metal);
            p.paint(rectangle(11.5, 9, 1, 2), c.metalDark);
        }
    }

    void spikes(Picture& p) const {
        for (int k = 0; k < 4; ++k) {
            // Four spikes of 6 pixels fill the 24 of the tile exactly, so a row of these tiles has
            // evenly spaced points.
            double x = k * 6;
            p.paint(polygon({{x, ts}, {x + 6, ts}, {x + 3, 8}}), c.metalDark);
            // A narrow light facet left of the middle makes each spike look solid.
            p.paint(polygon({{x + 1.5, ts}, {x + 3, ts}, {x + 3, 10}}), c.metal);
        }
        // Last, so that it covers the feet of the spikes.
        p.paint(rectangle(0, 21, ts, 3), c.stoneDark);
    }

    // Masonry behind the play area, kept dark so it reads as background.
    void wall(Picture& p, bool top) const {
        // Each colour is moved 45% of the way to `deep`, which keeps the wall duller than the
        // ground in front of it.
        uint32_t brick = mix(c.stone, c.deep, 0.45);
        uint32_t brickLight = mix(c.stoneLight, c.deep, 0.45);
        uint32_t mortar = mix(c.mortar, 0xFF000000, 0.3);
        // The broken outline is used for the mortar and again for each brick, so no brick sticks
        // out over the edge.
        Shape area = top ? polygon({{0, 6}, {6, 3}, {10, 7}, {16, 2}, {24, 5}, {24, 24}, {0, 24}})
                         : rectangle(0, 0, ts, ts);
        p.paint(area, mortar);
        for (int row = 0; row < 3; ++row) {
            // Odd rows are shifted by half a brick. Starting at -1 gives them a brick at x = -6,
            // whose right half fills the first 6 pixels; without it they would begin with bare
            // mortar.
            for (int k = -1; k < 3; ++k) {
                double x = k * 12 + (row % 2) * 6;
                // A brick of 11 × 7 in a cell of 12 × 8 leaves a one-pixel joint all round.
                Shape b = intersect(area, rectangle(x + 0.5, row * 8 + 0.5, 11, 7));
                double n = noise(k + 5, row, top ? 4 : 3);
                p.paint(b, n > 0.6 ? brickLight : brick);
            }
        }
    }

    // `part` is 0 for the shaft, 1 for the capital and 2 for the base. The shaft spans x = 5 to 19
    // in all three with the same shading, so the pieces stack without a step; a change to one
    // needs the same change in the others.
    void column(Picture& p, int part) const {
        uint32_t light = c.stoneLight;
        uint32_t mid = c.stone;
        uint32_t dark = c.stoneDark;
        if (part == 0) {
            p.paint(rectangle(5, 0, 14, ts), [&](double x, double) {
                return x < 8 ? light : x > 15 ? dark : mid;
            });
            p.paint(rectangle(10, 0, 1, ts), dark);
            p.paint(rectangle(14, 0, 1, ts), dark);
        } else if (part == 1) {
            p.paint(rectangle(5, 8, 14, 16), [&](double x, double) {
                return x < 8 ? light : x > 15 ? dark : mid;
            });
            p.paint(rectangle(1, 2, 22, 6), light);
            p.paint(rectangle(1, 6, 22, 2), dark);
            p.paint(circle(4, 9, 2.5), mid);
            p.paint(circle(20, 9, 2.5), mid);
        } else {
            p.paint(rectangle(5, 0, 14, 16), [&](double x, double) {
                return x < 8 ? light : x > 15 ? dark : mid;
            });
            p.paint(rectangle(2, 16, 20, 8), mid);
            p.paint(rectangle(2, 16, 20, 2), light);
        }
    }

    void arch(Picture& p, bool top) const {
        // The wall goes first, and the frame and the opening are then painted over it.
        wall(p, false);
        uint32_t inside = theme == Theme::Castle ? 0xFF1A2038 : mix(c.deep, 0xFF000000, 0.4);
        if (top) {
            // The frame spans x = 4 to 20 and the opening 6 to 18, the same as in the lower half,
            // so the two tiles join. The inner circle sits one pixel lower, which makes the frame
            // 3 pixels thick at the crown and 2 at the sides.
            p.paint(unite(circle(12, 16, 8), rectangle(4, 16, 16, 8)), c.stoneLight);
            p.paint(unite(circle(12, 17, 6), rectangle(6, 17, 12, 7)), inside);
        } else {
            p.paint(rectangle(4, 0, 16, 18), c.stoneLight);
            p.paint(rectangle(6, 0, 12, 15), inside);
            // The sill is one pixel wider than the frame on each side and covers the lower end of
            // the opening.
            p.paint(rectangle(3, 15, 18, 4), c.stone);
            if (theme == Theme::Castle) {
                p.paint(rectangle(11, 0, 2, 15), c.stoneDark); // window bars
            }
        }
    }

    void fence(Picture& p) const {
        uint32_t light = theme == Theme::Castle ? c.metal : c.wood;
        uint32_t dark = theme == Theme::Castle ? c.metalDark : c.woodDark;
        p.paint(rectangle(0, 8, ts, 3), dark);
        p.paint(rectangle(0, 16, ts, 3), dark);
        // Posts 12 pixels apart, half a tile, so the spacing carries on into the next tile. They
        // are painted after the rails and so stand in front of them.
        for (double x : {3.0, 15.0}) {
            p.paint(rectangle(x, 4, 5, 20), light);
            p.paint(polygon({{x, 4}, {x + 5, 4}, {x + 2.5, 1}}), light);
            p.paint(rectangle(x + 4, 4, 1, 20), dark);
        }
    }

    void grassFront(Picture& p) const {
        // In the cave the cap colours are those of rock, so the plant colours are used instead.
        uint32_t light = theme == Theme::Cave ? c.plant : c.capLight;
        uint32_t dark = theme == Theme::Cave ? c.plantDark : c.capDark;
        for (int k = 0; k < 7; ++k) {
            double x = 1 + k * 3.3;
            // Heights run from 10 to just under 22 pixels and the tips lean up to 4 pixels either
            // way, so a blade never reaches the top of the tile.
            double h = 10 + noise(k, 7, 5) * 12;
            double lean = (noise(k, 3, 5) - 0.5) * 8;
            p.paint(polygon({{x - 1.6, ts}, {x + 1.6, ts}, {x + lean, ts - h}}), k % 2 ? light : dark);
        }
    }

    void rockFront(Picture& p) const {
        p.paint(ellipse(12, 20, 11, 8), c.stoneDark);
        p.paint(ellipse(11, 19, 9, 6.5), c.stone);
        p.paint(ellipse(8, 16, 4, 2.5), c.stoneLight);
        // A flat strip over the full width, so the rock meets the ground without a gap below its
        // curve.
        p.paint(rectangle(0, 22, ts, 2), c.stoneDark);
    }

    void vines(Picture& p) const {
        if (theme == Theme::Cave) { // dripstones hanging from the roof
            for (int k = 0; k < 3; ++k) {
                double x = 3 + k * 8 + noise(k, 4, 6) * 3;
                // From 8 to just under 22 pixels, so each tip ends inside the tile.
                double length = 8 + noise(k, 9, 6) * 14;
                p.paint(polygon({{x - 2.5, 0}, {x + 2.5, 0}, {x, length}}), k == 1 ? c.soil : c.soilDark);
            }
            return;
        }
        bool chains = theme == Theme::Castle;
        for (int k = 0; k < 3; ++k) {
            double x = 4 + k * 8;
            double length = 10 + noise(k, 9, 6) * 14;
            if (chains) {
                // Links are 4.6 pixels across and 5 apart, so they almost touch.
                for (double y = 0; y < length; y += 5) {
                    p.paint(ring(x, y + 2.5, 1, 2.3), k == 1 ? c.metal : c.metalDark);
                }
            } else {
                p.paint(rectangle(x - 0.8, 0, 1.6, length), c.plantDark);
                for (double y = 3; y < length; y += 5) {
                    // Leaves change sides on the way down: y = 3, 8 and 13 divide to 0, 1 and 2,
                    // which puts them left, right and left of the stem.
                    p.paint(ellipse(x + ((int(y) / 5) % 2 ? 2 : -2), y, 2.2, 1.4), c.plant);
                }
            }
        }
    }

    void water(Picture& p, bool surface) const {
        // The surface tile leaves its first six rows clear, so the scenery behind shows above the
        // water line.
        p.paint(rectangle(0, surface ? 6 : 0, ts, surface ? ts - 6 : ts), [&](double x, double y) {
            // Exactly two waves across the tile's width, so neighbouring water tiles join at their
            // sides. The y term slants the crests.
            double wave = std::sin(x * 2 * pi / ts * 2 + y * 0.5);
            return wave > 0.7 ? mix(c.water, 0xFFFFFFFF, 0.15) : y > 16 ? c.waterDark : c.water;
        });
        if (surface) {
            p.paint(rectangle(0, 6, ts, 2), mix(c.water, 0xFFFFFFFF, 0.5));
            p.paint(ellipse(6, 6.5, 4, 1), 0xFFFFFFFF);
        }
    }
};

// Copies tiles side by side into a sheet `columns` tiles wide.
Picture sheetOf(const std::vector<Picture>& tiles, int columns) {
    // Rounds up: 17 tiles in 16 columns give (17 + 15) / 16 = 2 rows.
    int rows = (static_cast<int>(tiles.size()) + columns - 1) / columns;
    // At least one row, so an empty list still gives a picture with a height.
    Picture sheet(columns * tileSize, std::max(1, rows) * tileSize);
    for (std::size_t k = 0; k < tiles.size(); ++k) {
        int ox = static_cast<int>(k % columns) * tileSize;
        int oy = static_cast<int>(k / columns) * tileSize;
        for (int y = 0; y < tileSize; ++y) {
            for (int x = 0; x < tileSize; ++x) {
                uint32_t v = tiles[k].pixels()[y * tileSize + x];
                // Pixels that are entirely 0 are skipped and the sheet keeps its own there.
                if (v != 0) {
                    sheet.blend(ox + x, oy + y, v, 1);
                }
            }
        }
    }
    return sheet;
}

Result<Bytes> pngOf(const Picture& picture) {
    return encodePng(compactImage(picture.width(), picture.height(), picture.pixels()));
}

// ---- Back scenery ----

constexpr int backColumns = 24; // the period: 576 pixels
constexpr int backRows = 18;    // 432 pixels, just taller than the play area
constexpr double backWidth = backColumns * ts;
constexpr double backHeight = backRows * ts;

// Paints a shape at x and one period to either side, so the panorama wraps.
void paintWrapped(Picture& p, const std::function<Shape(double dx)>& shape, uint32_t colour) {
    // The forest crown at x = 10 with radius 22 reaches from -12 to 32. Its copy 576 pixels to the
    // right fills the columns from 564, so the right edge carries on into the left one. One copy
    // per side is enough as long as a shape reaches less than a period past the edge.
    for (double dx : {-backWidth, 0.0, backWidth}) {
        p.paint(shape(dx), colour);
    }
}

// Rolling hills: the ground under a sum of sines that repeat with the period.
Shape hills(double base, double height, int waves, double phase) {
    // `waves` has to be a whole number: both sines then complete full turns over the period and
    // the hills meet at the seam. The weights add up to 1, so the ridge stays between base -
    // height and base + height, inside the given box.
    return {{0, base - height * 2, backWidth, backHeight}, [=](double x, double y) {
                double t = x / backWidth * 2 * pi;
                double h =
                    std::sin(t * waves + phase) * 0.6 + std::sin(t * (waves * 2 + 1) + phase * 2) * 0.4;
                return y >= base - height * h;
            }};
}

// Holds each of 0 to 15 once, with near values set apart, so a partly filled cell looks evenly
// sprinkled.
constexpr int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

// A gradient of `bands` shades over the upper four fifths, dithered between neighbouring shades
// in 4 × 4 cells; 4 divides the tile size, so every sky tile of a row stays the same tile.
void paintSky(Picture& p, uint32_t top, uint32_t bottom, int bands) {
    p.paint(rectangle(0, 0, backWidth, backHeight), [&](double x, double y) {
        // Maps the upper 345.6 pixels to 0 .. bands - 1, and everything below stays at the last
        // shade. `bands` must be at least 2, as the mix divides by bands - 1.
        double position = std::clamp(y / (backHeight * 0.8), 0.0, 1.0) * (bands - 1);
        int base = static_cast<int>(std::floor(position));
        double fraction = position - base;
        int threshold = bayer[static_cast<int>(y) & 3][static_cast<int>(x) & 3];
        // With 6 bands, y = 86.5 gives position 1.25, so base 1 and about 4.02 sixteenths. The
        // row's thresholds are 3, 11, 1 and 9; the first and third are passed, so every other
        // pixel takes shade 2 and the rest keep shade 1.
        int band = std::min(bands - 1, base + (fraction * 16 > threshold + 0.5 ? 1 : 0));
        return mix(top, bottom, band / double(bands - 1));
    });
}

// Painted from back to front: sky, clouds, ridge, towers, nearer hills, ground. The towers and
// clouds lie wholly inside the period, so they need no wrapping.
void roadFar(Picture& p) {
    paintSky(p, 0xFF6A5A78, 0xFFE0A070, 6);
    // Long clouds; a sun or a moon would repeat with the scenery, so the sky has none.
    for (auto [x, y, w] : {std::array<double, 3>{60, 110, 90}, {330, 70, 120}, {470, 150, 70}}) {
        p.paint(ellipse(x, y, w / 2, 7), 0xFFB08890);
        p.paint(ellipse(x + w * 0.1, y - 4, w / 3, 6), 0xFFC8A0A0);
    }
    p.paint(hills(300, 40, 2, 0.5), 0xFF8A7070);
    // Ruined towers on the ridge.
    for (double x : {80.0, 250.0, 470.0}) {
        // The middle tower is wider and taller. The comparison is exact because x comes straight
        // from the list above.
        double w = x == 250.0 ? 34 : 26;
        double h = x == 250.0 ? 120 : 80;
        p.paint(polygon({{x, 300},
                         {x, 300 - h},
                         {x + w * 0.3, 300 - h - 8},
                         {x + w * 0.55, 300 - h + 6},
                         {x + w, 300 - h - 4},
                         {x + w, 300}}),
                0xFF6E5A60);
        p.paint(rectangle(x + w * 0.35, 300 - h + 20, w * 0.3, 14), 0xFF4E3E48);
    }
    p.paint(hills(350, 26, 3, 2.0), 0xFF5E4A50);
    p.paint(rectangle(0, 380, backWidth, 60), 0xFF4A3A40);
}

// Paints no sky. What stays clear here shows the far scenery, and tiles without a painted pixel
// become 0 in the map.
void roadNear(Picture& p) {
    uint32_t shade = 0xFF3A2E34;
    for (double x : {40.0, 300.0}) {
        // Broken arches on their piers.
        paintWrapped(
            p,
            [=](double dx) {
                // The ellipse gives the opening its round top and the rectangle its straight
                // sides, both from x + 23 to x + 127, which leaves a pier of 23 pixels on either
                // side.
                return subtract(
                    rectangle(x + dx, 200, 150, 232),
                    unite(ellipse(x + dx + 75, 280, 52, 60), rectangle(x + dx + 23, 280, 104, 160)));
            },
            shade);
        // The broken top starts at y = 200, where the masonry begins, so the two read as one ruin.
        paintWrapped(
            p,
            [=](double dx) {
                return polygon({{x + dx, 200},
                                {x + dx + 40, 176},
                                {x + dx + 70, 196},
                                {x + dx + 110, 184},
                                {x + dx + 150, 200}});
            },
            shade);
    }
}

void forestFar(Picture& p) {
    paintSky(p, 0xFF78B8D8, 0xFFD8F0E0, 6);
    p.paint(hills(260, 50, 1, 1.0), 0xFF8AB8A0);
    p.paint(hills(300, 40, 3, 0.2), 0xFF6A9A80);
    // Rows of rounded tree crowns.
    for (int k = 0; k < 12; ++k) {
        // Twelve crowns 48 pixels apart make up the 576 of the period, so the spacing also holds
        // across the seam. The radii go 22, 28, 34 and repeat.
        double x = k * 48 + 10;
        double r = 22 + (k % 3) * 6;
        paintWrapped(
            p, [=](double dx) { return circle(x + dx, 320 - r * 0.4, r); }, 0xFF4A7A60);
    }
    // Covers the lower ends of the crowns: even the smallest reaches down to 333, below the
    // strip's upper edge.
    p.paint(rectangle(0, 330, backWidth, 110), 0xFF3E6A52);
}

void forestNear(Picture& p) {
    for (int k = 0; k < 4; ++k) {
        double x = k * 144 + 40;
        // The trunk starts at y = 120, inside the crown painted next, so the crown hides its upper
        // end.
        paintWrapped(
            p, [=](double dx) { return rectangle(x + dx, 120, 22, 320); }, 0xFF24402E);
        paintWrapped(
            p,
            [=](double dx) {
                return unite(circle(x + dx + 11, 110, 56),
                             unite(circle(x + dx - 30, 150, 40), circle(x + dx + 50, 150, 40)));
            },
            0xFF1E3A2A);
        // Lighter clumps of leaves where the light falls on the crowns.
        for (const std::array<double, 3>& clump :
             {std::array<double, 3>{-4, 84, 20}, {30, 92, 16}, {-40, 136, 14}, {40, 134, 15}}) {
            // Positions count from the trunk's left side. Each clump lies inside one of the
            // crown's circles, so the outline does not change: the first is about 30 pixels from
            // the middle of the large circle and, with its radius of 20, stays within 56.
            paintWrapped(
                p, [=](double dx) { return circle(x + dx + clump[0], clump[1], clump[2]); }, 0xFF2A4E36);
        }
    }
}

void caveFar(Picture& p) {
    paintSky(p, 0xFF100C1C, 0xFF2A2240, 5);
    // Distant rock columns and a glow of crystals.
    for (int k = 0; k < 6; ++k) {
        // Six columns 96 pixels apart fill the period. One height changes in threes and the other
        // in twos, so no two of the six columns are alike.
        double x = k * 96 + 20;
        paintWrapped(
            p,
            [=](double dx) {
                return polygon({{x + dx, 432},
                                {x + dx + 14, 200 + (k % 3) * 40},
                                {x + dx + 30, 150 + (k % 2) * 60},
                                {x + dx + 48, 432}});
            },
            0xFF2E2646);
        paintWrapped(
            p,
            [=](double dx) {
                return polygon({{x + dx + 40, 0}, {x + dx + 70, 0}, {x + dx + 56, 90 + (k % 3) * 30}});
            },
            0xFF241E38);
    }
    for (int k = 0; k < 9; ++k) {
        double x = k * 64 + 30;
        // The crystals stand at 330, 350 and 370, all above the floor strip that starts at 380 and
        // is painted after them.
        double y = 330 + (k % 3) * 20;
        paintWrapped(
            p,
            [=](double dx) {
                return polygon({{x + dx, y}, {x + dx + 5, y - 16}, {x + dx + 10, y}});
            },
            0xFF4A8AC0);
    }
    p.paint(rectangle(0, 380, backWidth, 60), 0xFF1E1830);
}

void caveNear(Picture& p) {
    // Four pairs 144 pixels apart fill the period; the hanging rocks are 150 and 200 pixels long
    // in turn.
    for (int k = 0; k < 4; ++k) {
        double x = k * 144 + 60;
        paintWrapped(
            p,
            [=](double dx) {
                return polygon({{x + dx - 30, 0}, {x + dx + 40, 0}, {x + dx + 10, 150 + (k % 2) * 50}});
            },
            0xFF16122A);
        paintWrapped(
            p,
            [=](double dx) {
                return polygon({{x + dx + 40, 432}, {x + dx + 60, 300}, {x + dx + 80, 432}});
            },
            0xFF16122A);
    }
}

void castleFar(Picture& p) {
    paintSky(p, 0xFF0E1230, 0xFF4A4A80, 6);
    for (int k = 0; k < 14; ++k) { // stars
        // Places come from noise with a fixed seed, so the stars look scattered but are the same
        // on each run. They are painted before the towers, which hide those behind them.
        double x = noise(k, 1, 91) * backWidth;
        double y = noise(k, 2, 91) * 180;
        p.paint(rectangle(x, y, 1.5, 1.5), 0xFFFFFFE0);
    }
    // A far keep with towers and battlements.
    p.paint(rectangle(0, 260, backWidth, 180), 0xFF2A2C48);
    for (int k = 0; k < 12; ++k) {
        // The battlements reach from 250 to 262 and overlap the wall, which starts at 260, so no
        // sky shows between.
        p.paint(rectangle(k * 48 + 4, 250, 20, 12), 0xFF2A2C48);
    }
    for (double x : {90.0, 330.0}) {
        p.paint(rectangle(x, 150, 60, 120), 0xFF262844);
        p.paint(polygon({{x - 6, 150}, {x + 30, 96}, {x + 66, 150}}), 0xFF1E2038);
        for (int w = 0; w < 2; ++w) {
            // The two windows start 14 and 38 pixels into a tower 60 wide, which leaves 14 pixels
            // free on both sides.
            p.paint(rectangle(x + 14 + w * 24, 180, 8, 14), 0xFFE0B050);
        }
    }
    p.paint(rectangle(0, 380, backWidth, 60), 0xFF1E2036);
}

void castleNear(Picture& p) {
    // The towers stand half a period apart, so they recur at even distances as the scenery
    // repeats.
    for (double x : {0.0, 288.0}) {
        paintWrapped(
            p, [=](double dx) { return rectangle(x + dx + 20, 60, 56, 380); }, 0xFF161830);
        for (int k = 0; k < 3; ++k) {
            // Three merlons at 16, 38 and 60 from x. They end at y = 62, two pixels into the
            // tower, so they are joined to it.
            paintWrapped(
                p, [=](double dx) { return rectangle(x + dx + 16 + k * 22, 48, 14, 14); }, 0xFF161830);
        }
        paintWrapped(
            p,
            [=](double dx) {
                return subtract(rectangle(x + dx + 38, 120, 20, 40), rectangle(x + dx + 46, 126, 4, 28));
            },
            0xFF161830);
    }
}

// Cuts a panorama into tiles, merging equal tiles (also mirrored, flipped or turned ones).
class TileCutter {
public:
    // Keeps a reference, so the list must outlive the cutter. Panoramas cut by the same cutter add
    // to one list and share its tiles.
    explicit TileCutter(std::vector<Picture>& tiles) : tiles(tiles) {}

    // Goes row by row from the upper left, so tiles are numbered in the order they first appear. A
    // map value is 0 for an empty tile, else the tile's number from 1 in the low 12 bits and its
    // transform in the bits above.
    std::vector<uint16_t> cut(const Picture& panorama) {
        std::vector<uint16_t> map;
        for (int row = 0; row < backRows; ++row) {
            for (int column = 0; column < backColumns; ++column) {
                map.push_back(valueOf(panorama, column, row));
            }
        }
        return map;
    }

private:
    std::vector<Picture>& tiles;
    // Holds only the orientation in which a tile was first met; valueOf tries the others when it
    // looks one up.
    std::map<std::vector<uint32_t>, uint16_t> known;

    // Bit 2 mirrors left and right, bit 1 top and bottom, and 3 does both, a half turn. Each
    // undoes itself when applied twice, so one function serves for looking up as well as for
    // drawing.
    static std::vector<uint32_t> transformed(const std::vector<uint32_t>& pixels, int transform) {
        std::vector<uint32_t> out(pixels.size());
        for (int y = 0; y < tileSize; ++y) {
            for (int x = 0; x < tileSize; ++x) {
                int sx = transform & 2 ? tileSize - 1 - x : x;
                int sy = transform & 1 ? tileSize - 1 - y : y;
                out[y * tileSize + x] = pixels[sy * tileSize + sx];
            }
        }
        return out;
    }

    uint16_t valueOf(const Picture& panorama, int column, int row) {
        std::vector<uint32_t> pixels;
        bool empty = true;
        for (int y = 0; y < tileSize; ++y) {
            for (int x = 0; x < tileSize; ++x) {
                uint32_t v =
                    panorama.pixels()[(row * tileSize + y) * panorama.width() + column * tileSize + x];
                pixels.push_back(v);
                // Only alpha counts, so a clear pixel with some colour left in it still leaves the
                // tile empty.
                empty = empty && (v >> 24) == 0;
            }
        }
        if (empty) {
            return 0;
        }
        // The plain orientation comes first, so a tile that also equals its own mirror image gets
        // no needless transform. A match with tile 5 mirrored gives 5 | 2 << 12 = 0x2005.
        for (int transform : {0, 2, 1, 3}) {
            auto found = known.find(transformed(pixels, transform));
            if (found != known.end()) {
                // Drawing the stored tile with the same transform gives these pixels back.
                return static_cast<uint16_t>(found->second | transform << 12);
            }
        }
        Picture picture(tileSize, tileSize);
        for (int k = 0; k < tileSize * tileSize; ++k) {
            picture.blend(k % tileSize, k / tileSize, pixels[k], 1);
        }
        tiles.push_back(picture);
        // Taken after the push, so the first tile is number 1 and 0 stays free for the empty tile.
        uint16_t number = static_cast<uint16_t>(tiles.size());
        known.emplace(pixels, number);
        return number;
    }
};

} // namespace

Result<Bytes> makeMainTileset(Theme theme) {
    TilePainter painter(theme);
    std::vector<Picture> tiles;
    // Tiles are pushed in the order of the roles, so a tile's place in the sheet follows from its
    // role and is the same in each theme.
    for (uint16_t role = tile::Blank; role < tile::Count; ++role) {
        tiles.push_back(painter.draw(role));
    }
    return pngOf(sheetOf(tiles, sheetColumns));
}

Result<Backdrop> makeBackdrop(Theme theme) {
    Picture far(static_cast<int>(backWidth), static_cast<int>(backHeight));
    Picture near(static_cast<int>(backWidth), static_cast<int>(backHeight));
    // The far picture is covered completely by its sky, while the near one keeps clear gaps.
    switch (theme) {
    case Theme::Road:
        roadFar(far);
        roadNear(near);
        break;
    case Theme::Forest:
        forestFar(far);
        forestNear(near);
        break;
    case Theme::Cave:
        caveFar(far);
        caveNear(near);
        break;
    case Theme::Castle:
        castleFar(far);
        castleNear(near);
        break;
    }
    std::vector<Picture> tiles;
    // One cutter for both pictures, so the two maps refer to the same tileset and share equal
    // tiles.
    TileCutter cutter(tiles);
    Backdrop backdrop;
    backdrop.columns = backColumns;
    backdrop.rows = backRows;
    backdrop.far = cutter.cut(far); // the far scenery's top-left sky tile becomes tile 1
    backdrop.near = cutter.cut(near);
    // The largest number allowed is 4095, or 0xFFF; a larger one would run into the transform
    // bits. The maps are already filled by now, but a failure here returns no backdrop at all.
    TRY_VOID(require(tiles.size() < 4096, "back scenery with too many tiles"));
    backdrop.tileCount = static_cast<int>(tiles.size());
    // Tile number n sits at position n - 1 of the sheet, as the empty tile takes no place in it.
    TRY(backdrop.tileset, pngOf(sheetOf(tiles, 16)));
    return backdrop;
}

} // namespace datakit::demo
