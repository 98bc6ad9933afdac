// The demo's fighters loaded as the level loader loads them: the sprite sets with their palette
// resources, the player's weapon trails built from its marker parts, and frames drawn facing
// either way.

#include "game/a.h"
#include "game/d.h"
#include "game/g.h"
#include "game/j.h"
#include "game/m.h"
#include "game/r.h"
#include "runtime/io/Resources.h"
#include "tests/game/DrawFixtures.h"

#include <gtest/gtest.h>

#include <set>

namespace j2me {
namespace {

constexpr int32_t playerImages = 25601, playerPalette = 25602, playerBank = 25600;
constexpr int32_t kindZeroImages = 19458, kindZeroPalette = 19459, kindZeroBank = 0x4C00;
constexpr uint32_t playerTunic = 0xFF2F56A8;    // the tunic's middle shade
constexpr uint32_t kindZeroJerkin = 0xFF806030; // the leather's middle shade
constexpr int32_t effectsImages = 7169, effectsPalette = 7170, effectsBank = 7168;
constexpr int32_t greenSplatter = 1037, redSplatter = 1038;

class DemoFigureSets : public ::testing::Test {
protected:
    void SetUp() override {
        resourceTable().clear();
        dataDir() = VP_DEMO_DATA_DIR;
        r::clinit();
    }
};

int32_t firstFrameOf(g& bank, int32_t animation) {
    return bank.stepFrame[bank.firstStep(animation)];
}

// The columns of `picture` that hold the colour, left to right.
std::set<int32_t> columnsShowing(const Ref<Image>& picture, uint32_t colour) {
    std::set<int32_t> columns;
    for (int32_t y = 0; y < picture->height; ++y) {
        for (int32_t x = 0; x < picture->width; ++x) {
            if (test::pixelAt(picture, x, y) == colour) {
                columns.insert(x);
            }
        }
    }
    return columns;
}

TEST_F(DemoFigureSets, PlayerSetLoadsWithItsPaletteAndBuildsATrailForEverySlash) {
    ASSERT_TRUE(r::a_Ab(playerPalette)) << "the palette resource holds a palette chunk";
    Ref<d> set = make<d>(playerImages, playerPalette, playerBank);
    ASSERT_TRUE(set->images);
    EXPECT_GE(set->images->length, 347);
    EXPECT_GE(set->bank->a(), 104);
    Ref<m> trails = m::a(set->bank, m::playerMarkers.start, m::playerMarkers.end, m::playerMarkers.strip);
    Arr<int32_t> parts = newArray<int32_t>(4 * 64);
    int32_t slashes = 0;
    for (int32_t frame = 0; frame < set->bank->b(); ++frame) {
        int32_t count = set->bank->a(frame, 0, parts);
        ASSERT_GT(count, 0);
        bool slash = parts[0] == 342;
        EXPECT_EQ(trails->a_Ac[frame] != 0, slash) << "frame " << frame;
        if (slash) {
            ++slashes;
            EXPECT_GE(trails->a_AAi[trails->a_Ac[frame]]->length, 4 + 2) << "frame " << frame;
        }
    }
    EXPECT_GE(slashes, 12);
}

TEST_F(DemoFigureSets, PlayerStandsInItsOwnColoursFacingEitherWay) {
    Ref<d> set = make<d>(playerImages, playerPalette, playerBank);
    int32_t standing = firstFrameOf(*set->bank, 0);
    Ref<Image> right = test::pictureOf(120, 90, 0xFF000000);
    set->bank->a(right->getGraphics(), standing, 60, 80, 0);
    Ref<Image> left = test::pictureOf(120, 90, 0xFF000000);
    set->bank->a(left->getGraphics(), standing, 60, 80, 2);
    std::set<int32_t> rightColumns = columnsShowing(right, playerTunic);
    std::set<int32_t> leftColumns = columnsShowing(left, playerTunic);
    ASSERT_FALSE(rightColumns.empty()) << "the tunic shows in its colour";
    std::set<int32_t> mirrored;
    for (int32_t x : rightColumns) {
        mirrored.insert(119 - x);
    }
    EXPECT_EQ(leftColumns, mirrored) << "facing left draws the figure mirrored about its feet";
}

TEST_F(DemoFigureSets, KindZeroLoadsInItsOwnPalette) {
    ASSERT_TRUE(r::a_Ab(kindZeroPalette)) << "the palette resource holds a palette chunk";
    Ref<d> set = make<d>(kindZeroImages, kindZeroPalette, kindZeroBank);
    ASSERT_TRUE(set->images);
    EXPECT_GE(set->bank->a(), 41);
    Ref<Image> picture = test::pictureOf(100, 80, 0xFF000000);
    set->bank->a(picture->getGraphics(), firstFrameOf(*set->bank, 0), 50, 70, 0);
    EXPECT_FALSE(columnsShowing(picture, kindZeroJerkin).empty());
    EXPECT_TRUE(columnsShowing(picture, playerTunic).empty());
}

// Every kind with a sprite set loads as the loading screen loads it, draws its guard, and the
// kinds whose weapons glow get meshes on their striking frames.
TEST_F(DemoFigureSets, EveryEnemyKindLoadsItsSetAndTheGlowingKindsTheirMeshes) {
    EXPECT_FALSE(a::loadKindSet(2)) << "kind 2 has no sprite set";
    for (int32_t kind : {0, 1, 3, 4, 5, 6, 7, 8, 9, 10}) {
        SCOPED_TRACE("kind " + std::to_string(kind));
        Ref<d> set = a::loadKindSet(kind);
        ASSERT_TRUE(set && set->images && set->bank);
        EXPECT_GE(set->bank->a(), 41);
        Ref<Image> picture = test::pictureOf(160, 120, 0xFF000000);
        set->bank->a(picture->getGraphics(), firstFrameOf(*set->bank, 0), 80, 110, 0);
        std::set<uint32_t> colours;
        for (int32_t y = 0; y < picture->height; ++y) {
            for (int32_t x = 0; x < picture->width; ++x) {
                colours.insert(test::pixelAt(picture, x, y));
            }
        }
        EXPECT_GE(colours.size(), 8u) << "a shaded figure";
        m::Markers markers = m::markersOfKind(kind);
        if (markers.start < 0) {
            continue;
        }
        Ref<m> glow = m::a(set->bank, markers.start, markers.end, markers.strip);
        int32_t meshes = 0;
        for (int32_t frame = 0; frame < set->bank->b(); ++frame) {
            meshes += glow->a_Ac[frame] != 0;
        }
        EXPECT_GE(meshes, 4);
    }
}

// The effects sheet takes the splatter colours the way the game loads it: the chosen splatter
// palette without its CRC over the start of the effects palette.
TEST_F(DemoFigureSets, EffectsTakeEitherSplatterPalette) {
    Arr<int8_t> own = r::a_Ab(effectsPalette);
    ASSERT_TRUE(own) << "the effects palette is a PNG with a palette chunk";
    for (int32_t splatterId : {greenSplatter, redSplatter}) {
        Arr<int8_t> splatter = r::a_Ab(splatterId);
        ASSERT_TRUE(splatter) << splatterId;
        Arr<int8_t> palette = r::a_Ab(effectsPalette);
        for (int32_t k = 0; k < splatter->length - 4; ++k) {
            palette[k] = splatter[k];
        }
        // (The decoder does not check chunk CRCs; the game refills this one before the swap.)
        Ref<d> set = make<d>(effectsImages, palette, effectsBank);
        ASSERT_TRUE(set->images && set->bank);
        EXPECT_EQ(set->bank->a(), 10);
        Ref<Image> picture = test::pictureOf(80, 60, 0xFF000000);
        set->bank->a(picture->getGraphics(), firstFrameOf(*set->bank, 3), 40, 30, 0);
        uint32_t shade =
            0xFF000000u | (splatter[6] & 0xFF) << 16 | (splatter[7] & 0xFF) << 8 | (splatter[8] & 0xFF);
        EXPECT_FALSE(columnsShowing(picture, shade).empty())
            << "the big splatter in the colours of " << splatterId;
    }
}

} // namespace
} // namespace j2me
