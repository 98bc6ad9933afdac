#pragma once
// The decoration sprite sets that levels stamp into their layers: one still frame per
// animation, anchored at the middle of its bottom edge.

#include "game/format/Level.h"
#include "tools/datakit/demo/world/DemoEntries.h"

namespace datakit::demo {

namespace decor {
// Decoration types and their sprite sets (bank, image set; the sheet follows the image set).
struct Set {
    int type;
    int32_t bank;
    int32_t images;
    int animations;
};
constexpr Set setOf(int type, int animations) {
    const format::Decoration& decoration = *format::decorationOf(type);
    return {type, decoration.bank, decoration.images, animations};
}
inline constexpr Set sets[] = {
    setOf(1, 8),
    setOf(3, 8),
    setOf(6, 8),
    setOf(9, 8),
    setOf(13, 8),
    setOf(15, 8),
    setOf(format::decoration::mixed, 47),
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
inline constexpr int bloodPool = format::decoration::bloodPool;
inline constexpr int bloodSplash = format::decoration::bloodSplash;
} // namespace decor

Result<DemoEntries> makeDecorations();

} // namespace datakit::demo
