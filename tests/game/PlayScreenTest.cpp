// The play screen's picture on the first demo level: the HUD strips across the widest screen, the
// health segments, the groups the paint marks for in-between pictures, and in-between pictures
// that show the world up to the play area's edges.
#include "game/a.h"
#include "game/d.h"
#include "game/e.h"
#include "game/i.h"
#include "game/j.h"
#include "game/n.h"
#include "game/t.h"
#include "game/v.h"
#include "runtime/bridge/Bridge.h"
#include "runtime/lcdui/Recording.h"
#include "tests/game/GameRig.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace veyratest {
namespace {

using j2me::MarkKind;
using j2me::n;
using j2me::Ref;

constexpr int32_t topStrip = 23;
constexpr int32_t bottomStrip = 32;
constexpr int32_t stripPiece = 64; // the demo's strip pieces repeat every 64 pixels

void enterFirstLevel(GameRig& rig, int32_t width, bool interpolation = false) {
    rig.prefillProgress({});
    rig.start(width);
    rig.reachMainMenuFromSavedRecord();
    rig.tap(keyFire);
    rig.tap(keyFire);
    ASSERT_TRUE(rig.runUntil(screenIntro, 60));
    rig.tap(keyRightSoft);
    ASSERT_EQ(rig.screen(), screenPlay);
    j2me::configurePort(width, interpolation, true);
    rig.tick(20); // past the fade-in, which covers the whole screen
}

std::vector<uint32_t> copyPicture(const j2me::Picture& picture) {
    return {picture.pixels, picture.pixels + static_cast<std::size_t>(picture.width) * picture.height};
}

// The strips repeat their piece across the whole width; the meter and the health bar sit on them
// in the screen's middle and at x = 280, so the rows are compared where nothing else is drawn.
TEST(PlayScreen, TheHudStripsCoverTheWidestScreenAndTheWorldFillsTheSpaceBetween) {
    GameRig rig;
    enterFirstLevel(rig, 1120);
    ASSERT_EQ(rig.pictureWidth(), 1120);
    int32_t meterLeft = n::halfW - 110;
    int32_t meterRight = n::halfW + 110;
    for (int32_t x = stripPiece; x < 1120; ++x) {
        bool meter = x >= meterLeft && x < meterRight;
        if (!meter) {
            ASSERT_EQ(rig.pixel(x, 4), rig.pixel(x % stripPiece, 4)) << "top strip at x " << x;
        }
        if (x >= 620) {
            ASSERT_EQ(rig.pixel(x, 480 - bottomStrip + 4), rig.pixel(x % stripPiece, 480 - bottomStrip + 4))
                << "bottom strip at x " << x;
        }
    }
    std::set<uint32_t> stripColours;
    for (int32_t x = 0; x < stripPiece; ++x) {
        stripColours.insert(rig.pixel(x, 4));
    }
    EXPECT_GT(stripColours.size(), 2u) << "the strip is drawn, not a plain fill";
    // Between the strips the world reaches the right edge: the columns there show many colours.
    for (int32_t x : {0, 560, 1119}) {
        std::set<uint32_t> colours;
        for (int32_t y = topStrip; y < 480 - bottomStrip; ++y) {
            colours.insert(rig.pixel(x, y));
        }
        EXPECT_GT(colours.size(), 8u) << "column " << x;
    }
}

// The health bar shows (end x - start x) x health / (spacing x maximum health) segments.
TEST(PlayScreen, TheHealthBarShowsOneSegmentPerShareOfHealth) {
    GameRig rig;
    enterFirstLevel(rig, 800);
    j2me::j& segment = *n::hudSet->images[32];
    j2me::j& start = *n::hudSet->images[34];
    j2me::j& end = *n::hudSet->images[35];
    int32_t spacing = segment.i + 1;
    int32_t full = (end.a_s - start.a_s) / spacing;
    ASSERT_EQ(full, 40) << "the demo's bar";
    auto slotX = [&](int32_t k) {
        return 280 + start.a_s + k * spacing + segment.i / 2;
    };
    // The soft-key bar covers the screen from H - 18 on: the segments' top rows show above it.
    int32_t y = 480 + start.b + 1;
    n::player->health = n::player->maxHealth;
    rig.tick();
    uint32_t lit = rig.pixel(slotX(0), y);
    struct Case {
        int32_t health;
        int32_t segments;
    };
    const int32_t most = n::player->maxHealth;
    for (Case c : {Case{most, full}, Case{most / 2, full / 2}, Case{most / full + 1, 1}, Case{0, 0}}) {
        n::player->health = c.health;
        rig.tick();
        int32_t shown = 0;
        while (shown < full + 1 && rig.pixel(slotX(shown), y) == lit) {
            ++shown;
        }
        EXPECT_EQ(shown, c.segments) << "health " << c.health;
    }
}

// While the veyralust banner holds (phase 2), the world above and below its band is covered in
// black, the band has white edges across the width, and the player stands out in front of the
// covers.
TEST(PlayScreen, TheVeyralustBannerCoversTheWorldAroundItsBandButNotThePlayer) {
    GameRig rig;
    enterFirstLevel(rig, 800);
    n::veyralustMeter = 500;
    rig.tap(keyLeftSoft);
    for (int32_t k = 0; k < 100 && (n::veyralustPhase != 2 || n::flashToggle); ++k) {
        rig.tick();
    }
    ASSERT_EQ(n::veyralustPhase, 2);
    ASSERT_FALSE(n::flashToggle) << "a tick without the flash";
    int32_t bannerHeight = n::hudSprites[16]->d_i(0);
    int32_t bandTop = n::halfH - bannerHeight / 2;
    constexpr uint32_t black = 0xFF000000u, white = 0xFFFFFFFFu;
    for (int32_t x : {0, 150, 799}) {
        EXPECT_EQ(rig.pixel(x, topStrip + 2), black) << "cover above, x " << x;
        EXPECT_EQ(rig.pixel(x, bandTop), white) << "band's top edge, x " << x;
        EXPECT_EQ(rig.pixel(x, bandTop + bannerHeight - 1), white) << "band's bottom edge, x " << x;
        EXPECT_EQ(rig.pixel(x, 480 - bottomStrip - 2), black) << "cover below, x " << x;
    }
    EXPECT_EQ(rig.pixel(150, n::halfH), black) << "the band beside the banner";
    int32_t playerX = n::player->x - n::camera->x;
    int32_t playerY = n::player->y - n::camera->y + 22 - 20;
    ASSERT_GT(playerY, bandTop + bannerHeight);
    int32_t lit = 0;
    for (int32_t y = playerY - 10; y <= playerY + 10; ++y) {
        for (int32_t x = playerX - 8; x <= playerX + 8; ++x) {
            lit += rig.pixel(x, y) != black;
        }
    }
    EXPECT_GT(lit, 40) << "the player is drawn over the cover";
}

// The cut-scene bars are black with their decorated inner edges; the dialog on the top bar shows
// the speaker's portrait and the page's lines beside it.
TEST(PlayScreen, TheBarsAndTheDialogShowOverTheWorld) {
    GameRig rig;
    enterFirstLevel(rig, 800);
    n& canvas = *static_cast<n*>(j2me::currentGameCanvas());
    canvas.j2me::s::a(n::bodyFont.get());
    Ref<j2me::t> box = j2me::make<j2me::t>(Ref<j2me::s>::retain(&canvas));
    int32_t lines = box->a(j2me::literal(u"Hold the gate until the bells ring.\nThen run."), n::wMinus62);
    n::dialogBox = box;
    n::dialogSpeaker = 1;
    n::dialogFirstLine = 0;
    n::dialogLines = lines;
    n::barPhase = 3;
    n::topBar = 5 * box->b() + 26;
    n::bottomBar = 20;
    rig.tick();
    constexpr uint32_t black = 0xFF000000u;
    int32_t lowerTop = 480 - bottomStrip - n::bottomBar;
    for (int32_t x : {0, 400, 799}) {
        EXPECT_EQ(rig.pixel(x, n::topBar - 8), black) << "top bar, x " << x;
        EXPECT_EQ(rig.pixel(x, lowerTop + 8), black) << "bottom bar, x " << x;
    }
    auto drawnIn = [&](int32_t left, int32_t top, int32_t width, int32_t height) {
        int32_t count = 0;
        for (int32_t y = top; y < top + height; ++y) {
            for (int32_t x = left; x < left + width; ++x) {
                count += rig.pixel(x, y) != black;
            }
        }
        return count;
    };
    EXPECT_GT(drawnIn(0, n::topBar, 800, 3), 400) << "the top bar's edge";
    EXPECT_GT(drawnIn(0, lowerTop - 3, 800, 3), 400) << "the bottom bar's edge";
    EXPECT_GT(drawnIn(12, 12, 30, 30), 800) << "the portrait";
    EXPECT_GT(drawnIn(52, 6, 300, box->b()), 50) << "the first line beside the portrait";
    EXPECT_GT(drawnIn(52, 6 + box->b(), 100, box->b()), 20) << "the second line";
    EXPECT_EQ(drawnIn(400, 6 + 2 * box->b(), 300, box->b()), 0) << "no third line";
}

// Every group the paint marks: the tile layers, the world with each actor in it, the screen for
// the covers, the world again with the player and the effects in front, and the screen for the
// overlay. Every actor mark is followed by a world mark.
TEST(PlayScreen, ThePaintMarksTheWorldEachActorThePlayerTheEffectsAndTheScreenInOrder) {
    GameRig rig;
    enterFirstLevel(rig, 800, true);
    n& canvas = *static_cast<n*>(j2me::currentGameCanvas());
    canvas.spawnEffect(0, n::player->x, n::player->y - 20);
    rig.tick();
    const std::vector<j2me::FrameMark>& marks = j2me::recording().latest.marks;
    std::vector<MarkKind> kinds;
    for (const j2me::FrameMark& mark : marks) {
        kinds.push_back(mark.kind);
    }
    std::size_t at = 0;
    ASSERT_EQ(kinds.at(at++), MarkKind::Screen);
    for (int32_t k = 0; k < n::layerCount; ++k) {
        ASSERT_EQ(kinds.at(at++), MarkKind::TileLayer);
    }
    ASSERT_EQ(kinds.at(at++), MarkKind::World);
    std::set<const j2me::Object*> behind;
    while (kinds.at(at) == MarkKind::Actor) {
        behind.insert(marks[at].identity);
        ASSERT_EQ(kinds.at(at + 1), MarkKind::World);
        at += 2;
    }
    EXPECT_FALSE(behind.empty()) << "the breakable urn before the player is in view";
    EXPECT_EQ(behind.count(n::player.get().get()), 0u);
    ASSERT_EQ(kinds.at(at++), MarkKind::Screen) << "the veyralust covers";
    ASSERT_EQ(kinds.at(at++), MarkKind::World);
    ASSERT_EQ(kinds.at(at), MarkKind::Actor);
    EXPECT_EQ(marks[at].identity, static_cast<const j2me::Object*>(n::player.get().get()));
    EXPECT_EQ(marks[at].x, n::player->x - n::camera->x);
    ASSERT_EQ(kinds.at(at + 1), MarkKind::World);
    at += 2;
    ASSERT_EQ(kinds.at(at), MarkKind::Actor) << "the effect in front of the player";
    EXPECT_EQ(marks[at].identity, static_cast<const j2me::Object*>(n::effects[0].get()));
    ASSERT_EQ(kinds.at(at + 1), MarkKind::World);
    at += 2;
    ASSERT_EQ(kinds.at(at++), MarkKind::Screen) << "the overlay";
    EXPECT_EQ(at, kinds.size());
}

// An in-between picture at alpha 0 puts every group back where it was at the tick before: the
// layers then show the previous picture right up to the play area's left and right edges, with no
// strip of older pixels where a direct-drawn layer ended at the clip and no strip of a buffered
// layer's other edge where its ring buffer wraps round.
TEST(PlayScreen, InBetweenPicturesShowTheWorldUpToTheEdgesOfThePlayArea) {
    GameRig rig;
    enterFirstLevel(rig, 800, true);
    // Only the layers reach the edges: an actor culled at the view's edge is not in the latest
    // paint, so it could not be drawn where it was before.
    n::ambientCount = n::thirdCount = n::secondCount = n::fourthCount = n::scriptedCount = 0;
    // The camera follows the running player, with no cut-scene to take it elsewhere.
    n::regionCount = 0;
    j2me::deliverKeyPressed(keyRight);
    rig.tick(70);
    int32_t checked = 0;
    for (int32_t tick = 0; tick < 30; ++tick) {
        std::vector<uint32_t> before = copyPicture(j2me::screenPicture());
        int32_t cameraBefore = n::camera->x;
        rig.tick();
        int32_t moved = n::camera->x - cameraBefore;
        if (moved == 0 || moved > 64 || !j2me::drawInBetween(0.0)) {
            continue;
        }
        ++checked;
        j2me::Picture shown = j2me::currentPicture();
        int32_t differing = 0;
        for (int32_t y = topStrip; y < 480 - bottomStrip - 1; ++y) {
            for (int32_t x : {0, 1, 2, 3, 796, 797, 798, 799}) {
                std::size_t at = static_cast<std::size_t>(y) * 800 + x;
                differing += shown.pixels[at] != before[at];
            }
        }
        EXPECT_EQ(differing, 0) << "camera moved " << moved << " at tick " << tick;
    }
    j2me::deliverKeyReleased(keyRight);
    EXPECT_GT(checked, 10);
}

} // namespace
} // namespace veyratest
