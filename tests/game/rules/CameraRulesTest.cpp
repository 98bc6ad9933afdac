// The camera limits at the edges of the 240 x 266 band around the camera, on both sides of the
// player, with the clamps against the main layer's far edges.
#include "game/PortConfig.h"
#include "game/a.h"
#include "game/e.h"
#include "game/f.h"
#include "game/i.h"
#include "game/n.h"
#include "game/s.h"
#include "game/v.h"
#include "tests/game/NoMidlet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace j2me::rules {
namespace {

// A main layer of 3200 x 960 with a view of 800 x 426, in cells of 16; the camera stands at
// (600, 300) when the limits are tested.
class CameraRules : public ::testing::Test {
protected:
    void SetUp() override {
        s::clinit();
        n::clinit();
        PortConfig::clinit();
        canvas = make<n>(make<gametest::NoMidlet>());
        n::layout(800, 480);
        f::a();
        n::tileWidth = n::tileHeight = 16;
        n::layerCount = 1;
        n::layers = newArray<Ref<i>>(1);
        n::layers[0] = make<i>(v::a_Lv(800, 426), 3200, 960, 800, 426);
        n::mainLayer = n::layers[0];
        n::camera = make<e>();
        n::player = make<a>();
        n::player->facingRight = true;
        canvas->D();
    }

    Ref<n> canvas;
};

TEST_F(CameraRules, EachLimitAtTheEdgesOfTheBand) {
    constexpr int32_t none = -99999;
    struct Case {
        const char* what;
        int32_t kind, x, y, length;
        int32_t cameraX, cameraY;
        int32_t playerX, playerY;
        int32_t minX, maxX, minY, maxY; // none: the layer's own bound
    };
    const Case cases[] = {
        // Walls (kinds 0 and 1): lx within [camera x, camera x + 240], the span meeting the band.
        {"wall at the band's right edge", 1, 840, 250, 10, 600, 300, 700, 500, none, 600, none, none},
        {"wall past the band", 1, 841, 250, 10, 600, 300, 700, 500, none, none, none, none},
        {"wall at the camera", 1, 600, 250, 10, 600, 300, 500, 500, none, 360, none, none},
        {"wall left of the camera", 1, 599, 250, 10, 600, 300, 500, 500, none, none, none, none},
        {"wall whose span ends at the band", 1, 700, 140, 10, 600, 300, 500, 500, none, 460, none, none},
        {"wall whose span ends above the band", 1, 700, 139, 10, 600, 300, 500, 500, none, none, none, none},
        {"wall starting at the band's foot", 1, 700, 566, 10, 600, 300, 500, 500, none, 460, none, none},
        {"wall starting below the band", 1, 700, 567, 10, 600, 300, 500, 500, none, none, none, none},
        {"wall on the player's spot", 1, 700, 250, 10, 600, 300, 700, 500, none, none, none, none},
        {"left wall", 0, 700, 250, 10, 600, 300, 760, 500, 700, none, none, none},
        {"left wall on the player's spot", 0, 700, 250, 10, 600, 300, 700, 500, none, none, none, none},
        {"left wall near the far edge", 0, 3000, 250, 10, 2800, 300, 3100, 500, 2960, none, none, none},
        // Floors and ceilings (kinds 2 and 3): ly within [camera y, camera y + 266].
        {"floor at the band's foot", 3, 700, 566, 10, 600, 300, 700, 500, none, none, none, 300},
        {"floor below the band", 3, 700, 567, 10, 600, 300, 700, 500, none, none, none, none},
        {"floor at the camera", 3, 700, 300, 10, 600, 300, 700, 250, none, none, none, 34},
        {"floor above the camera", 3, 700, 299, 10, 600, 300, 700, 250, none, none, none, none},
        {"floor on the player's height", 3, 700, 500, 10, 600, 300, 700, 500, none, none, none, none},
        {"floor whose span ends at the band", 3, 440, 400, 10, 600, 300, 700, 300, none, none, none, 134},
        {"floor whose span ends left of the band", 3, 439, 400, 10, 600, 300, 700, 300, none, none, none,
         none},
        {"floor starting at the band's right edge", 3, 840, 400, 10, 600, 300, 700, 300, none, none, none,
         134},
        {"floor starting right of the band", 3, 841, 400, 10, 600, 300, 700, 300, none, none, none, none},
        {"ceiling", 2, 700, 400, 10, 600, 300, 700, 500, none, none, 400, none},
        {"ceiling on the player's height", 2, 700, 400, 10, 600, 300, 700, 400, none, none, none, none},
        {"ceiling near the far edge", 2, 700, 800, 10, 600, 600, 700, 900, none, none, 694, none},
    };
    for (const Case& c : cases) {
        SetUp();
        n::limitX = newArray<int32_t>(1);
        n::limitY = newArray<int32_t>(1);
        n::limitKind = newArray<int32_t>(1);
        n::limitLength = newArray<int32_t>(1);
        n::limitX[0] = c.x;
        n::limitY[0] = c.y;
        n::limitKind[0] = c.kind;
        n::limitLength[0] = c.length;
        n::limitCount = 1;
        // Unbounded, so that the camera can stand where the case puts it.
        n::camera->setBounded(false);
        n::camera->jumpTo(c.cameraX, c.cameraY);
        canvas->b(c.playerX, c.playerY);
        SCOPED_TRACE(c.what);
        EXPECT_EQ(n::camera->minX, c.minX == none ? 0 : c.minX);
        EXPECT_EQ(n::camera->maxX, c.maxX == none ? 2400 : c.maxX);
        EXPECT_EQ(n::camera->minY, c.minY == none ? 0 : c.minY);
        EXPECT_EQ(n::camera->maxY, c.maxY == none ? 534 : c.maxY);
    }
}

} // namespace
} // namespace j2me::rules
