#pragma once
// The demo's levels: the level directory, every level's layer streams and the tilesets they
// draw with.

#include "game/format/Level.h"
#include "game/format/Resources.h"
#include "tools/datakit/LevelData.h"
#include "tools/datakit/demo/world/DemoEntries.h"

namespace datakit::demo {

namespace world {
inline constexpr int32_t firstMainTileset = format::ids::firstMainTileset; // + theme
inline constexpr int32_t firstBackTileset = format::ids::firstBackTileset; // + theme
inline constexpr int firstLevelPack = format::ids::firstLevelPack;         // level k's layers: pack 41 + k
inline constexpr int levelCount = format::level::count;                    // 0..9 and the arena, 10
} // namespace world

// One level as layer streams (layer 0 in front) with its collision layer.
struct DemoLevel {
    int collisionLayer = 0;
    std::vector<LayerStream> layers;
};

// With its fights (the default): the encounters of every kind, the boss fights, the arena's
// respawning crowd and kind 0's behaviour table. Without them only kind 0 stands in the levels,
// idle, without its table.
Result<std::vector<DemoLevel>> demoLevels(bool withFights = true);

// The level directory (1025), the layer streams and the tilesets.
Result<DemoEntries> makeLevelWorld(bool withFights = true);

} // namespace datakit::demo
