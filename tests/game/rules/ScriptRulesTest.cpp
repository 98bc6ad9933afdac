// Each level-script instruction with the numbers it sets, one case a row: the bars' targets and
// phases, the camera's targets, the player's and the actors' states and facings, the level's end.
#include "game/s.h"
#include "game/c.h"
#include "game/e.h"
#include "tests/game/rules/RulesWorld.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace j2me::rules {
namespace {

// Packs each word into two bytes, high byte first, and gives the array to a new script object. The
// casts keep the low 16 bits of a word and drop the rest, so an operand wider than that is
// shortened without a warning.
Ref<c> scriptOf(const std::vector<int32_t>& words) {
    Arr<int8_t> bytes = newArray<int8_t>(static_cast<int32_t>(words.size()) * 2);
    for (std::size_t k = 0; k < words.size(); ++k) {
        // For 300, which is 0x012C, this stores 1 and the next line stores 0x2C. The shift keeps
        // the sign, so -1 becomes two bytes of 0xFF.
        bytes[static_cast<int32_t>(2 * k)] = static_cast<int8_t>(words[k] >> 8);
        bytes[static_cast<int32_t>(2 * k + 1)] = static_cast<int8_t>(words[k]);
    }
    Ref<c> script = make<c>();
    script->a(bytes);
    return script;
}

class ScriptRules : public RulesWorld {
protected:
    // GoogleTest calls this once, and the test bodies call it again before each row with no
    // TearDown between, so it must stand being repeated on a world that is already in use.
    void SetUp() override {
        RulesWorld::SetUp();
        n::camera = make<e>();
        // The range reaches far below zero because rows expect negative camera targets, such as
        // 300 - 800 / 2 = -100.
        n::camera->a(-10000, -10000, 10000, 10000);
        enemy = addEnemy(1, 600);
        // Scripts name an actor by this number: the 42 in words such as {7, 42, 14} is the operand
        // that must lead to this enemy.
        enemy->id = 42;
        // The 300 and 200 return in the row that puts the camera on the player, where the targets
        // become 300 - 400 = -100 and 200 - 240 = -40.
        canvas->a(n::player.get(), 300, 200);
    }

    // Replaced at each SetUp. The rows therefore reach it through the captured fixture when they
    // run; a copy taken while the table is built would still point to the enemy of an earlier
    // world.
    Ref<a> enemy;
};

TEST_F(ScriptRules, EveryInstructionSetsItsNumbers) {
    constexpr int32_t W = 800, H = 480;
    // One row: the first word is the instruction's number and the rest are its operands. The name
    // appears in failure messages, before prepares the world and check reads the result.
    struct Case {
        const char* what;
        std::vector<int32_t> words;
        std::function<void()> before;
        std::function<void()> check;
    };
    // The loop calls before without testing it, and an empty std::function would throw, so rows
    // that need no preparation use this.
    auto nothing = [] {
    };
    const std::vector<Case> cases = {
        {"close the dialog in a cut-scene",
         {3},
         [] { n::cutscene = true; },
         [] {
             // With the cut-scene flag set, closing a dialog leaves the bars at 20; the next row,
             // without the flag, sends them to 0. Both go through phase 4.
             EXPECT_EQ(n::topBarTarget, 20);
             EXPECT_EQ(n::bottomBarTarget, 20);
             EXPECT_EQ(n::barPhase, 4);
         }},
        {"close the dialog",
         {3},
         nothing,
         [] {
             EXPECT_EQ(n::topBarTarget, 0);
             EXPECT_EQ(n::bottomBarTarget, 0);
             EXPECT_EQ(n::barPhase, 4);
         }},
        {"close the dialog (32)",
         {32},
         [] { n::cutscene = true; },
         [] {
             EXPECT_EQ(n::topBarTarget, 20);
             EXPECT_EQ(n::barPhase, 4);
         }},
        {"open the dialog bars",
         {1},
         nothing,
         [this] {
             EXPECT_EQ(n::topBarTarget, 5 * canvas->a_i() + 26);
             EXPECT_EQ(n::bottomBarTarget, 20);
             EXPECT_EQ(n::barPhase, 1);
         }},
        {"start a cut-scene",
         {22},
         nothing,
         [] {
             EXPECT_TRUE(n::cutscene);
             EXPECT_EQ(n::topBarTarget, 20);
             EXPECT_EQ(n::bottomBarTarget, 20);
             EXPECT_EQ(n::barPhase, 1);
         }},
        {"end the cut-scene",
         {23},
         [] { n::cutscene = true; },
         [] {
             // Ending the cut-scene clears the flag and also sends the top bar to 0, not to the 20
             // that closing a dialog gives while the flag is set.
             EXPECT_FALSE(n::cutscene);
             EXPECT_EQ(n::topBarTarget, 0);
             EXPECT_EQ(n::barPhase, 4);
         }},
        {"an actor takes a state",
         {7, 42, 14},
         nothing,
         [this] {
             EXPECT_EQ(enemy->state, 14);
             EXPECT_FALSE(enemy->grounded);
             EXPECT_EQ(enemy->behaviour->b(), 30);
         }},
        {"the player takes a state",
         {8, 13},
         nothing,
         [this] {
             EXPECT_EQ(player().state, 13);
         }},
        {"the player takes state 2",
         {8, 2},
         nothing,
         [this] {
             EXPECT_EQ(player().state, 2);
         }},
        {"the player takes its base state",
         {8, 1},
         [] { n::baseState = 1; },
         [this] {
             EXPECT_EQ(player().state, 1);
         }},
        {"an actor faces right",
         {9, 42, 1},
         nothing,
         [this] {
             EXPECT_TRUE(enemy->facingRight);
         }},
        {"an actor faces left",
         {9, 42, 2},
         [] {},
         [this] {
             // For an actor the operand 2 means left. The player's instruction 10 uses 0 for left,
             // so the two codings must not be mixed up.
             EXPECT_FALSE(enemy->facingRight);
         }},
        {"the player faces left",
         {10, 0},
         nothing,
         [this] {
             EXPECT_FALSE(player().facingRight);
         }},
        {"the player faces right",
         {10, 1},
         [] { n::player->a_facing(false); },
         [this] {
             // The player is turned left beforehand, so a pass shows that the instruction changed
             // the facing.
             EXPECT_TRUE(player().facingRight);
         }},
        {"the camera on an actor",
         {11, 42},
         nothing,
         [] {
             EXPECT_FALSE(n::cameraFollow);
             // The target is the view's corner, half a screen before the actor: 600 - 400 = 200.
             // Following is off here, while instruction 14 turns it on and stores a focus.
             EXPECT_EQ(n::camera->targetX, 600 - W / 2);
             EXPECT_EQ(n::camera->targetY, floorY - H / 2);
         }},
        {"the camera on the player",
         {12},
         nothing,
         [] {
             EXPECT_FALSE(n::cameraFollow);
             EXPECT_EQ(n::camera->targetX, 300 - W / 2);
             EXPECT_EQ(n::camera->targetY, 200 - H / 2);
         }},
        {"the camera on cells",
         {13, 10, 5},
         nothing,
         [] {
             // The operands count cells, so they are scaled to pixels before half the screen is
             // taken off.
             EXPECT_EQ(n::camera->targetX, 10 * cell - W / 2);
             EXPECT_EQ(n::camera->targetY, 5 * cell - H / 2);
         }},
        {"the camera follows an actor",
         {14, 42},
         [] { n::cameraFollow = false; },
         [this] {
             EXPECT_TRUE(n::cameraFollow);
             EXPECT_EQ(n::cutsceneFocus.get().get(), enemy.get());
         }},
        {"the camera follows the player",
         {15},
         [] { n::cameraFollow = false; },
         [] {
             EXPECT_TRUE(n::cameraFollow);
             EXPECT_EQ(n::cutsceneFocus.get().get(), n::player.get().get());
         }},
        {"no focus",
         {16},
         [] { n::cameraFollow = false; },
         [] {
             // Following is switched on even though the focus is left empty, which is what
             // separates 16 from 14 and 15.
             EXPECT_TRUE(n::cameraFollow);
             EXPECT_FALSE(n::cutsceneFocus.get());
         }},
        {"easing off",
         {17, 0},
         [] { n::camera->setEasing(true); },
         [] {
             EXPECT_FALSE(n::camera->easing);
         }},
        {"a wait",
         {18, 300},
         nothing,
         [] {
             EXPECT_EQ(n::scriptWait, 300);
         }},
        {"an actor dies",
         {20, 42},
         nothing,
         [this] {
             EXPECT_EQ(enemy->behaviour->b(), 12);
         }},
        {"the level is lost",
         {21, 0},
         nothing,
         [] {
             EXPECT_EQ(n::screen, 12);
             EXPECT_EQ(n::question, 51);
         }},
        {"the level is lost with any other value",
         {21, 2},
         nothing,
         [] {
             // An operand of 2 ends like 0. Of the values tried here, 1 alone wins the level.
             EXPECT_EQ(n::screen, 12);
             EXPECT_EQ(n::question, 51);
         }},
        {"the level is won",
         {21, 1},
         [] { n::comboLength = 6; },
         [] {
             EXPECT_EQ(n::screen, 1);
             EXPECT_EQ(n::level, 4);
         }},
        {"a track",
         {28, 3},
         nothing,
         [] {
             // The stored track is one lower than the operand: 3 gives 2.
             EXPECT_EQ(n::musicTrack, 2);
         }},
        {"the arena counter hides",
         {35},
         [] { n::arenaCounterShown = true; },
         [] {
             EXPECT_FALSE(n::arenaCounterShown);
         }},
        {"the arena lock is released",
         {25},
         [] {
             n::arenaLocked = true;
             // Four different values, so that limits restored in the wrong order would fail the
             // check.
             n::savedMinX = 1;
             n::savedMinY = 2;
             n::savedMaxX = 3;
             n::savedMaxY = 4;
         },
         [] {
             EXPECT_FALSE(n::arenaLocked);
             EXPECT_EQ(n::camera->minX, 1);
             EXPECT_EQ(n::camera->minY, 2);
             EXPECT_EQ(n::camera->maxX, 3);
             EXPECT_EQ(n::camera->maxY, 4);
         }},
        {"a flash",
         {34, 4, 0x1AB, 0x2CDEF},
         nothing,
         [] {
             EXPECT_EQ(n::flashBlinks, 4);
             // The colour is put together from two operands: 0x1AB gives its low byte, AB, and
             // 0x2CDEF is already cut to CDEF by scriptOf, which makes 0xABCDEF.
             EXPECT_EQ(n::flashColour, 0xABCDEF);
         }},
    };
    for (const Case& c : cases) {
        // A fresh world for each row, so that the bars, camera and flags a script changed do not
        // decide the next row's result.
        SetUp();
        c.before();
        std::string thrown = test::javaExceptionOf([&] { scriptOf(c.words)->a(Ref<n>(canvas)); });
        // A script that threw leaves nothing worth checking, so this stops the whole test at that
        // row and names it.
        ASSERT_EQ(thrown, "") << c.what;
        SCOPED_TRACE(c.what);
        c.check();
    }
}

// Dialog text is laid out to W - 62 pixels, 32 more for a narrator (a speaker value below 0).
TEST_F(ScriptRules, TheDialogsWidthBySpeaker) {
    // Speaker -1 travels as 0xFFFF and must be read back as a signed number, or the narrator's
    // extra width would be missed. The widths are 738 for 0 and 3, and 770 for -1.
    for (int32_t speaker : {0, 3, -1}) {
        SetUp();
        scriptOf({2, speaker, 5})->a(Ref<n>(canvas));
        // Stops here when no box was made, since the next line reads through the pointer.
        ASSERT_TRUE(n::dialogBox.get());
        EXPECT_EQ(n::dialogBox->width, speaker < 0 ? 800 - 62 + 32 : 800 - 62) << "speaker " << speaker;
        EXPECT_EQ(n::dialogSpeaker, speaker);
        EXPECT_EQ(n::barPhase, 2);
    }
}

} // namespace
} // namespace j2me::rules
