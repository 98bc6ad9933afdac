// Every demo level through the game's own loader: chosen from the level list (the arena from the
// main menu), loaded by the loading screen, and played for a moment.
#include "game/a.h"
#include "game/i.h"
#include "game/n.h"
#include "game/q.h"
#include "tests/game/GameRig.h"
#include "tools/datakit/PngWriter.h"
#include "tools/datakit/demo/DemoLevels.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace veyratest {
namespace {

using j2me::n;
using j2me::q;

// This is the last index of the suite and the one level with its own main menu entry, so it takes
// a different path through enterLevel.
constexpr int32_t arena = 10;

// The ASSERT macros return only from this helper, so after a failure here the calling test still
// goes on to its own checks.
void enterLevel(GameRig& rig, int32_t level) {
    rig.prefillProgress({.unlockedLevel = 9});
    rig.start(800);
    rig.reachMainMenuFromSavedRecord();
    if (level == arena) {
        for (int k = 0; k < 3; ++k) { // Play, Options, Language, Arena
            rig.tap(keyRight);
        }
        rig.tap(keyFire);
        ASSERT_TRUE(rig.runUntil(screenPlay, 80));
        return;
    }
    rig.tap(keyFire);
    // One press per level: level 0 takes the entry the list starts on, and level 3 presses Right
    // three times.
    for (int32_t k = 0; k < level; ++k) {
        rig.tap(keyRight);
    }
    rig.tap(keyFire);
    ASSERT_TRUE(rig.runUntil(screenIntro, 80));
    rig.tap(keyRightSoft);
    ASSERT_EQ(rig.screen(), screenPlay);
}

// Integer division turns the position into a cell. With 24-pixel cells, a y of 360 lies exactly on
// the top edge of row 15 and already counts as row 15, so feet resting on a cell find that cell's
// flags.
bool solidUnder(const j2me::a& player) {
    return (q::flagsAt(player.x / q::cellWidth, player.y / q::cellHeight) & 1) != 0;
}

// With VP_LEVEL_PICTURES naming a folder, the game's own picture of the level, for looking at.
void savePicture(const GameRig& rig, int32_t level) {
    const char* folder = std::getenv("VP_LEVEL_PICTURES");
    if (!folder) {
        return;
    }
    int32_t width = rig.pictureWidth();
    std::vector<uint32_t> pixels;
    for (int32_t y = 0; y < 480; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            // The top byte is forced to 255 so that the saved picture is opaque.
            pixels.push_back(rig.pixel(x, y) | 0xFF000000);
        }
    }
    datakit::Bytes png = datakit::encodePng(datakit::compactImage(width, 480, pixels));
    std::filesystem::create_directories(folder);
    std::ofstream(std::filesystem::path(folder) / ("game" + std::to_string(level) + ".png"), std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

class DemoLevelInGame : public testing::TestWithParam<int32_t> {};

TEST_P(DemoLevelInGame, LoadsWithEveryLayerAndThePlayerStandsOnGround) {
    int32_t level = GetParam();
    datakit::demo::DemoLevel expected = datakit::demo::demoLevels().at(static_cast<std::size_t>(level));
    GameRig rig;
    enterLevel(rig, level);
    ASSERT_EQ(n::layerCount, static_cast<int32_t>(expected.layers.size()));
    EXPECT_EQ(n::collisionLayer, expected.collisionLayer);
    const datakit::TileLayer& main = *expected.layers[expected.collisionLayer].tiles;
    ASSERT_TRUE(n::mainLayer);
    EXPECT_EQ(n::mainLayer->width, main.columns * main.tileWidth);
    EXPECT_EQ(q::width, main.columns) << "the grid is sized by the collision layer";
    for (int32_t k = 0; k < n::layerCount; ++k) {
        ASSERT_TRUE(n::layers[k]) << "layer " << k;
        EXPECT_LE(n::layers[k]->width, n::mainLayer->width) << "layer " << k;
    }
    ASSERT_TRUE(n::player);
    EXPECT_TRUE(solidUnder(*n::player.get())) << "the start stands on ground";
    rig.tick(100);
    EXPECT_EQ(rig.screen(), screenPlay);
    EXPECT_TRUE(solidUnder(*n::player.get())) << "and the player is still standing after two seconds";
    // A failed EXPECT lets the test run on, so the picture is saved in that case too; a failed
    // ASSERT in this body returns before it.
    savePicture(rig, level);
}

// Range leaves out its end, so this runs levels 0 to 10, the arena included.
INSTANTIATE_TEST_SUITE_P(AllLevels, DemoLevelInGame, testing::Range(0, 11));

} // namespace
} // namespace veyratest
