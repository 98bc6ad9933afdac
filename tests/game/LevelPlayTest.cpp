// The first demo level loaded through the loading screen and drawn in play, at the phone's width
// and at the widest logical width.
#include "game/a.h"
#include "game/e.h"
#include "game/i.h"
#include "game/n.h"
#include "game/q.h"
#include "game/v.h"
#include "runtime/bridge/Bridge.h"
#include "runtime/lcdui/Recording.h"
#include "tests/game/GameRig.h"

#include <gtest/gtest.h>

#include <set>

namespace veyratest {
namespace {

using j2me::n;

void enterFirstLevel(GameRig& rig, int32_t width) {
    rig.prefillProgress({});
    rig.start(width);
    rig.reachMainMenuFromSavedRecord();
    rig.tap(keyFire);
    rig.tap(keyFire);
    ASSERT_TRUE(rig.runUntil(screenIntro, 60));
    rig.tap(keyRightSoft);
    ASSERT_EQ(rig.screen(), screenPlay);
    rig.tick(20); // past the fade-in, which covers the whole screen
}

void expectLevelLoaded() {
    ASSERT_GT(n::layerCount, 0);
    for (int32_t k = 0; k < n::layerCount; ++k) {
        ASSERT_TRUE(n::layers[k]) << "layer " << k;
        EXPECT_GT(n::layers[k]->width, 0) << "layer " << k;
    }
    ASSERT_TRUE(n::mainLayer);
    EXPECT_EQ(n::mainLayer.get().get(), n::layers[n::collisionLayer].get());
    EXPECT_EQ(j2me::q::width * j2me::q::cellWidth, n::mainLayer->width);
    EXPECT_TRUE(n::layers[n::layerCount - 1]->renderer->buffered) << "the back layer keeps a ring buffer";
    ASSERT_TRUE(n::player);
    EXPECT_TRUE(n::player->bank);
    EXPECT_EQ(n::player->y, n::startY);
    for (int32_t kind = 0; kind < 11; ++kind) {
        if (n::kindsPresent[kind] && kind != 2) {
            EXPECT_TRUE(n::kindSets[kind]) << "kind " << kind;
        }
    }
    for (int32_t k = 0; k < n::scriptedCount; ++k) {
        EXPECT_TRUE(n::scriptedActors[k]->bank) << "enemy " << k;
    }
}

// The world covers the play area between the HUD strips: no column of it stays black, and the
// tiles, decorations and actors show many colours.
void expectWorldDrawn(GameRig& rig, int32_t width) {
    ASSERT_EQ(rig.pictureWidth(), width);
    std::set<uint32_t> colours;
    for (int32_t y = 23; y < 480 - 55; y += 3) {
        for (int32_t x = 0; x < width; x += 3) {
            colours.insert(rig.pixel(x, y));
        }
    }
    EXPECT_GT(colours.size(), 40u);
    for (int32_t x : {0, width / 2, width - 1}) {
        int32_t black = 0;
        for (int32_t y = 23; y < 480 - 55; ++y) {
            black += (rig.pixel(x, y) & 0xFFFFFF) == 0;
        }
        EXPECT_LT(black, 100) << "column " << x;
    }
}

TEST(LevelPlay, TheFirstLevelIsLoadedAndDrawn) {
    GameRig rig;
    enterFirstLevel(rig, 800);
    expectLevelLoaded();
    expectWorldDrawn(rig, 800);
}

TEST(LevelPlay, TheWorldFillsTheWidestScreen) {
    GameRig rig;
    enterFirstLevel(rig, 1120);
    expectLevelLoaded();
    EXPECT_EQ(n::mainLayer->viewWidth, std::min(1120, n::mainLayer->width));
    expectWorldDrawn(rig, 1120);
}

// The desktop can widen the screen during a level: the layers' views follow at the next tick.
TEST(LevelPlay, WideningTheScreenDuringALevelWidensTheLayersViews) {
    GameRig rig;
    enterFirstLevel(rig, 800);
    EXPECT_EQ(n::mainLayer->viewWidth, 800);
    j2me::configurePort(1120, true, true);
    rig.tick(2);
    EXPECT_EQ(n::mainLayer->viewWidth, std::min(1120, n::mainLayer->width));
    EXPECT_EQ(n::camera->maxX, n::mainLayer->width - n::mainLayer->viewWidth);
    expectWorldDrawn(rig, 1120);
}

// With interpolation on, the play paint groups its drawing: the tile layers from the back, the
// world, each actor in view followed by the world again, the player, and the fixed screen last.
TEST(LevelPlay, ThePlayPaintMarksItsGroupsInDrawingOrder) {
    GameRig rig;
    enterFirstLevel(rig, 800);
    j2me::configurePort(800, true, true);
    rig.tick(2);
    const std::vector<j2me::FrameMark>& marks = j2me::recording().latest.marks;
    ASSERT_GT(marks.size(), static_cast<std::size_t>(n::layerCount) + 6);
    EXPECT_EQ(marks[0].kind, j2me::MarkKind::Screen);
    for (int32_t k = 0; k < n::layerCount; ++k) {
        const j2me::FrameMark& mark = marks[1 + k];
        ASSERT_EQ(mark.kind, j2me::MarkKind::TileLayer);
        EXPECT_EQ(mark.index, k);
        EXPECT_EQ(mark.x, -n::layers[n::layerCount - 1 - k]->renderer->scrollX) << "layer " << k;
    }
    const j2me::FrameMark& world = marks[1 + n::layerCount];
    EXPECT_EQ(world.kind, j2me::MarkKind::World);
    EXPECT_EQ(world.x, -n::camera->x);
    EXPECT_EQ(world.y, -n::camera->y);
    EXPECT_EQ(marks.back().kind, j2me::MarkKind::Screen);
    // Every actor mark is followed by a world mark; the player's is the last actor's.
    const j2me::FrameMark* lastActor = nullptr;
    for (std::size_t k = 1 + n::layerCount; k + 1 < marks.size(); ++k) {
        if (marks[k].kind == j2me::MarkKind::Actor) {
            EXPECT_EQ(marks[k + 1].kind, j2me::MarkKind::World) << "after mark " << k;
            lastActor = &marks[k];
        }
    }
    ASSERT_NE(lastActor, nullptr);
    EXPECT_EQ(lastActor->identity, static_cast<const j2me::Object*>(n::player.get().get()));
    EXPECT_EQ(lastActor->x, n::player->x - n::camera->x);
}

// Running right scrolls the camera along, and the back layer follows more slowly.
TEST(LevelPlay, RunningScrollsTheLayersWithParallax) {
    GameRig rig;
    enterFirstLevel(rig, 800);
    j2me::deliverKeyPressed(keyRight);
    // The level opens with the warden's warning, a cut-scene with dialog: its pages are turned
    // with fire, and the player runs on when it ends.
    bool sawCutScene = false;
    for (int32_t k = 0; k < 2000 && (!sawCutScene || n::cutscene || n::barPhase != 0); ++k) {
        sawCutScene = sawCutScene || n::cutscene;
        if (n::barPhase == 3) {
            rig.tap(keyFire);
        } else {
            rig.tick();
        }
    }
    ASSERT_TRUE(sawCutScene);
    ASSERT_FALSE(n::cutscene);
    // Releasing fire let go of every key: right is pressed again.
    j2me::deliverKeyPressed(keyRight);
    int32_t startCamera = n::camera->x;
    rig.tick(300);
    j2me::deliverKeyReleased(keyRight);
    int32_t moved = n::camera->x - startCamera;
    EXPECT_GT(moved, 150);
    j2me::v& back = *n::layers[n::layerCount - 1]->renderer;
    EXPECT_EQ(n::mainLayer->renderer->scrollX, n::camera->x);
    EXPECT_LT(back.scrollX, n::camera->x);
    EXPECT_GT(back.scrollX, 0);
}

} // namespace
} // namespace veyratest
