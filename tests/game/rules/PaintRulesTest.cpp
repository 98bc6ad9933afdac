// Where the play paint puts each element of the HUD and the markers. The HUD sprite set is made
// here: HUD image k is the 4 x 4 region at x = 4k of one sheet, and HUD sprite k shows image k, so
// a recorded draw names the element by its source x.
#include "game/PortConfig.h"
#include "game/d.h"
#include "game/j.h"
#include "game/m.h"
#include "game/o.h"
#include "runtime/lcdui/Recording.h"
#include "tests/game/rules/RulesWorld.h"
#include "tools/datakit/AnimationBank.h"
#include "tools/datakit/ResourcePack.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace j2me::rules {
namespace {

constexpr int32_t W = 800, H = 480;
constexpr int32_t hudBankPack = 9;
// Sprites 0 to 20 have a frame and an animation of their own. The image table is longer, with 40
// entries, because the health bar uses images 32, 34 and 35 directly.
constexpr int32_t hudSpriteCount = 21;
// The health bar: segments 5 wide (spacing 6) from anchor x 10 to 250, so a full bar has 40.
constexpr int32_t segmentImage = 32, barStartImage = 34, barEndImage = 35;
// Offsets stored in the bar's two end images. The paint adds them to the bar's place on screen, so
// the first segment is expected at x 10 + 280 and y 480 - 20.
constexpr int32_t barStartX = 10, barStartY = -20, barEndX = 250;
// The empty meter's two parts stand at x 10 and 110: the meter starts at 10 and spans 100.
constexpr int32_t meterLeft = 10, meterSpan = 100;

using recorded::FillRect;
using recorded::ImageRegion;
using recorded::Text;

// SetUp builds a HUD whose images can be told apart, paint records one drawing of the play screen,
// and the helpers below search that recording. A test changes the game's state, paints, and then
// asks what was drawn; the answers are about the latest paint.
class PaintRules : public RulesWorld {
protected:
    void SetUp() override {
        RulesWorld::SetUp();
        PortConfig::clinit();
        datakit::AnimationBank bank;
        for (int32_t k = 0; k < hudSpriteCount; ++k) {
            datakit::BankFrame frame;
            frame.parts = {{k, 0, 0, 0}};
            // Sprite 2 gets two parts, both showing image 2, so one paint of the empty meter
            // records two draws. The other sprites have a single part at offset 0.
            if (k == 2) {
                frame.parts = {{2, meterLeft, 0, 0}, {2, meterLeft + meterSpan, 0, 0}};
            }
            bank.frames.push_back(frame);
            // Animation k has one step, which shows frame k. Choosing animation k on a sprite
            // therefore chooses image k, however long it runs.
            bank.animations.push_back({-1, {datakit::AnimationStep{100, 0, 0, k, 0, 0}}});
        }
        // The pack has to be written before the set below is made, since the set loads its bank
        // from this resource.
        folder.writePack(hudBankPack,
                         {{datakit::EntryType::Data, datakit::encodeAnimationBank(bank).value()}});
        Ref<Image> sheet = test::pictureOf(200, 4, 0xFF808080u);
        Arr<Ref<j>> images = newArray<Ref<j>>(40);
        for (int16_t k = 0; k < 40; ++k) {
            // Image k starts at x = 4k on the sheet, so image 39 ends at 160 and fits the sheet's
            // 200 pixels. The first two numbers are the image's own offset, 0 here.
            images[k] = test::spriteOf(sheet, {0, 0, static_cast<int16_t>(4 * k), 0, 4, 4, 0, 0, 0, 0});
        }
        // One pixel wider than the others, so it runs into image 33's part of the sheet. It is
        // still told apart by where it starts, at x 128.
        images[segmentImage] = test::spriteOf(sheet, {0, 0, 4 * segmentImage, 0, 5, 4, 0, 0, 0, 0});
        images[barStartImage] =
            test::spriteOf(sheet, {barStartX, barStartY, 4 * barStartImage, 0, 4, 4, 0, 0, 0, 0});
        images[barEndImage] = test::spriteOf(sheet, {barEndX, 0, 4 * barEndImage, 0, 4, 4, 0, 0, 0, 0});
        std::string thrown = test::javaExceptionOf([&] { n::hudSet = make<d>(images, hudBankPack << 10); });
        ASSERT_EQ(thrown, "") << "the HUD set";
        // The sprites made below are built on the bank, not on the set, so the bank is given the
        // images before them.
        n::hudSet->bank->images = images;
        n::hudSprites = newArray<Ref<o>>(hudSpriteCount);
        for (int32_t k = 0; k < hudSpriteCount; ++k) {
            n::hudSprites[k] = sprite(k);
        }
        n::veyralustBanner = sprite(8);
        n::fadeTime = 0;
        n::fadingIn = n::fadingOut = false;
        screen = test::pictureOf(W, H, 0xFF000000u);
    }

    // Takes its bank from the HUD set, so it can be called only once SetUp has made that set. The
    // number is both the animation and the image it shows.
    static Ref<o> sprite(int32_t animation) {
        Ref<o> made = make<o>();
        made->a(n::hudSet->bank);
        made->a_v(animation);
        return made;
    }

    // One paint of the play screen, recorded.
    void paint() {
        Ref<Graphics> g = screen->getGraphics();
        setInterpolation(true);
        beginRecording(*g);
        // An exception becomes a text here instead of leaving the function, so the recording is
        // closed even when the paint fails; the check follows afterwards.
        std::string thrown = test::javaExceptionOf([&] { canvas->drawGame(g); });
        endRecording();
        ASSERT_EQ(thrown, "") << "the paint raised it";
    }

    // Switching the recording off drops what was recorded, so it stays on until the test ends.
    void TearDown() override {
        setInterpolation(false);
        RulesWorld::TearDown();
    }

    // Returns a copy, so draws taken from one paint can still be examined after the next has
    // replaced the recording.
    static std::vector<DrawCommand> commands() { return recording().latest.commands; }

    // The draws of HUD image `image`, in order.
    static std::vector<DrawCommand> drawsOf(int32_t image) {
        std::vector<DrawCommand> found;
        for (const DrawCommand& command : commands()) {
            const ImageRegion* region = std::get_if<ImageRegion>(&command.shape);
            // Matches on where the region starts in the sheet and on its height. The width is left
            // out because the health segment is 5 wide instead of 4.
            if (region && region->srcY == 0 && region->srcX == 4 * image && region->height == 4) {
                found.push_back(command);
            }
        }
        return found;
    }

    // Fits only the commands drawsOf returns; a command of another shape would make std::get
    // throw.
    static const ImageRegion& region(const DrawCommand& command) {
        return std::get<ImageRegion>(command.shape);
    }

    // The texts drawn, with their right edge and their baseline.
    struct Written {
        std::u16string text;
        int32_t right;
        int32_t baseline;
    };
    static std::vector<Written> texts() {
        std::vector<Written> found;
        for (const DrawCommand& command : commands()) {
            if (const Text* text = std::get_if<Text>(&command.shape)) {
                // The recorded position is turned into the right edge and the baseline with the
                // font's own measures, so the tests can state where a right-aligned text ends
                // without knowing its width.
                found.push_back({text->text->text(), text->x + text->font->stringWidth(text->text),
                                 text->y + text->font->getBaselinePosition()});
            }
        }
        return found;
    }

    static bool hasText(const std::u16string& text, int32_t right, int32_t baseline) {
        for (const Written& w : texts()) {
            if (w.text == text && w.right == right && w.baseline == baseline) {
                return true;
            }
        }
        return false;
    }

    static bool startsAnyText(const std::u16string& start) {
        for (const Written& w : texts()) {
            // Searching backwards from position 0 can match only at the very start, which makes
            // this a prefix test.
            if (w.text.rfind(start, 0) == 0) {
                return true;
            }
        }
        return false;
    }

    Ref<Image> screen;
};

TEST_F(PaintRules, HealthSegmentsByShareOfHealth) {
    struct Case {
        int32_t health;
        int32_t maxHealth;
        int32_t segments;
    };
    // The count is 40 x health / maxHealth, rounded down and never below 0. One segment is worth
    // 32.5 of 1300, so 33 shows one and 32 shows none.
    const Case cases[] = {{1300, 1300, 40}, {650, 1300, 20}, {33, 1300, 1}, {32, 1300, 0},
                          {0, 1300, 0},     {-5, 1300, 0},   {1, 1, 40},    {0, 1, 0}};
    for (const Case& c : cases) {
        player().health = c.health;
        player().maxHealth = c.maxHealth;
        paint();
        std::vector<DrawCommand> segments = drawsOf(segmentImage);
        // This must stop the test on a wrong count, because the loop below indexes the list by the
        // expected one.
        ASSERT_EQ(static_cast<int32_t>(segments.size()), c.segments)
            << "health " << c.health << " of " << c.maxHealth;
        for (int32_t k = 0; k < c.segments; ++k) {
            EXPECT_EQ(region(segments[k]).x, barStartX + 280 + 6 * k) << "segment " << k;
            EXPECT_EQ(region(segments[k]).y, barStartY + H) << "segment " << k;
        }
    }
}

TEST_F(PaintRules, TheStripsCoverTheWidthAndTheBottomStripsPiecesStandAt280) {
    paint();
    std::vector<DrawCommand> top = drawsOf(0);
    std::vector<DrawCommand> bottom = drawsOf(1);
    // The strip images are 4 wide, so 200 of them side by side cover the 800 pixels.
    ASSERT_EQ(top.size(), static_cast<std::size_t>(W / 4));
    ASSERT_EQ(bottom.size(), static_cast<std::size_t>(W / 4));
    for (std::size_t k = 0; k < top.size(); ++k) {
        EXPECT_EQ(region(top[k]).x, static_cast<int32_t>(4 * k));
        EXPECT_EQ(region(top[k]).y, 0);
        EXPECT_EQ(region(bottom[k]).x, static_cast<int32_t>(4 * k));
        EXPECT_EQ(region(bottom[k]).y, H - 32);
    }
    std::vector<DrawCommand> marker = drawsOf(15);
    ASSERT_EQ(marker.size(), 1u);
    EXPECT_EQ(region(marker[0]).x, 280);
    EXPECT_EQ(region(marker[0]).y, H - 32);
    // The banner's icon in its clip on the bottom strip; the ready marker only with animation 9.
    std::vector<DrawCommand> icon = drawsOf(8);
    ASSERT_EQ(icon.size(), 1u);
    EXPECT_EQ(region(icon[0]).x, 280);
    EXPECT_EQ(region(icon[0]).y, H - 31);
    // The clip is recorded as it was set: it runs from 449 to 481, one row past the screen's
    // bottom edge.
    EXPECT_EQ(icon[0].clipY, H - 31);
    EXPECT_EQ(icon[0].clipH, 32);
    EXPECT_TRUE(drawsOf(13).empty());
    n::veyralustBanner->a_v(9);
    paint();
    std::vector<DrawCommand> ready = drawsOf(13);
    ASSERT_EQ(ready.size(), 1u);
    EXPECT_EQ(region(ready[0]).x, 280);
    EXPECT_EQ(region(ready[0]).y, H - 31);
    n::veyralustBanner->a_v(10);
    paint();
    EXPECT_TRUE(drawsOf(13).empty()) << "the mode's own animation shows no ready marker";
}

// The full meter shows up to meter left + W/2 + meter x span / 500, the empty one from there on;
// the tip marker then moves to that x.
TEST_F(PaintRules, TheMeterSplitsAtItsFilledLength) {
    struct Case {
        int32_t meter;
        int32_t phase;
        int32_t fullImage;
    };
    // The phase picks the full meter's image: 3 in phases 0 and 4, and 4 in phases 5 and 6. The
    // meter value has no part in that choice.
    for (Case c : {Case{250, 0, 3}, Case{0, 0, 3}, Case{500, 0, 3}, Case{700, 0, 3}, Case{250, 5, 4},
                   Case{100, 6, 4}, Case{250, 4, 3}}) {
        n::veyralustMeter = c.meter;
        n::veyralustPhase = c.phase;
        paint();
        // The same formula in whole numbers: 250 gives 10 + 400 + 50 = 460, and 100 gives 430.
        // Values over 500 count as 500, so 700 stops at 510.
        int32_t edge = meterLeft + W / 2 + std::min(c.meter, 500) * meterSpan / 500;
        const std::string what = "meter " + std::to_string(c.meter) + " in phase " + std::to_string(c.phase);
        std::vector<DrawCommand> full = drawsOf(c.fullImage);
        std::vector<DrawCommand> empty = drawsOf(2);
        // The full meter is drawn even when the value is 0; its clip then ends at 410, where the
        // meter starts.
        ASSERT_FALSE(full.empty()) << what;
        ASSERT_EQ(empty.size(), 2u) << what;
        EXPECT_TRUE(drawsOf(c.fullImage == 3 ? 4 : 3).empty()) << what;
        for (const DrawCommand& piece : full) {
            EXPECT_EQ(piece.clipX, 0) << what;
            EXPECT_EQ(piece.clipX + piece.clipW, edge) << what;
        }
        // The empty parts keep their places whatever the value is. Only the clip moves, so the two
        // images meet at the edge without a gap or an overlap.
        EXPECT_EQ(region(empty[0]).x, W / 2 + meterLeft) << what;
        EXPECT_EQ(region(empty[1]).x, W / 2 + meterLeft + meterSpan) << what;
        EXPECT_EQ(empty[0].clipX, edge) << what;
        EXPECT_EQ(empty[0].clipX + empty[0].clipW, W) << what;
        // The paint moves the sprite itself, so its position is read from the sprite and not from
        // the recording.
        EXPECT_EQ(n::hudSprites[5]->x, edge) << what;
        EXPECT_EQ(n::hudSprites[5]->y, 12) << what;
    }
}

TEST_F(PaintRules, TheCountersStandAtTheirPlacesOnlyWhileTheyShow) {
    n::comboShown = 3;
    n::comboTime = 500;
    paint();
    ASSERT_TRUE(startsAnyText(u"3"));
    // Takes the first text of the paint as the counter, so this depends on no other text being
    // drawn before it.
    const std::u16string combo = texts()[0].text;
    EXPECT_TRUE(hasText(combo, W - 1, H - cell - 32)) << "right-aligned on its baseline";
    // Each pair breaks one condition: a count of 1 stays hidden with time left, and a count of 3
    // stays hidden once the time is 0.
    for (auto [shown, time] : {std::pair{1, 500}, std::pair{3, 0}}) {
        n::comboShown = shown;
        n::comboTime = time;
        paint();
        EXPECT_FALSE(startsAnyText(u"3")) << shown << " " << time;
        EXPECT_FALSE(startsAnyText(u"1")) << shown << " " << time;
    }
    n::arenaLocked = true;
    n::arenaCounterShown = true;
    // The counter shows how many are done, not how many are left: 5 in total less 2 remaining
    // gives 3/5.
    n::arenaTotal = 5;
    n::arenaRemaining = 2;
    paint();
    EXPECT_TRUE(hasText(u"3/5", W / 2 + 3, 52));
    n::arenaCounterShown = false;
    paint();
    EXPECT_FALSE(startsAnyText(u"3/5"));
    // The level is still an ordinary one here, so having a score text is not enough to show it.
    // Setting level 10 below is what brings it up.
    n::arenaScoreText = make<String>(std::u16string(u"SCORE 004"));
    paint();
    EXPECT_FALSE(startsAnyText(u"SCORE")) << "only in the arena";
    n::level = 10;
    paint();
    EXPECT_TRUE(hasText(u"SCORE 004", W, 52));
}

// The finishing marker stands 4 cells above a weakened enemy (the world is drawn 22 pixels down).
TEST_F(PaintRules, TheFinishingMarkerShowsAboveAWeakenedEnemyOnly) {
    struct Case {
        const char* what;
        std::function<void(a&)> change;
        bool shown;
    };
    const std::vector<Case> cases = {
        {"weakened", [](a&) {}, true},
        {"not weakened", [](a& e) { e.lowHealth = false; }, false},
        {"no health", [](a& e) { e.health = 0; }, false},
        {"dying", [](a& e) { e.behaviour->a(10); }, false},
        {"held", [](a& e) { e.behaviour->a(29); }, false},
        {"knocked out", [](a& e) { e.behaviour->a(11); }, true},
        {"in a cut-scene", [](a&) { n::cutscene = true; }, false},
    };
    for (const Case& c : cases) {
        SetUp();
        Ref<a> enemy = addEnemy(1, 400);
        // After this call the enemy counts as weakened, as the first case shows by changing
        // nothing. Each other case then alters one condition, so a marker that wrongly stays or
        // goes points to that condition.
        canvas->e(enemy, 150);
        c.change(*enemy);
        paint();
        std::vector<DrawCommand> marker = drawsOf(17);
        ASSERT_EQ(marker.size(), c.shown ? 1u : 0u) << c.what;
        if (c.shown) {
            EXPECT_EQ(region(marker[0]).x, 400) << c.what;
            // The marker is placed from the floor the enemy stands on, and the 22 turns a world
            // height into a screen height.
            EXPECT_EQ(region(marker[0]).y, floorY - 4 * cell + 22) << c.what;
        }
    }
}

// A mesh of one triangle in both frames of a bank, for the glows and the weapon trail.
Ref<m> oneTriangleMesh() {
    datakit::AnimationBank bank;
    datakit::BankFrame frame;
    // Images 1 and 3 bracket the three points, which use image 2 and form the triangle (0, 0),
    // (10, 0), (0, 10). Image 4, the last number passed below, is not among the parts.
    frame.parts = {{1, 0, 0, 0}, {2, 0, 0, 0}, {2, 10, 0, 0}, {2, 0, 10, 0}, {3, 0, 0, 0}};
    bank.frames = {frame, frame};
    bank.animations.push_back({-1, {datakit::AnimationStep{100, 0, 0, 0, 0, 0}}});
    return m::a(test::bankOf(bank), 1, 3, 4);
}

// The colours (without alpha) of the triangles one paint draws, leaving out the black covers of
// the veyralust activation.
std::vector<uint32_t> triangleColours() {
    std::vector<uint32_t> colours;
    for (const DrawCommand& command : recording().latest.commands) {
        // Black is left out whatever drew it, so a black glow would look like no glow. The
        // expected colours in the tests below are therefore never 0.
        if (std::holds_alternative<recorded::FillTriangle>(command.shape) &&
            (command.color & 0xFFFFFFu) != 0) {
            colours.push_back(command.color & 0xFFFFFFu);
        }
    }
    return colours;
}

TEST_F(PaintRules, EachKindsGlowHasItsColour) {
    struct Case {
        int32_t kind;
        int32_t animation;
        int32_t colour; // -1: no glow
    };
    // Kind 6 is the one whose colour is shown to change with its animation: 35, 36, 39, 41 and 42
    // give one colour, 3, 43 and 46 another, and 0 and 37 white. Kind 3 keeps its blue in
    // animation 35, so the number alone does not decide.
    const Case cases[] = {
        {3, 0, 0x3763D1},  {4, 0, 0xFFFFFF},  {8, 0, 0xFFFFFF},  {10, 0, 0xFFFFFF}, {6, 0, 0xFFFFFF},
        {6, 35, 0x658672}, {6, 36, 0x658672}, {6, 39, 0x658672}, {6, 41, 0x658672}, {6, 42, 0x658672},
        {6, 3, 0x4F1F80},  {6, 43, 0x4F1F80}, {6, 46, 0x4F1F80}, {6, 37, 0xFFFFFF}, {3, 35, 0x3763D1},
        {0, 0, -1},        {1, 0, -1},        {2, 0, -1},
    };
    for (const Case& c : cases) {
        SetUp();
        n::kindMeshes = newArray<Ref<m>>(11);
        // Kinds 0 to 2 get a mesh as well, so when they draw no glow it is because of their kind
        // and not for want of a mesh.
        for (int32_t kind = 0; kind < 11; ++kind) {
            n::kindMeshes[kind] = oneTriangleMesh();
        }
        Ref<a> enemy = addEnemy(c.kind, 400);
        canvas->a(enemy, c.animation);
        paint();
        std::vector<uint32_t> colours = triangleColours();
        const std::string what =
            "kind " + std::to_string(c.kind) + " in animation " + std::to_string(c.animation);
        if (c.colour < 0) {
            EXPECT_TRUE(colours.empty()) << what;
        } else {
            // Comparing whole lists checks the count too: the mesh has one triangle, so a glow
            // drawn twice fails.
            EXPECT_EQ(colours, std::vector<uint32_t>{static_cast<uint32_t>(c.colour)}) << what;
        }
    }
}

TEST_F(PaintRules, ThePlayersTrailColourByTheMode) {
    struct Case {
        int32_t phase;
        bool green;
        uint32_t colour;
    };
    // Phases 5 and 6 colour the trail red. The green flag replaces that red in phase 5 but does
    // nothing in phase 0, where the trail stays white.
    for (Case c : {Case{0, false, 0xFFFFFF}, Case{4, false, 0xFFFFFF}, Case{5, false, 0xFF0000},
                   Case{6, false, 0xFF0000}, Case{5, true, 0x00FF00}, Case{0, true, 0xFFFFFF}}) {
        SetUp();
        n::playerMesh = oneTriangleMesh();
        n::veyralustPhase = c.phase;
        n::greenVeyra = c.green;
        paint();
        EXPECT_EQ(triangleColours(), std::vector<uint32_t>{c.colour})
            << "phase " << c.phase << (c.green ? ", green" : "");
    }
}

// The images that bracket the glows' and the trail's points in each sprite set.
TEST(MeshMarkers, ByKindAndSet) {
    struct Case {
        int32_t kind;
        int32_t start, end, strip; // -1: no glow
    };
    // In each set the end image is the start plus 3 and the strip image the start plus 2, as in
    // 208, 211 and 210. The player's and the level's sets below follow the same spacing.
    const Case cases[] = {{3, 208, 211, 210},  {4, 138, 141, 140}, {6, 200, 203, 202}, {8, 140, 143, 142},
                          {10, 169, 172, 171}, {0, -1, -1, -1},    {1, -1, -1, -1},    {2, -1, -1, -1},
                          {5, -1, -1, -1},     {7, -1, -1, -1},    {9, -1, -1, -1}};
    for (const Case& c : cases) {
        m::Markers markers = m::markersOfKind(c.kind);
        // A negative start is the sign for no glow, so the other two numbers are not checked for
        // such a kind.
        if (c.start < 0) {
            EXPECT_LT(markers.start, 0) << "kind " << c.kind;
            continue;
        }
        EXPECT_EQ(markers.start, c.start) << "kind " << c.kind;
        EXPECT_EQ(markers.end, c.end) << "kind " << c.kind;
        EXPECT_EQ(markers.strip, c.strip) << "kind " << c.kind;
    }
    EXPECT_EQ(m::playerMarkers.start, 343);
    EXPECT_EQ(m::playerMarkers.end, 346);
    EXPECT_EQ(m::playerMarkers.strip, 345);
    EXPECT_EQ(m::levelSetMarkers.start, 32);
    EXPECT_EQ(m::levelSetMarkers.end, 35);
    EXPECT_EQ(m::levelSetMarkers.strip, 34);
}

TEST_F(PaintRules, TheFlashAndTheBarsCoverTheirRectangles) {
    n::flashToggle = true;
    n::flashColour = 0x123456;
    n::topBar = 30;
    n::bottomBar = 20;
    paint();
    bool flash = false, top = false, bottom = false;
    for (const DrawCommand& command : commands()) {
        if (const FillRect* fill = std::get_if<FillRect>(&command.shape)) {
            // The flash is 425 high and starts at 23, so it ends at 448, where the bottom strip
            // begins. The colour is set without alpha and must be drawn opaque.
            flash |= *fill == FillRect{0, 23, W, H - 54 - 1} && command.color == 0xFF123456u;
            top |= *fill == FillRect{0, 0, W, 30} && command.color == 0xFF000000u;
            // The bottom bar stands on the strip, not on the screen's edge: 20 high, it covers 428
            // to 448.
            bottom |= *fill == FillRect{0, H - 20 - 32, W, 20} && command.color == 0xFF000000u;
        }
    }
    EXPECT_TRUE(flash);
    EXPECT_TRUE(top);
    EXPECT_TRUE(bottom);
}

} // namespace
} // namespace j2me::rules
