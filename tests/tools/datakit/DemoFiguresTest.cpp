// The fighters' sprite sets, read back as the game reads them: every state has a sane
// animation, attacks carry their boxes and markers, and the weapon-trail markers build meshes.
// With VP_FIGURE_SHEETS set to a folder, each set is also drawn as a contact sheet there (one
// row per animation, every step; attack boxes red, trails cyan) for a person to look at.

#include "tools/datakit/demo/fighters/DemoFigures.h"
#include "runtime/io/Png.h"
#include "tests/support/ResultChecks.h"
#include "tests/tools/datakit/GameReaders.h"
#include "tools/datakit/PngWriter.h"
#include "tools/datakit/demo/drawing/FigurePoses.h"
#include "tools/datakit/demo/drawing/Picture.h"
#include "tools/datakit/demo/drawing/SpriteSheet.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <set>

namespace datakit::demo {
namespace {

// Keeps the built sprites, whose bytes are still needed for the palette and sheet checks, together
// with the bank and image table decoded from them.
struct ReadSet {
    FigureSprites sprites;
    AnimationBank bank;
    test::FrameTableRead images;
};

// The sprites are moved into the result first, so both reads must use set.sprites; the parameter
// is already moved from by then. The image table must also name the sheet id its maker was given.
ReadSet readSet(FigureSprites sprites, uint16_t sheetId) {
    ReadSet set{std::move(sprites), {}, {}};
    EXPECT_TRUE(vptest::succeeded(test::readAnimationBank(set.sprites.bank, set.bank)));
    EXPECT_TRUE(vptest::succeeded(test::readFrameTable(set.sprites.imageSet, set.images)));
    EXPECT_EQ(set.images.imageId, sheetId);
    return set;
}

// The set is built on the first call and then shared by all tests of this process. A failed check
// inside readSet is therefore reported only in the test that asks for the set first.
const ReadSet& player() {
    static const ReadSet set =
        readSet(makePlayerSprites(figureIds::playerSheet).value(), figureIds::playerSheet);
    return set;
}

// Cached like the player's set. This maker takes its sheet id from the caller, whereas
// makeEnemySprites is given only the kind.
const ReadSet& kindZero() {
    static const ReadSet set =
        readSet(makeKindZeroSprites(figureIds::kindZeroSheet).value(), figureIds::kindZeroSheet);
    return set;
}

// Sets are built on demand, one for each kind, and kept for the rest of the run. A std::map
// doesn't move its elements when others are inserted, so references returned earlier stay valid.
// The expected sheet id comes from enemySetIds, narrowed to the 16 bits that readSet compares.
const ReadSet& enemy(int kind) {
    static std::map<int, ReadSet> sets;
    auto found = sets.find(kind);
    if (found == sets.end()) {
        uint16_t sheet = static_cast<uint16_t>(enemySetIds(kind).value().sheet);
        found = sets.emplace(kind, readSet(makeEnemySprites(kind).value(), sheet)).first;
    }
    return found->second;
}

// A step names its frame by index, and steps may share a frame. An index out of range throws, so
// the tests that check indexes do so before calling this.
const BankFrame& frameOf(const ReadSet& set, const AnimationStep& step) {
    return set.bank.frames.at(static_cast<std::size_t>(step.frame));
}

// One frame with boxes anywhere in the animation is enough; the other steps may have none.
bool hasBoxes(const ReadSet& set, int animation) {
    for (const AnimationStep& step : set.bank.animations.at(static_cast<std::size_t>(animation)).steps) {
        if (!frameOf(set, step).boxes.empty()) {
            return true;
        }
    }
    return false;
}

// The game's mesh builder: the parts strictly between the first start and the first end marker,
// as packed points, bit 30 on the parts that show the strip marker.
std::vector<int32_t> meshOf(const BankFrame& frame, int start, int end, int strip) {
    // Finds the position of the first part that shows the given image, or -1. Part order matters
    // here, since the markers enclose the points by position in the list.
    auto first = [&](int image) {
        for (std::size_t k = 0; k < frame.parts.size(); ++k) {
            if (frame.parts[k].image == image) {
                return static_cast<int>(k);
            }
        }
        return -1;
    };
    int from = first(start);
    int to = first(end);
    std::vector<int32_t> points;
    // Without both markers there is no mesh. An end marker before the start marker also gives an
    // empty result, because the loop below then never runs.
    if (from < 0 || to < 0) {
        return points;
    }
    for (int k = from + 1; k < to; ++k) {
        const FramePart& part = frame.parts[static_cast<std::size_t>(k)];
        // The horizontal value goes to bits 15 to 29 and the vertical one to bits 0 to 14, each as
        // 15-bit two's complement, so both must lie between -16384 and 16383. The point (3, -2)
        // packs to 3 * 32768 + 32766 = 131070.
        points.push_back((part.x & 0x7FFF) << 15 | (part.y & 0x7FFF) | (part.image == strip ? 1 << 30 : 0));
    }
    return points;
}

// Multiplying by 4 pushes the strip bit out at the top and brings the value's sign bit to bit 31,
// so the shift right by 17 extends the sign. For 131070 this gives 524280 >> 17 = 3. The
// multiplication is unsigned because signed overflow would be undefined.
int meshX(int32_t p) {
    return static_cast<int32_t>(static_cast<uint32_t>(p) * 4) >> 17;
}
// Shifting left by 17 drops everything above the low 15 bits, and shifting back extends their
// sign: 131070 gives -2.
int meshY(int32_t p) {
    return static_cast<int32_t>(static_cast<uint32_t>(p) << 17) >> 17;
}

// The strip's triangles as the mesh drawing walks them: each further point makes a triangle with
// the current pair; a point with bit 30 ends the strip, and the next two points start a new one.
using Triangle = std::array<std::pair<int, int>, 3>;

// With seven points and bit 30 on points 3 and 6, the result is (0,1,2), (1,2,3) and (4,5,6). The
// bit is looked at only on a point that completes a triangle, not on the two that open a strip.
std::vector<Triangle> stripTriangles(const std::vector<int32_t>& points) {
    auto at = [&](std::size_t k) {
        return std::pair<int, int>{meshX(points[k]), meshY(points[k])};
    };
    std::vector<Triangle> triangles;
    std::size_t k = 0;
    // A strip needs two points to start, so a single point left over at the end is ignored. Each
    // round moves k on by at least two, which ends the loop.
    while (k + 1 < points.size()) {
        std::size_t a = k, b = k + 1, c = k + 2;
        for (; c < points.size(); ++c) {
            triangles.push_back({at(a), at(b), at(c)});
            a = b;
            b = c;
            if ((points[c] & (1 << 30)) != 0) {
                // Steps past the point that ended the strip, so the next strip shares no point
                // with it.
                ++c;
                break;
            }
        }
        k = c;
    }
    return triangles;
}

// Twice the triangle's area, from the cross product of two sides, which stays in whole numbers.
// The absolute value makes the winding irrelevant, as it alternates along a strip. For (0,0),
// (10,0) and (0,6) the result is 60.
int doubleArea(const Triangle& t) {
    return std::abs((t[1].first - t[0].first) * (t[2].second - t[0].second) -
                    (t[1].second - t[0].second) * (t[2].first - t[0].first));
}

// Loops of every player state: the ones that hold or repeat, and the ones that play once.
const std::set<int> repeatingPlayerStates = {0, 1, 4, 5, 16, 17, 26, 28, 35, 38, 39, 41, 43, 93, 100, 101};
// States in neither set, such as 3, 25 or 33, get no check of their loop count, though their steps
// are still checked.
const std::set<int> oncePlayerStates = {2,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 18, 19, 20, 21, 22,  23,
                                        24, 27, 29, 30, 31, 32, 34, 36, 37, 40, 42, 44, 45, 46, 47, 48,  50,
                                        51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 64, 65, 66, 67, 68,  69,
                                        71, 72, 73, 74, 75, 76, 77, 78, 79, 80, 81, 82, 90, 91, 92, 102, 103};

// A fault in the kit's own content fails the set where it is taken, with the first fault's reason:
// a palette short of inks, then a trail in a set without trail markers; a sheet narrower than a
// picture; a kind without a set.
TEST(DemoFigures, ContentFaultsFailTheSetWithTheFirstReason) {
    // Two colours are too few for the figure's inks, and this set has no trail markers either.
    // Both faults are present, and the error must name the palette, which is met first.
    FigureSetBuilder builder({Proportions{}, {0x00000000, 0xFF000000}}, 512, 0);
    FigureStep trailing = hold(poses::stance(0), 100);
    trailing.trail = true;
    builder.add(once({hold(poses::stance(1), 100), trailing}));
    Result<FigureSprites> sprites = builder.build(1);
    ASSERT_FALSE(sprites);
    EXPECT_EQ(sprites.errorText(), "a figure palette of every ink");

    // With a full palette and the same trailing step, the second fault is the only one left and
    // becomes the reported reason.
    FigureSetBuilder unmarked({Proportions{}, playerPalette()}, 512, 0);
    unmarked.add(once({trailing}));
    EXPECT_EQ(unmarked.build(1).errorText(), "a weapon trail in a set without trail markers");

    // The sheet is 4 pixels wide, so the picture 3 wide fits and the one 5 wide doesn't. The fault
    // appears in the result of build, not at the call that adds the picture.
    SpriteSheet narrow({0x00000000, 0xFFFFFFFF}, 4);
    narrow.add(IndexedPicture(3, 2));
    narrow.add(IndexedPicture(5, 2));
    EXPECT_EQ(narrow.build().errorText(), "picture wider than its sprite sheet");

    EXPECT_EQ(enemySetIds(2).errorText(), "no sprite set for enemy kind 2");
    EXPECT_EQ(makeEnemySprites(11).errorText(), "no sprite set for enemy kind 11");
}

TEST(DemoFigures, PlayerHasAnAnimationForEveryStateWithSaneSteps) {
    const ReadSet& set = player();
    // Asserted because the loop below indexes states 0 to 103 without a bounds check.
    ASSERT_GE(set.bank.animations.size(), 104u);
    EXPECT_GE(set.images.frames.size(), 347u);
    for (int state = 0; state < 104; ++state) {
        const Animation& animation = set.bank.animations[static_cast<std::size_t>(state)];
        ASSERT_FALSE(animation.steps.empty()) << "state " << state;
        if (repeatingPlayerStates.count(state) != 0) {
            EXPECT_LT(animation.loops, 0) << "state " << state << " repeats";
        } else if (oncePlayerStates.count(state) != 0) {
            EXPECT_GT(animation.loops, 0) << "state " << state << " ends";
        }
        for (const AnimationStep& step : animation.steps) {
            EXPECT_GE(step.duration, 30) << "state " << state;
            // An assertion and not an expectation, since frameOf on the next line would throw on a
            // bad index.
            ASSERT_LT(step.frame, static_cast<int>(set.bank.frames.size()));
            for (const FramePart& part : frameOf(set, step).parts) {
                EXPECT_LT(part.image, static_cast<int>(set.images.frames.size()));
            }
        }
    }
}

TEST(DemoFigures, PlayerAnimationsCarryTheirOwnMotion) {
    const ReadSet& set = player();
    // Net motion is read from the last step alone, so what happens in between doesn't show here;
    // highest covers that.
    auto end = [&](int state) {
        return set.bank.animations.at(static_cast<std::size_t>(state)).steps.back();
    };
    // Upward is negative, so the smallest value is the highest point. Starting from 0 means an
    // animation that never rises gives 0.
    auto highest = [&](int state) {
        int top = 0;
        for (const AnimationStep& step : set.bank.animations.at(static_cast<std::size_t>(state)).steps) {
            top = std::min(top, step.dy);
        }
        return top;
    };
    for (int run : {4, 5, 100}) {
        EXPECT_GT(end(run).dx, 20) << "state " << run << " runs forward";
        EXPECT_EQ(end(run).dy, 0);
    }
    for (int jump : {13, 14, 15}) {
        EXPECT_LT(end(jump).dy, -30) << "state " << jump << " rises";
    }
    EXPECT_GT(end(15).dx, 20) << "the long jump carries forward";
    for (int fall : {16, 17, 101}) {
        EXPECT_GT(end(fall).dy, 10) << "state " << fall << " descends";
    }
    EXPECT_EQ(end(36).dy, -58) << "the climb ends standing on the ledge";
    EXPECT_EQ(end(37).dy, -58);
    EXPECT_LT(end(23).dx, 0) << "a blow from the front pushes back";
    EXPECT_GT(end(24).dx, 0) << "a blow from behind pushes forward";
    for (int state : {0, 6, 7, 8, 9, 10, 11, 19, 26, 45}) {
        EXPECT_EQ(end(state).dy, 0) << "state " << state << " stays on the ground";
    }
    // State 11 is also in the list above, which requires it to end at ground level, so a negative
    // peak shows that it really rose and returned.
    EXPECT_LT(highest(11), 0) << "the rising finisher leaves the ground and comes back";
    // Aerial finishing moves rise in the grip and come down again in their follow-ups.
    EXPECT_EQ(end(59).dy + end(61).dy, 0);
    // State 59 is checked against both follow-ups, 60 and 61: if it ends at -40, each of them has
    // to end at +40.
    EXPECT_EQ(end(59).dy + end(60).dy, 0);
    EXPECT_EQ(end(90).dy + end(92).dy, 0);
}

TEST(DemoFigures, OnlyPlayerAttackFramesCarryBoxesAndTheirFirstBoxHits) {
    const ReadSet& set = player();
    std::set<int> attacking = {6, 7, 8, 9, 10, 11, 12, 20, 37};
    for (int state = 0; state < static_cast<int>(set.bank.animations.size()); ++state) {
        // Compares both ways: a listed state without boxes fails, and so does any other state that
        // has one.
        EXPECT_EQ(hasBoxes(set, state), attacking.count(state) != 0) << "state " << state;
    }
    for (int state : attacking) {
        for (const AnimationStep& step : set.bank.animations[static_cast<std::size_t>(state)].steps) {
            const BankFrame& frame = frameOf(set, step);
            // An attack may contain frames without boxes, for instance before or after the blow;
            // only frames that have them are measured.
            if (frame.boxes.empty()) {
                continue;
            }
            const FrameBox& hit = frame.boxes.front();
            // The far edge of the first box must lie beyond 20: a box starting at -5 with width 30
            // reaches 25 and passes. Its top must also be above -10, since up is negative.
            EXPECT_GT(hit.x + hit.width, 20) << "state " << state << " hits in front";
            EXPECT_LT(hit.y, -10);
            EXPECT_GT(hit.width * hit.height, 500);
        }
    }
}

TEST(DemoFigures, SlashFramesSpawnTheEffectAndBuildANonEmptyTrail) {
    const ReadSet& set = player();
    int slashFrames = 0;
    for (int state : {6, 7, 8, 9, 10, 11, 12, 37, 52, 58, 61}) {
        bool slashed = false;
        for (const AnimationStep& step : set.bank.animations[static_cast<std::size_t>(state)].steps) {
            const BankFrame& frame = frameOf(set, step);
            // The slash marker counts only as the first part of a frame, so a frame that has it
            // later in the list is treated as having no slash.
            if (frame.parts.front().image != playerImages::slash) {
                continue;
            }
            slashed = true;
            ++slashFrames;
            EXPECT_EQ(step.keyLevel, 3) << "a slash frame is never skipped";
            std::vector<int32_t> mesh =
                meshOf(frame, playerImages::trailStart, playerImages::trailEnd, playerImages::trailStripEnd);
            // Asserted before mesh.back() is read. Four points are the fewest that give two
            // triangles in one strip.
            ASSERT_GE(mesh.size(), 4u) << "state " << state;
            EXPECT_NE(mesh.back() & (1 << 30), 0) << "the strip ends on its last point";
            for (std::size_t k = 0; k < mesh.size(); ++k) {
                // Point 0 must match part 3, which fixes the frame's layout: the slash marker is
                // part 0 and the trail's start marker part 2. Putting another part in front of the
                // trail breaks this match. The comparison also proves that the values survive the
                // packing into 15 bits.
                const FramePart& part = frame.parts[k + 3];
                EXPECT_EQ(meshX(mesh[k]), part.x);
                EXPECT_EQ(meshY(mesh[k]), part.y);
            }
            int area = 0;
            for (const Triangle& t : stripTriangles(mesh)) {
                // doubleArea gives twice the area, so the limit of 100 below stands for 50 square
                // pixels over the whole trail.
                area += doubleArea(t);
            }
            EXPECT_GT(area, 100) << "state " << state << ": the trail covers the blade's sweep";
        }
        EXPECT_TRUE(slashed) << "state " << state;
    }
    // Counts steps over eleven states, so at least one of those states has to slash on more than
    // one step.
    EXPECT_GE(slashFrames, 12);
    // Frames without the slash marker build no mesh, so the trail shows only while the blade swings.
    for (const BankFrame& frame : set.bank.frames) {
        if (frame.parts.front().image != playerImages::slash) {
            EXPECT_TRUE(
                meshOf(frame, playerImages::trailStart, playerImages::trailEnd, playerImages::trailStripEnd)
                    .empty());
        }
    }
}

TEST(DemoFigures, GroundSlamShakesTheScreenAndMarkersAreInvisible) {
    const ReadSet& set = player();
    // The shake marker must be the first part of the first step in state 20, and that step carries
    // the same key level as the slash frames.
    const AnimationStep& first = set.bank.animations[20].steps.front();
    EXPECT_EQ(frameOf(set, first).parts.front().image, playerImages::shake);
    EXPECT_EQ(first.keyLevel, 3);
    // Relies on the marker images being numbered in one unbroken run from shake to trailEnd.
    // Values 4 and 5 are the width and height, so each marker is a single pixel.
    for (int image = playerImages::shake; image <= playerImages::trailEnd; ++image) {
        const auto& values = set.images.frames[static_cast<std::size_t>(image)];
        EXPECT_EQ(values[4], 1) << image;
        EXPECT_EQ(values[5], 1) << image;
    }
}

// Pixels are ARGB, row by row from the top left. An empty list means the palette swap or the
// decoding failed.
struct Sheet {
    int32_t width = 0, height = 0;
    std::vector<uint32_t> pixels;
};

// The sheet drawn with the palette resource swapped in, as the resource manager loads it.
Sheet sheetWithPalette(const FigureSprites& sprites) {
    Sheet sheet;
    // The swap rewrites the PNG bytes, so it works on a copy; the sets are shared between tests
    // and must stay unchanged.
    std::vector<uint8_t> png(sprites.sheet.begin(), sprites.sheet.end());
    int paletteOffset = 0;
    int sheetPalette = test::findPalette(png, paletteOffset);
    std::vector<uint8_t> resource(sprites.palette.begin(), sprites.palette.end());
    int resourceOffset = 0;
    int resourcePalette = test::findPalette(resource, resourceOffset);
    EXPECT_EQ(resourcePalette, sheetPalette) << "the palette resource swaps exactly the sheet's palette";
    // Without two palettes of the same length the swap can't be done in place, so an empty sheet
    // is returned after the failure has been recorded.
    if (resourcePalette != sheetPalette || sheetPalette < 0) {
        return sheet;
    }
    // The palette data is taken with its four CRC bytes, so the chunk swapped into the sheet
    // brings its own matching checksum.
    std::vector<uint8_t> chunk(resource.begin() + resourceOffset,
                               resource.begin() + resourceOffset + resourcePalette + 4);
    test::swapPalette(png, chunk);
    j2me::sys::Result<j2me::PngPicture> decoded = j2me::decodePng(png);
    EXPECT_TRUE(decoded);
    if (decoded) {
        sheet.width = decoded->width;
        sheet.height = decoded->height;
        sheet.pixels = std::move(decoded->pixels);
        EXPECT_TRUE(decoded->hasAlpha);
    }
    return sheet;
}

TEST(DemoFigures, PaletteResourcesSwapIntoTheirSheets) {
    for (const ReadSet* set : {&player(), &kindZero()}) {
        Sheet sheet = sheetWithPalette(set->sprites);
        // Stops before the size checks, which would say nothing about a sheet that failed to
        // decode.
        ASSERT_FALSE(sheet.pixels.empty());
        for (const auto& values : set->images.frames) {
            EXPECT_LE(values[2] + values[4], sheet.width);
            EXPECT_LE(values[3] + values[5], sheet.height);
        }
        EXPECT_LE(sheet.width * sheet.height, 512 * 1024) << "a sheet of sensible size";
    }
}

TEST(DemoFigures, KindZeroHasEveryAnimationItsBehaviourStarts) {
    const ReadSet& set = kindZero();
    // Covers indexes 0 to 40, which the loop below reads without a bounds check.
    ASSERT_GE(set.bank.animations.size(), 41u);
    const std::set<int> repeating = {0, 1, 4, 18, 21, 31, 38, 40};
    const std::set<int> once = {3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 20, 26, 27, 28, 39};
    // Animations in neither list, such as 2, 19 or 22, must still have steps, but their loop count
    // is left open.
    for (int animation = 0; animation <= 40; ++animation) {
        const Animation& a = set.bank.animations[static_cast<std::size_t>(animation)];
        ASSERT_FALSE(a.steps.empty());
        if (repeating.count(animation) != 0) {
            EXPECT_LT(a.loops, 0) << animation;
        } else if (once.count(animation) != 0) {
            EXPECT_EQ(a.loops, 1) << animation;
        }
        // Applies to all 41 animations: 5 and 6 must have boxes and the rest must not.
        EXPECT_EQ(hasBoxes(set, animation), animation == 5 || animation == 6) << animation;
    }
    EXPECT_GT(set.bank.animations[1].steps.back().dx, 0) << "walking moves forward";
    EXPECT_LT(set.bank.animations[5].steps.back().dy, 0) << "the leaping attack ends in the air";
    EXPECT_GT(set.bank.animations[38].steps.back().dy, 0) << "the fall descends";
}

// What each kind's behaviour, deaths, hits and finishing moves start: every kind shares the
// moving, hurt and dying animations; the rest are its own.
struct KindAnimations {
    int kind;
    std::set<int> own;       // beyond the shared ones
    std::set<int> attacking; // the animations whose frames hit, beyond 5 and 6
    std::set<int> repeating; // beyond the shared ones
};

// The numbers that every kind's bank must provide. Together with a kind's own numbers they decide
// which animations get their loop count checked and how long the bank must be.
const std::set<int> sharedAnimations = {0,  1,  3,  4,  5,  6,  7,  8,  9,  10, 11,
                                        12, 13, 14, 15, 16, 17, 18, 20, 21, 38, 40};
// The members of the shared list that repeat; the remaining shared ones must end, unless a kind
// lists the number as repeating.
const std::set<int> sharedRepeating = {0, 1, 4, 18, 21, 38, 40};

// One row for each kind with a set; 2 is absent. In the row for kind 3, animations 27 and 30 hit
// in addition to 5 and 6, and 37 repeats. A repeating number has to appear among the kind's own or
// the shared ones as well, because the loop count is checked only for those.
const std::vector<KindAnimations> kindAnimations = {
    {0, {26, 27, 28, 31, 39}, {}, {31}},
    {1, {26, 27, 28, 32}, {}, {32}},
    {3, {27, 29, 30, 33, 34, 35, 37}, {27, 30}, {37}},
    {4, {23, 25, 26, 28, 29, 30, 31, 35}, {23, 26, 28}, {35}},
    {5, {}, {}, {}},
    {6,
     {26, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49},
     {29, 30, 31, 32, 33, 34, 35, 36},
     {44, 46}},
    {7, {2}, {}, {2}},
    {8, {26, 27, 28, 29, 30, 31, 32, 33}, {33}, {}},
    {9, {}, {}, {}},
    {10, {24, 27, 28, 29, 30, 31, 32}, {24}, {}},
};

TEST(DemoFigures, EveryEnemyKindHasTheAnimationsItsBehaviourStartsAndHitsOnlyWhenAttacking) {
    for (const KindAnimations& expected : kindAnimations) {
        SCOPED_TRACE("kind " + std::to_string(expected.kind));
        const ReadSet& set = enemy(expected.kind);
        std::set<int> used = sharedAnimations;
        used.insert(expected.own.begin(), expected.own.end());
        // The set is ordered, so its last element is the highest number the kind uses. Kind 6 uses
        // 49 and needs at least 50 animations; kind 5 has only the shared ones and needs 41.
        ASSERT_GT(set.bank.animations.size(), static_cast<std::size_t>(*used.rbegin()));
        for (int number = 0; number < static_cast<int>(set.bank.animations.size()); ++number) {
            const Animation& a = set.bank.animations[static_cast<std::size_t>(number)];
            ASSERT_FALSE(a.steps.empty()) << number;
            for (const AnimationStep& step : a.steps) {
                EXPECT_GE(step.duration, 30) << number;
                ASSERT_LT(step.frame, static_cast<int>(set.bank.frames.size()));
                for (const FramePart& part : frameOf(set, step).parts) {
                    EXPECT_LT(part.image, static_cast<int>(set.images.frames.size()));
                }
            }
            if (used.count(number) != 0) {
                // A kind's own animation takes the place of a shared one (kind 6's finishing moves
                // use 38 and 40, which it never falls in).
                bool shared = sharedRepeating.count(number) != 0 && expected.own.count(number) == 0;
                // For kind 6, animation 40 is a shared repeating number but also one of its own,
                // so it doesn't count as shared. It isn't in the row's repeating list either, so
                // it must end.
                bool repeats = shared || expected.repeating.count(number) != 0;
                // A finishing pose is fast-forwarded to its end, so only the listed ones may repeat.
                EXPECT_EQ(a.loops < 0, repeats) << number;
            }
            // Checked for every animation of the bank, including those the table doesn't list, so
            // a stray box on an unlisted one fails.
            bool attacks = number == 5 || number == 6 || expected.attacking.count(number) != 0;
            EXPECT_EQ(hasBoxes(set, number), attacks) << number;
        }
        for (const Animation& a : set.bank.animations) {
            for (const AnimationStep& step : a.steps) {
                const BankFrame& frame = frameOf(set, step);
                if (!frame.boxes.empty()) {
                    const FrameBox& hit = frame.boxes.front();
                    // The same limits as for the player's hits, without the minimum size.
                    EXPECT_GT(hit.x + hit.width, 20) << "hits in front";
                    EXPECT_LT(hit.y, -10);
                }
            }
        }
        EXPECT_GT(set.bank.animations[1].steps.back().dx, 0) << "walking moves forward";
        // Skips a kind that uses 38 for a move of its own, as kind 6 does, since it is then not a
        // fall.
        if (expected.own.count(38) == 0) {
            EXPECT_GT(set.bank.animations[38].steps.back().dy, 0) << "the fall descends";
        }
    }
}

TEST(DemoFigures, GroundedEnemyAttacksStayOnTheGround) {
    // Kinds that walk on the ground fall when an animation lifts them off it; the leaping ones
    // (kind 0's 5 and 6, kind 4's 6, kind 8's 33) come down where they rose or fall on.
    for (const auto& [kind, animations] :
         std::vector<std::pair<int, std::vector<int>>>{{1, {0, 5, 6, 7}},
                                                       {3, {5, 6, 27, 29, 30}},
                                                       {4, {5, 23, 25, 26, 28, 6}},
                                                       {8, {6, 33}},
                                                       {10, {24, 28}},
                                                       {6, {29, 31, 33, 34, 35, 36, 3, 41, 48}}}) {
        const ReadSet& set = enemy(kind);
        for (int number : animations) {
            const Animation& a = set.bank.animations.at(static_cast<std::size_t>(number));
            // Only the last step has to be at ground level; an animation may rise on the way.
            EXPECT_EQ(a.steps.back().dy, 0) << "kind " << kind << " animation " << number;
        }
    }
}

TEST(DemoFigures, GlowingKindsCarryTheirMeshMarkersOnStrikingFramesOnly) {
    for (int kind : {3, 4, 6, 8, 10}) {
        SCOPED_TRACE("kind " + std::to_string(kind));
        const ReadSet& set = enemy(kind);
        EnemySetIds ids = enemySetIds(kind).value();
        // The glow's end marker is the last image of the set, so its number plus one is the number
        // of images. Adding a picture behind the markers would break this.
        ASSERT_EQ(set.images.frames.size(), static_cast<std::size_t>(ids.glow.end + 1));
        // A negative shake number means the kind has no such marker, and the glow's start marker
        // is then the first one after the poses.
        EXPECT_LT(set.sprites.poses, ids.shake >= 0 ? ids.shake : ids.glow.start)
            << "poses below the markers";
        for (int image = ids.glow.start; image <= ids.glow.end; ++image) {
            EXPECT_EQ(set.images.frames[static_cast<std::size_t>(image)][4], 1) << "an invisible marker";
        }
        int glowing = 0;
        for (const BankFrame& frame : set.bank.frames) {
            std::vector<int32_t> mesh = meshOf(frame, ids.glow.start, ids.glow.end, ids.glow.stripEnd);
            if (!frame.boxes.empty()) {
                // Any frame with boxes needs a mesh of four points or more, which is enough for
                // two triangles.
                EXPECT_GE(mesh.size(), 4u) << "a striking frame glows";
            }
            int area = 0;
            for (const Triangle& t : stripTriangles(mesh)) {
                area += doubleArea(t);
            }
            // Adds one for each frame whose doubled area exceeds 50, so a mesh collapsed to a line
            // or a point isn't counted.
            glowing += area > 50;
        }
        EXPECT_GE(glowing, 4);
    }
    // These kinds have no glow: with one part in each frame there is no room for markers beside
    // the picture.
    for (int kind : {1, 5, 7, 9}) {
        for (const BankFrame& frame : enemy(kind).bank.frames) {
            EXPECT_EQ(frame.parts.size(), 1u) << "kind " << kind << " draws one picture a frame";
        }
    }
}

TEST(DemoFigures, TheArmouredBossShakesTheScreenWhenItSlamsTheGround) {
    const ReadSet& set = enemy(6);
    int shaking = 0;
    for (std::size_t number = 0; number < set.bank.animations.size(); ++number) {
        for (const AnimationStep& step : set.bank.animations[number].steps) {
            // The marker must be the first part of the frame. Steps are counted, not frames, so
            // showing the same frame twice would count as two shakes.
            if (frameOf(set, step).parts.front().image == enemySetIds(6).value().shake) {
                ++shaking;
                EXPECT_EQ(number, 33u);
            }
        }
    }
    EXPECT_EQ(shaking, 1);
}

TEST(DemoFigures, EnemyKindsDifferInSizeAndColour) {
    // Measures the first picture of animation 0. Value 1 of its frame record is the top edge
    // relative to the anchor and negative above it, so -70 means 70 pixels tall over the anchor.
    auto tallest = [](int kind) {
        const ReadSet& set = enemy(kind);
        const Animation& guard = set.bank.animations[0];
        const FramePart& part = frameOf(set, guard.steps.front()).parts.front();
        return -set.images.frames.at(static_cast<std::size_t>(part.image))[1];
    };
    EXPECT_GT(tallest(8), tallest(10));
    EXPECT_GT(tallest(10), tallest(1));
    EXPECT_GT(tallest(1), tallest(0));
    EXPECT_GT(tallest(6), tallest(10)) << "wings rise over the boss's head";
    // Equal palettes collapse in the set, so its size matches the number of kinds only if no two
    // kinds share their colours.
    std::set<std::vector<uint8_t>> palettes;
    for (int kind : enemyKindsWithSets) {
        palettes.insert(
            std::vector<uint8_t>(enemy(kind).sprites.palette.begin(), enemy(kind).sprites.palette.end()));
        Sheet sheet = sheetWithPalette(enemy(kind).sprites);
        EXPECT_LE(sheet.width * sheet.height, 1024 * 1024) << "kind " << kind << ": a sheet of sensible size";
    }
    EXPECT_EQ(palettes.size(), std::size(enemyKindsWithSets));
}

// --- Contact sheets -------------------------------------------------------------------------

constexpr int cellWidth = 96;
// With a cell of 96 by 104, the anchor sits in the middle across and leaves 20 pixels below it.
constexpr int cellHeight = 104;
constexpr int anchorX = 48;
constexpr int anchorY = 84;

// Places one picture by its frame record: values 0 and 1 are the offset from the anchor, 2 and 3
// the position in the sheet, and 4 and 5 the size.
void drawPart(Picture& out, const Sheet& sheet, const std::array<int16_t, 10>& v, int x, int y,
              bool mirrored) {
    // Mirrors around the anchor and not around the picture's own middle. A picture with offset -10
    // and width 24 covers -10 to 13; mirrored, it starts at 10 - 24 = -14 and covers -14 to 9.
    int left = mirrored ? -v[0] - v[4] : v[0];
    for (int row = 0; row < v[5]; ++row) {
        for (int column = 0; column < v[4]; ++column) {
            // A mirrored picture reads its source columns from right to left, while the target
            // columns still run left to right.
            int sourceX = v[2] + (mirrored ? v[4] - 1 - column : column);
            uint32_t pixel = sheet.pixels[static_cast<std::size_t>((v[3] + row) * sheet.width + sourceX)];
            if (pixel >> 24 != 0) {
                out.blend(x + left + column, y + v[1] + row, pixel, 1);
            }
        }
    }
}

// Draws from back to front: ground line, trail, pictures, boxes. The box outlines come last so
// that no picture hides them.
void drawFrame(Picture& out, const ReadSet& set, const Sheet& sheet, const BankFrame& frame, int x, int y,
               const TrailMarkers& trail) {
    // The ground line is 41 pixels long, from 20 left of the anchor to 20 right of it, which makes
    // lifted figures easy to spot.
    for (int k = 0; k <= 40; ++k) {
        out.blend(x - 20 + k, y, 0xFF606060, 1);
    }
    std::vector<int32_t> mesh = meshOf(frame, trail.start, trail.end, trail.stripEnd);
    for (const Triangle& t : stripTriangles(mesh)) {
        out.paint(polygon({{x + t[0].first, y + t[0].second},
                           {x + t[1].first, y + t[1].second},
                           {x + t[2].first, y + t[2].second}}),
                  0x5040E0FF);
    }
    for (const FramePart& part : frame.parts) {
        // Bit 1 of the transform selects mirroring; the other bits have no effect on this drawing.
        drawPart(out, sheet, set.images.frames.at(static_cast<std::size_t>(part.image)), x, y,
                 (part.transform & 2) != 0);
    }
    for (std::size_t k = 0; k < frame.boxes.size(); ++k) {
        const FrameBox& b = frame.boxes[k];
        // Leaves an outline one pixel wide by cutting out the inside: a box of 30 by 20 loses an
        // area of 28 by 18. The first box gets its own colour, as it is the one checked as the
        // hit.
        out.paint(subtract(rectangle(x + b.x, y + b.y, b.width, b.height),
                           rectangle(x + b.x + 1, y + b.y + 1, b.width - 2, b.height - 2)),
                  k == 0 ? 0xFFFF3030 : 0xFFFFA030);
    }
}

// Pages of `rowsPerPage` animations, each picture `scale` times enlarged, named name-N.png.
void writeContactSheet(const ReadSet& set, const std::string& name, const TrailMarkers& trail) {
    const char* folder = std::getenv("VP_FIGURE_SHEETS");
    // Without the folder variable nothing is drawn, and the test passes on an ordinary run.
    if (folder == nullptr) {
        return;
    }
    const char* zoom = std::getenv("VP_FIGURE_SCALE");
    // The scale is 2 when its variable is unset. Text that isn't a number makes atoi return 0,
    // which is raised to 1, so the divisions by scale below can't be by zero.
    const int scale = zoom != nullptr ? std::max(1, std::atoi(zoom)) : 2;
    // Larger scales put fewer rows on a page: 8 at scale 2, 5 at scale 3, and never fewer than
    // one, even above 16.
    const int rowsPerPage = std::max(1, 16 / scale);
    Sheet sheet = sheetWithPalette(set.sprites);
    int animations = static_cast<int>(set.bank.animations.size());
    for (int first = 0; first < animations; first += rowsPerPage) {
        int rows = std::min(rowsPerPage, animations - first);
        // The page is as wide as its longest animation, so different pages of one set may differ
        // in width.
        std::size_t columns = 1;
        for (int row = 0; row < rows; ++row) {
            columns =
                std::max(columns, set.bank.animations[static_cast<std::size_t>(first + row)].steps.size());
        }
        Picture page(static_cast<int>(columns) * cellWidth, rows * cellHeight, 0xFFB8C8B0);
        for (int row = 0; row < rows; ++row) {
            const Animation& a = set.bank.animations[static_cast<std::size_t>(first + row)];
            for (std::size_t k = 0; k < a.steps.size(); ++k) {
                drawFrame(page, set, sheet, frameOf(set, a.steps[k]),
                          static_cast<int>(k) * cellWidth + anchorX, row * cellHeight + anchorY, trail);
            }
        }
        Picture out(page.width() * scale, page.height() * scale);
        for (int y = 0; y < out.height(); ++y) {
            for (int x = 0; x < out.width(); ++x) {
                // Enlarges by repeating pixels: at scale 2 the output pixel (5, 3) takes page
                // pixel (2, 1). The row must be divided before it is multiplied by the width; the
                // other way round the index would land in the middle of a row.
                out.blend(x, y, page.pixels()[static_cast<std::size_t>(y / scale * page.width() + x / scale)],
                          1);
            }
        }
        Bytes png = encodePng(compactImage(out.width(), out.height(), out.pixels())).value();
        // The number in the name is the first animation on the page, not a page count, so scale 2
        // gives 0, 8, 16 and so on. The folder must already exist, as a file stream creates no
        // directories. Binary mode keeps the PNG bytes from being altered by newline translation.
        std::ofstream file(std::string(folder) + "/" + name + "-" + std::to_string(first) + ".png",
                           std::ios::binary);
        file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }
}

TEST(DemoFigures, ContactSheets) {
    // The player's markers are put into the structure that the enemy kinds get from enemySetIds,
    // so one drawing routine serves both.
    const TrailMarkers playerTrail{playerImages::trailStart, playerImages::trailPoint,
                                   playerImages::trailStripEnd, playerImages::trailEnd};
    writeContactSheet(player(), "player", playerTrail);
    for (int kind : enemyKindsWithSets) {
        writeContactSheet(enemy(kind), "kind" + std::to_string(kind), enemySetIds(kind).value().glow);
    }
}

} // namespace
} // namespace datakit::demo
