/*
 * Checks how the camera eases towards a target, how bounds clamp that target, and how the canvas
 * step places the camera and scrolls the layers. The first two tests drive a bare e object. The
 * fixture tests set up static state of n, place a player and limits, then run the whole step
 * through C or just the limit part through b. Because that state is static, it outlives a single
 * step, and tests that change it midway must put it back themselves.
 */
#include "game/PortConfig.h"
#include "game/a.h"
#include "game/e.h"
#include "game/f.h"
#include "game/i.h"
#include "game/n.h"
#include "game/q.h"
#include "game/s.h"
#include "game/v.h"
#include "tests/game/NoMidlet.h"

#include <gtest/gtest.h>

namespace j2me {
namespace {

TEST(Camera, EasesTowardsItsTargetInWorldTime) {
    e camera;
    camera.a(0, 0, 1000, 1000);
    camera.a(200, 100);
    EXPECT_EQ(camera.x, 200) << "without easing the camera jumps";
    EXPECT_EQ(e::cameraX, 200);
    camera.setEasing(true);
    camera.a(600, 100);
    camera.advance(100);
    // The ease covers its distance evenly over 400 units of world time. After 100 units 300 are
    // left, so 300 of the 400 pixels remain and x is 300; after 350 units it is 550.
    EXPECT_EQ(camera.x, 600 - 400 * 300 / 400);
    camera.advance(0);
    EXPECT_EQ(camera.x, 300) << "a frozen world holds the camera";
    camera.advance(250);
    EXPECT_EQ(camera.x, 600 - 400 * 50 / 400);
    // Only 50 units are left here, so a step of 100 must stop at the target instead of running
    // past it.
    camera.advance(100);
    EXPECT_EQ(camera.x, 600);
    EXPECT_EQ(camera.remaining, 0);
    EXPECT_EQ(e::cameraX, 600);
}

TEST(Camera, TargetsAreKeptInsideTheBoundsUnlessTheyAreOff) {
    e camera;
    camera.a(10, 20, 500, 300);
    camera.a(-40, 900);
    EXPECT_EQ(camera.x, 10);
    EXPECT_EQ(camera.y, 300);
    camera.a(600, 700, 100, 50); // a maximum below the minimum reads as the minimum
    // Both ranges have shrunk to a single point, so any target ends at (600, 700).
    camera.a(0, 0);
    EXPECT_EQ(camera.x, 600);
    EXPECT_EQ(camera.y, 700);
    camera.setBounded(false);
    camera.a(-40, 900);
    EXPECT_EQ(camera.x, -40);
    EXPECT_EQ(camera.y, 900);
}

// The camera step of the game canvas over a main layer of 3200 x 960 pixels in 16-pixel cells, a
// back layer of 1600 x 600 and a front layer narrower than the screen.
class CameraStep : public ::testing::Test {
protected:
    void SetUp() override {
        s::clinit();
        n::clinit();
        PortConfig::clinit();
        canvas = make<n>(make<gametest::NoMidlet>());
        n::layout(800, 480);
        f::a();
        n::tileWidth = 16;
        n::tileHeight = 16;
        n::dtWorld = 20;
        n::layerCount = 3;
        n::layers = newArray<Ref<i>>(3);
        n::layers[0] = layerOf(640, 400);
        n::layers[1] = layerOf(3200, 960);
        n::layers[2] = layerOf(1600, 600);
        n::mainLayer = n::layers[1];
        n::camera = make<e>();
        n::player = make<a>();
        n::player->facingRight = true;
        canvas->D();
    }

    // Reads n::W and n::playHeight when called, so the layers must be built after n::layout. A
    // layer smaller than the screen gets a view of its own size, which leaves it nothing to
    // scroll.
    static Ref<i> layerOf(int32_t width, int32_t height) {
        int32_t viewWidth = std::min(width, n::W);
        int32_t viewHeight = std::min(height, n::playHeight);
        return make<i>(v::a_Lv(viewWidth, viewHeight), width, height, viewWidth, viewHeight);
    }

    void placePlayer(int32_t x, int32_t y) {
        n::player->x = static_cast<int16_t>(x);
        n::player->y = static_cast<int16_t>(y);
    }

    // Entry k of the four arrays together describes limit k, so all four grow in the same call and
    // limitCount stays equal to their length.
    void addLimit(int32_t kind, int32_t x, int32_t y, int32_t length) {
        n::limitX = append(n::limitX.get(), x);
        n::limitY = append(n::limitY.get(), y);
        n::limitKind = append(n::limitKind.get(), kind);
        n::limitLength = append(n::limitLength.get(), length);
        ++n::limitCount;
    }

    // Copies into an array one longer and leaves the old one untouched; a null list counts as
    // empty, which lets the first limit be added after a reset.
    static Arr<int32_t> append(const Arr<int32_t>& list, int32_t value) {
        int32_t length = list ? list->length : 0;
        Arr<int32_t> longer = newArray<int32_t>(length + 1);
        for (int32_t k = 0; k < length; ++k) {
            longer[k] = list[k];
        }
        longer[length] = value;
        return longer;
    }

    Ref<n> canvas;
};

TEST_F(CameraStep, LooksAheadOfThePlayerAndScrollsTheLayersInProportion) {
    placePlayer(1000, 600);
    canvas->C();
    // Two cells ahead, half a screen left; a cell and two thirds of the play area up.
    EXPECT_EQ(n::camera->x, 1000 + 32 - 400);
    EXPECT_EQ(n::camera->y, 600 - 16 - 2 * (426 / 3));
    EXPECT_EQ(n::mainLayer->renderer->scrollX, 632);
    EXPECT_EQ(n::mainLayer->renderer->scrollY, 300);
    // The back layer can scroll 800 x 174 of the main layer's 2400 x 534.
    EXPECT_EQ(n::layers[2]->renderer->scrollX, 632 * 800 / 2400);
    // Integer division drops the fraction: 300 * 174 / 534 gives 97.
    EXPECT_EQ(n::layers[2]->renderer->scrollY, 300 * 174 / 534);
    EXPECT_EQ(n::layers[0]->renderer->scrollX, 0) << "a layer narrower than the screen stays put";

    n::player->facingRight = false;
    canvas->C();
    EXPECT_EQ(n::camera->x, 1000 - 32 - 400);
    // Unclamped, the camera would go to 3150 - 32 - 400 = 2718 and 950 - 16 - 284 = 650. Both
    // exceed the main layer's range, so it stops at 2400 and 534, where the back layer is at its
    // own far end too.
    placePlayer(3150, 950);
    canvas->C();
    EXPECT_EQ(n::camera->x, 2400);
    EXPECT_EQ(n::camera->y, 534);
    EXPECT_EQ(n::layers[2]->renderer->scrollX, 800);
    EXPECT_EQ(n::layers[2]->renderer->scrollY, 174);
}

TEST_F(CameraStep, LimitsNearTheCameraSetItsBounds) {
    struct Case {
        const char* name;
        // Kinds 0 and 2 put the minimum at the limit itself. Kinds 1 and 3 put the maximum short
        // of it by the reach: 800 - 240 = 560 across, 520 - 266 = 254 down.
        int32_t kind, x, y, length;
        int32_t playerX, playerY;
        int32_t minX, maxX, minY, maxY;
    };
    // The camera stands at (600, 300) before the step; limits count within 240 x 266 of it.
    const Case cases[] = {
        {"a wall right of the player", 1, 800, 250, 10, 700, 500, 0, 560, 0, 534},
        {"a wall left of the player", 0, 700, 250, 10, 760, 500, 700, 2400, 0, 534},
        {"a floor below the player", 3, 560, 520, 10, 700, 500, 0, 2400, 0, 254},
        {"a ceiling above the player", 2, 560, 400, 10, 700, 500, 0, 2400, 400, 534},
        {"a wall out of reach", 1, 900, 250, 10, 700, 500, 0, 2400, 0, 534},
        {"a wall whose span misses the band", 1, 800, 600, 10, 700, 500, 0, 2400, 0, 534},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The count and the arrays are cleared together, since addLimit appends and a case would
        // otherwise also meet the limits of earlier ones.
        n::limitCount = 0;
        n::limitX = n::limitY = n::limitKind = n::limitLength = nullptr;
        canvas->D();
        n::camera->jumpTo(600, 300);
        addLimit(c.kind, c.x, c.y, c.length);
        placePlayer(c.playerX, c.playerY);
        canvas->b(c.playerX, c.playerY);
        EXPECT_EQ(n::camera->minX, c.minX);
        EXPECT_EQ(n::camera->maxX, c.maxX);
        EXPECT_EQ(n::camera->minY, c.minY);
        EXPECT_EQ(n::camera->maxY, c.maxY);
    }
}

TEST_F(CameraStep, AWallOnTheFarSideKeepsTheBoundsItFound) {
    n::camera->jumpTo(600, 300);
    // Bounds unlike the full 0 to 2400 show whether the step leaves them alone or resets them.
    n::camera->a(100, 0, 900, 534);
    addLimit(1, 800, 250, 10);
    canvas->b(900, 500); // the wall applies but stands left of the player
    EXPECT_EQ(n::camera->minX, 100);
    EXPECT_EQ(n::camera->maxX, 900);
}

TEST_F(CameraStep, ACutSceneFollowsTheMiddleOfThePlayerAndItsActorWithoutLimits) {
    addLimit(1, 800, 250, 10);
    n::camera->jumpTo(600, 300);
    placePlayer(1000, 600);
    n::cutscene = true;
    n::cutsceneFocus = make<a>();
    n::cutsceneFocus->x = 1400;
    n::cutsceneFocus->y = 700;
    canvas->C();
    EXPECT_EQ(n::camera->maxX, 2400);
    EXPECT_EQ(n::camera->x, 1200 - 400);
    // The vertical offset here takes thirds of the full 480 pixel height, not of the 426 pixel
    // play area: 650 - 16 - 320 = 314.
    EXPECT_EQ(n::camera->y, 650 - 16 - 2 * (480 / 3));
    n::cutscene = false;
    n::cutsceneFocus = nullptr;
}

} // namespace
} // namespace j2me
