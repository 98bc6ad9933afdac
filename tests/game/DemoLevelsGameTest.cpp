// Every demo level through the game's own loader: chosen from the level list (the arena from the
// main menu), loaded by the loading screen, and played for a moment.
#include "game/a.h"
#include "game/i.h"
#include "game/n.h"
#include "game/q.h"
#include "game/u.h"
#include "runtime/bridge/Bridge.h"
#include "tests/game/GameRig.h"
#include "tools/datakit/PngWriter.h"
#include "tools/datakit/demo/world/DemoLevels.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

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
            pixels.push_back(rig.pixel(x, y) | 0xFF000000);
        }
    }
    datakit::Bytes png = datakit::encodePng(datakit::compactImage(width, 480, pixels)).value();
    std::filesystem::create_directories(folder);
    std::ofstream(std::filesystem::path(folder) / ("game" + std::to_string(level) + ".png"), std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

class DemoLevelInGame : public testing::TestWithParam<int32_t> {};

TEST_P(DemoLevelInGame, LoadsWithEveryLayerAndThePlayerStandsOnGround) {
    int32_t level = GetParam();
    datakit::demo::DemoLevel expected =
        datakit::demo::demoLevels().value().at(static_cast<std::size_t>(level));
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
    savePicture(rig, level);
}

// Range leaves out its end, so this runs levels 0 to 10, the arena included.
INSTANTIATE_TEST_SUITE_P(AllLevels, DemoLevelInGame, testing::Range(0, 11));

// ---- The fights ----

constexpr int32_t ticksPerSecond = 50;
constexpr int32_t deadState = 12;

bool cannotBeHurt(const j2me::a& enemy) {
    return enemy.kind == 5 || enemy.kind == 7 || enemy.kind == 9;
}

std::vector<j2me::a*> enemies() {
    std::vector<j2me::a*> list;
    for (int32_t k = 0; k < n::scriptedCount; ++k) {
        list.push_back(n::scriptedActors.get()[k].get());
    }
    return list;
}

// Whether the ground under the enemy's feet runs on from 3 to 5 cells before it: a spot where the
// player can stand on the enemy's own level.
bool groundBefore(const j2me::a& enemy) {
    for (int32_t k = 3; k <= 5; ++k) {
        if ((q::flagsAt(enemy.x / q::cellWidth - k, enemy.y / q::cellHeight) & 1) == 0) {
            return false;
        }
    }
    return true;
}

// The first fighter the player meets: the one placed furthest left with ground before it.
j2me::a* firstFighter() {
    j2me::a* first = nullptr;
    for (j2me::a* e : enemies()) {
        if (!cannotBeHurt(*e) && groundBefore(*e) && (first == nullptr || e->startX < first->startX)) {
            first = e;
        }
    }
    return first;
}

void placePlayer(int32_t x, int32_t y, bool right) {
    auto* canvas = dynamic_cast<n*>(j2me::currentGameCanvas());
    ASSERT_NE(canvas, nullptr);
    j2me::Ref<j2me::a> player = n::player.get();
    canvas->a(player, x, y);
    player->a_facing(right);
    canvas->b(player, n::baseState);
}

bool inReach(const j2me::a& enemy, const j2me::a& player) {
    return std::abs(enemy.y - player.y) < q::cellHeight && std::abs(enemy.x - player.x) < 12 * q::cellWidth;
}

// What one enemy did while the player stood still.
struct Conduct {
    int32_t state = -1;
    int32_t since = 0;       // the tick it entered its state
    int32_t longestHold = 0; // ticks in one state while the player was in reach
    int32_t ticksInReach = 0;
    int32_t blows = 0; // hits that landed on the player
};

class DemoFightInGame : public testing::TestWithParam<int32_t> {};

// The player stands still a few cells before the level's first fighter for a minute (kept alive and
// on its spot, with the level's scripts out of the way): every enemy within reach keeps attacking, none
// stays in one behaviour state for more than 10 s, and each lands blow after blow.
TEST_P(DemoFightInGame, EnemiesInReachOfAPlayerStandingStillAttackAgainAndAgain) {
    int32_t level = GetParam();
    GameRig rig;
    enterLevel(rig, level);
    n::regionCount = 0;
    j2me::a* first = firstFighter();
    ASSERT_NE(first, nullptr) << "the level has a fighter";
    const int32_t spotX = first->x - 4 * q::cellWidth, spotY = first->y;
    placePlayer(spotX, spotY, true);
    j2me::a& player = *n::player.get();
    std::map<const j2me::a*, Conduct> conduct;
    for (int32_t tick = 0; tick < 60 * ticksPerSecond; ++tick) {
        player.health = player.maxHealth;
        // Blows push the player back; one pushed off its spot (towards water, say) is put back.
        if (std::abs(player.x - spotX) > 2 * q::cellWidth && player.grounded) {
            placePlayer(spotX, spotY, true);
        }
        rig.tick();
        ASSERT_EQ(rig.screen(), screenPlay) << "tick " << tick << " player at " << player.x << "," << player.y
                                            << " state " << player.state << " health " << player.health;
        for (j2me::a* e : enemies()) {
            Conduct& c = conduct[e];
            int32_t state = e->behaviour ? e->behaviour->b() : -1;
            if (state != c.state || !e->active || state == deadState) {
                c.state = state;
                c.since = tick;
            }
            if (e->hitConfirm) {
                ++c.blows;
                e->hitConfirm = false;
            }
            if (e->active && state != deadState && !cannotBeHurt(*e) && inReach(*e, player)) {
                ++c.ticksInReach;
                c.longestHold = std::max(c.longestHold, tick - c.since);
            }
        }
    }
    int32_t fighters = 0;
    for (const auto& [enemy, c] : conduct) {
        if (c.ticksInReach < 10 * ticksPerSecond) {
            continue;
        }
        ++fighters;
        SCOPED_TRACE("an enemy of kind " + std::to_string(enemy->kind));
        EXPECT_LE(c.longestHold, 10 * ticksPerSecond) << "held state " << c.state;
        EXPECT_GE(c.blows, 3) << "in " << c.ticksInReach / ticksPerSecond << " s in reach";
    }
    EXPECT_GE(fighters, 1) << "player at " << player.x << "," << player.y << ", first fighter of kind "
                           << int(first->kind) << " at " << first->x << "," << first->y;
}

INSTANTIATE_TEST_SUITE_P(AllLevels, DemoFightInGame, testing::Range(0, 11));

// The pixels of the picture in a box around (x, y) of the screen, y being the feet.
std::vector<uint32_t> boxPixels(int32_t x, int32_t y) {
    j2me::PictureView picture = j2me::currentPicture();
    std::vector<uint32_t> pixels;
    for (int32_t py = std::max(0, y - 80); py < std::min(picture.height, y + 2); ++py) {
        for (int32_t px = std::max(0, x - 30); px < std::min(picture.width, x + 30); ++px) {
            pixels.push_back(picture.pixels[static_cast<std::size_t>(py) * picture.width + px]);
        }
    }
    return pixels;
}

class DemoEnemiesInGame : public testing::TestWithParam<int32_t> {};

// Every enemy a level places can be seen: with the player beside it and the camera on it, the play
// screen's picture around its feet changes when it is taken out of the view.
TEST_P(DemoEnemiesInGame, EveryPlacedEnemyDrawsPixelsWhereItStands) {
    int32_t level = GetParam();
    GameRig rig;
    enterLevel(rig, level);
    n::regionCount = 0;
    j2me::Canvas* canvas = j2me::currentGameCanvas();
    ASSERT_NE(canvas, nullptr);
    std::vector<j2me::a*> placed = enemies();
    ASSERT_FALSE(placed.empty());
    for (j2me::a* enemy : placed) {
        SCOPED_TRACE("an enemy of kind " + std::to_string(enemy->kind) + " placed at " +
                     std::to_string(enemy->startX));
        placePlayer(enemy->x - 3 * q::cellWidth, enemy->y, true);
        for (int32_t k = 0; k < 40; ++k) {
            n::player->health = n::player->maxHealth;
            rig.tick();
        }
        int32_t x = enemy->x - n::camera->x;
        int32_t y = enemy->y - n::camera->y + 22;
        ASSERT_TRUE(x >= 0 && x < rig.pictureWidth() && y > 80 && y < 480) << x << "," << y;
        j2me::paintCanvas(canvas);
        std::vector<uint32_t> with = boxPixels(x, y);
        int32_t standing = enemy->x;
        enemy->x = standing + 100 * q::cellWidth;
        j2me::paintCanvas(canvas);
        enemy->x = standing;
        std::vector<uint32_t> without = boxPixels(x, y);
        int32_t differing = 0;
        for (std::size_t k = 0; k < with.size(); ++k) {
            differing += with[k] != without[k];
        }
        EXPECT_GE(differing, 150) << "its figure covers " << differing << " pixels";
    }
}

INSTANTIATE_TEST_SUITE_P(AllLevels, DemoEnemiesInGame, testing::Range(0, 11));

} // namespace
} // namespace veyratest
