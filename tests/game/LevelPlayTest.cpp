// The first demo level loaded through the loading screen and drawn in play, at the phone's width
// and at the widest logical width.
#include "game/a.h"
#include "game/e.h"
#include "game/i.h"
#include "game/n.h"
#include "game/q.h"
#include "game/v.h"
#include "runtime/bridge/Bridge.h"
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

// Running right scrolls the camera along, and the back layer follows more slowly.
TEST(LevelPlay, RunningScrollsTheLayersWithParallax) {
    GameRig rig;
    enterFirstLevel(rig, 800);
    int32_t startCamera = n::camera->x;
    j2me::deliverKeyPressed(keyRight);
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
