#pragma once
// The decoration sprite sets that levels stamp into their layers: one still frame per
// animation, anchored at the middle of its bottom edge.

#include "tools/datakit/demo/DemoEntries.h"

namespace datakit::demo {

namespace decor {
// Decoration types and their sprite sets (bank, image set; the sheet follows the image set).
struct Set {
    int type;
    int32_t bank;
    int32_t images;
    int animations;
};
inline constexpr Set sets[] = {
    {1, 12288, 12289, 8},  {3, 13312, 13314, 8},  {6, 14336, 14337, 8},   {9, 15360, 15361, 8},
    {13, 16384, 16385, 8}, {15, 17408, 17409, 8}, {19, 11264, 11265, 47},
};

// Type 1, road and ruins.
enum Road { Signpost, Milestone, BrokenColumn, Rubble, CartWheel, DeadTree, Barrel, LampPost };
// Type 3, forest.
enum Forest { BigTree, Pine, Bush, Mushrooms, Reeds, Stump, Fern, Log };
// Type 6, cave.
enum Cave { Stalagmite, BigStalagmite, BlueCrystals, TealCrystals, GlowCaps, RockPile, Bookshelf, Scrolls };
// Type 9, castle.
enum Castle { Banner, Sconce, Armour, Statue, Shield, StainedWindow, Candles, Throne };
// Type 13, grass and flowers.
enum Plants { Tuft, TallGrass, RedFlowers, YellowFlowers, BlueFlowers, Clover, Cattails, Weeds };
// Type 15, small things on the ground.
enum Small { Skull, Bones, Stones, Ribs, Pebbles, Sword, Helmet, Twigs };
// Type 19: 0..44 rocks and shrubs of many sizes; 45 and 46 blood stains (hidden in the green
// edition).
inline constexpr int bloodPool = 45;
inline constexpr int bloodSplash = 46;
} // namespace decor

DemoEntries makeDecorations();

} // namespace datakit::demo
