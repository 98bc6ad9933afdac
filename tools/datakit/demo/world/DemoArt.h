#pragma once
// The shared palette and shading helpers of the level world's sprites (decorations, level
// objects, HUD): ramps of four shades, light to dark, lit from the upper left.

#include "tools/datakit/ResourcePack.h"
#include "tools/datakit/demo/drawing/Picture.h"
#include "tools/datakit/demo/drawing/SpriteSheet.h"

#include <cstdint>
#include <vector>

namespace datakit::demo::art {

inline constexpr uint8_t ink = 1; // the outline
enum Ramp : uint8_t {
    Stone = 2,
    Wood = 6,
    Leaf = 10,
    Red = 14,
    Gold = 18,
    Blue = 22,
    Purple = 26,
    Iron = 30,
    Bone = 34,
    Teal = 38
};
inline constexpr uint8_t white = 42;
inline constexpr uint8_t flame = 43;
inline constexpr uint8_t flameLight = 44;
inline constexpr uint8_t black = 45;
inline constexpr uint8_t shadow = 46; // a dark half-transparent shadow

const std::vector<uint32_t>& palette();

// Shade k (0 light .. 3 dark) of a ramp.
inline uint8_t shade(Ramp ramp, int k) {
    return static_cast<uint8_t>(ramp + (k < 0 ? 0 : k > 3 ? 3 : k));
}

// An index function that shades a ramp across a box, light at its upper left, dithered.
std::function<uint8_t(double, double)> lit(Ramp ramp, Box box, double bias = 0);

// Bounds of a shape, for `lit`.
inline Box boxOf(const Shape& shape) {
    return shape.bounds;
}

// Paints a shape shaded by a ramp.
void fill(IndexedPicture& picture, const Shape& shape, Ramp ramp, double bias = 0);

// A still sprite set: a sheet of the pictures, each anchored at the middle of its bottom edge,
// and a bank with one animation per picture showing it.
struct StillSet {
    Bytes images;
    Bytes sheet;
    Bytes bank;
};
Result<StillSet> stillSet(std::vector<IndexedPicture> pictures, uint16_t sheetId);

// Anchor offsets that put a placement's centre, or the middle of its bottom edge, on the
// sprite's position.
std::pair<int, int> centreAnchor(const Placement& p);
std::pair<int, int> footAnchor(const Placement& p);

} // namespace datakit::demo::art
