// Level scripts in the play tick, on a small world of our own: a floor, the player standing on
// it, script regions made of hand-written instruction words, a canvas whose texts and font are
// known (every character 10 pixels wide, lines 12 pixels high), and an effects set with one
// short and one repeating animation. The play tick runs whole; its world steps find no level
// objects, enemies or layers here.
#include "game/c.h"
#include "game/d.h"
#include "game/e.h"
#include "game/f.h"
#include "game/i.h"
#include "game/j.h"
#include "game/n.h"
#include "game/o.h"
#include "game/q.h"
#include "game/s.h"
#include "game/t.h"
#include "game/v.h"
#include "tests/game/DrawFixtures.h"
#include "tests/game/NoMidlet.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace j2me {
namespace {

using datakit::Animation;
using datakit::AnimationBank;
using datakit::AnimationStep;
using datakit::BankFrame;

constexpr int32_t cell = 24;
constexpr int32_t floorRow = 15;
// 15 * 24 = 360, the top edge of the floor row and the height at which the player stands.
constexpr int32_t floorY = floorRow * cell;
constexpr int32_t speechText = 100;

// The game canvas with texts of the test's choosing and a font of known metrics.
class KnownTextCanvas final : public n {
public:
    KnownTextCanvas() : n(make<gametest::NoMidlet>()) {}

    int32_t a_i(char16_t) override { return 10; }
    int32_t a_i() override { return 12; }
    Ref<String> a_LString(int32_t id) override {
        auto found = texts.find(id);
        // An id without a text gives an empty string, not null; the results test counts on this
        // for the texts it does not set.
        return make<String>(found == texts.end() ? std::u16string() : found->second);
    }

    std::map<int32_t, std::u16string> texts;
};

// A script's bytes from its words (opcodes and operands), big-endian.
using test::scriptOf;

// Flattens instructions written one per brace pair, so that a long script stays readable; the
// words keep their order.
std::vector<int32_t> joined(const std::vector<std::vector<int32_t>>& instructions) {
    std::vector<int32_t> words;
    for (const std::vector<int32_t>& instruction : instructions) {
        words.insert(words.end(), instruction.begin(), instruction.end());
    }
    return words;
}

Ref<c> scriptObject(const std::vector<int32_t>& words) {
    Ref<c> script = make<c>();
    script->a(scriptOf(words));
    return script;
}

// One step of the given duration in ms; a loop count of -1 repeats it, 1 plays it once.
Animation singleStep(int loops, int duration) {
    return {loops, {AnimationStep{duration, 0, 0, 0, 0, 0}}};
}

// The effects bank: animation 0 plays 80 ms once, animation 1 repeats.
AnimationBank effectsBank() {
    AnimationBank bank;
    bank.frames.resize(1);
    bank.animations = {{1, {AnimationStep{40, 0, 0, 0, 0, 0}, AnimationStep{40, 0, 0, 0, 0, 0}}},
                       singleStep(-1, 100)};
    return bank;
}

class ScriptWorld : public ::testing::Test {
protected:
    void SetUp() override {
        s::clinit();
        n::clinit();
        // Nothing of an earlier test's level stays: regions, cut-scene, bars, lists.
        f::a();
        canvas = make<KnownTextCanvas>();
        // The canvas's own text table, for the screens' texts; all empty.
        canvas->a_Ac = newArray<char16_t>(300);
        canvas->c_Ab = newArray<int8_t>(1);
        n::layout(800, 480);
        n::screen = 6;
        n::firePressed = n::leftSoftPressed = n::rightSoftPressed = n::backPressed = false;
        n::dt = 20;
        n::tileWidth = cell;
        n::tileHeight = cell;
        n::comboLength = 3;
        n::attackPower = 80;
        q::reset(80, 20, cell, cell);
        for (int32_t column = 0; column < 80; ++column) {
            q::setCell(column, floorRow, 1);
        }
        Ref<a> p = make<a>();
        p->bank = test::bankOf(test::standingPlayerBank());
        n::player = p;
        n::startX = 200;
        n::startY = floorY;
        n::startMirrored = true;
        canvas->I();
        n::regionX = newArray<int32_t>(4);
        n::regionY = newArray<int32_t>(4);
        n::regionWidth = newArray<int32_t>(4);
        n::regionHeight = newArray<int32_t>(4);
        n::regionScripts = newArray<Ref<c>>(4);
    }

    // A region of 2 x 3 cells whose left edge stands at x, on the floor.
    static void addRegion(int32_t x, const std::vector<int32_t>& words) {
        // Regions are appended, and the play tick tests them from the last, so the one added last
        // runs first. At x = 180 a region spans 180 to 228 and overlaps the player's 185 to 215,
        // so its script starts on the next tick.
        int32_t k = n::regionCount++;
        n::regionX[k] = x;
        n::regionY[k] = floorY - 3 * cell;
        n::regionWidth[k] = 2 * cell;
        n::regionHeight[k] = 3 * cell;
        n::regionScripts[k] = scriptObject(words);
    }

    // One play tick with the given keys pressed (this tick only) and held.
    void tick(int32_t count = 1) {
        for (int32_t k = 0; k < count; ++k) {
            n::firePressed = pressFire;
            n::confirmPressed = pressFire;
            n::fireHeld = holdFire;
            n::rightHeld = holdRight;
            // A press lasts one tick, while holdFire and holdRight stay until the test clears
            // them.
            pressFire = false;
            // A Java exception from the tick comes back as text, empty when there was none, and so
            // fails the test with its name.
            std::string thrown = test::javaExceptionOf([&] { canvas->v(); });
            ASSERT_EQ(thrown, "") << "the play tick raised it";
        }
    }

    // Ticks until `done` holds; the number of ticks it took (limit + 1 when it never did).
    template <class F> int32_t ticksUntil(F done, int32_t limit = 500) {
        for (int32_t k = 1; k <= limit; ++k) {
            tick();
            // The condition is tested after the tick, so one that already holds still gives 1.
            if (done()) {
                return k;
            }
        }
        return limit + 1;
    }

    static a& player() { return *n::player.get(); }

    Ref<KnownTextCanvas> canvas;
    bool pressFire = false;
    bool holdFire = false;
    bool holdRight = false;
};

// ---------------------------------------------------------------------------------------------
// The interpreter

TEST_F(ScriptWorld, ReadsSignedWordsAndMarksMissingOnes) {
    Ref<c> script = make<c>();
    script->a(test::javaBytes({0xFF, 0xFE, 0x01, 0x02, 0x7F}));
    EXPECT_EQ(script->a(), -2);
    EXPECT_EQ(script->a(), 0x0102);
    // INT32_MIN lies outside the 16-bit range, so it cannot be mistaken for a word of the script.
    EXPECT_EQ(script->a(), INT32_MIN) << "a single byte left is no word";
    EXPECT_EQ(script->a_i, 4);
}

TEST_F(ScriptWorld, RunsUntilAWaitingInstructionOrTheEnd) {
    // Face right, open the dialog bars (waits), face left.
    Ref<c> script = scriptObject({10, 1, 1, 10, 0});
    // The result is the number of instructions run. The waiting one counts as well: face right and
    // open the bars make 2.
    EXPECT_EQ(script->a(Ref<n>(canvas)), 2);
    EXPECT_TRUE(player().facingRight);
    EXPECT_FALSE(script->a_z);
    EXPECT_EQ(n::barPhase, 1);
    EXPECT_EQ(script->a(Ref<n>(canvas)), 1);
    EXPECT_FALSE(player().facingRight);
    EXPECT_TRUE(script->a_z) << "no instruction is left";
    EXPECT_EQ(script->a(Ref<n>(canvas)), 0);

    Ref<c> odd = make<c>();
    odd->a(test::javaBytes({0x00, 0x0A, 0x00, 0x01, 0x00}));
    // The first four bytes are 10, 1; the fifth is half a word and is left unread.
    EXPECT_EQ(odd->a(Ref<n>(canvas)), 1);
    EXPECT_TRUE(odd->a_z) << "an instruction cannot start on the last byte";
}

TEST_F(ScriptWorld, AnUnknownOpcodeEndsTheRunUncounted) {
    // The 4 is the unknown opcode. 10, 1 fills bytes 0 to 3 and the 4 fills bytes 4 and 5, hence
    // position 6. The next run then reads 10, 0 as a whole instruction.
    Ref<c> script = scriptObject({10, 1, 4, 10, 0});
    EXPECT_EQ(script->a(Ref<n>(canvas)), 1);
    EXPECT_TRUE(player().facingRight);
    EXPECT_EQ(script->a_i, 6) << "the script stays at the word after the unknown one";
    EXPECT_FALSE(script->a_z);
    EXPECT_EQ(script->a(Ref<n>(canvas)), 1);
    EXPECT_FALSE(player().facingRight);
}

// Instructions that act at once, each read back after one run.
TEST_F(ScriptWorld, InstructionsActOnTheActorsCameraSoundAndScreen) {
    // The fixture makes no camera, and instruction 17 needs one to act on.
    n::camera = make<e>();
    n::flashBlinks = 0;
    canvas->m(1);
    Ref<a> door = make<a>();
    door->id = 7;
    n::doors = newArray<Ref<a>>(1);
    n::doors[0] = door;
    n::doorCount = 1;
    // Each instruction with what it does.
    Ref<c> script = scriptObject(joined({
        {19, 42, 3, 10, 15},   // spawn enemy 42 of kind 3 at cells (10, 15)
        {5, 42, 12, 15},       // it moves to cells (12, 15)
        {9, 42, 1},            // and faces right
        {29, 42, -5},          // health -5: kept at 0
        {30, 42, 2},           // respawns 2
        {31, 42, 1500},        // respawn delay 1500 ms
        {6, 20, 15},           // the player to cells (20, 15)
        {14, 42},              // the camera follows enemy 42 in cut-scenes
        {17, 1},               // eased camera
        {26, 7},               // door 7 starts opening
        {27},                  // silence, the music stays off
        {34, 3, 0x12, 0x3456}, // three blinks of 0x123456
        {36, 0, 1, 1},         // an effect (none: no effects set here)
    }));
    // None of the thirteen waits, so one call runs them all; the effect that finds no effects set
    // is counted too.
    EXPECT_EQ(script->a(Ref<n>(canvas)), 13);
    ASSERT_EQ(n::scriptedCount, 1);
    EXPECT_EQ(n::scriptedActors->length, 16) << "a level without enemies gets room for 16";
    a& enemy = *n::scriptedActors[0];
    EXPECT_EQ(enemy.id, 42);
    EXPECT_EQ(enemy.kind, 3);
    // Instruction 5 moves the enemy without changing where it started: startX stays 10 * 24 = 240
    // while x becomes 12 * 24 = 288.
    EXPECT_EQ(enemy.startX, 10 * cell);
    EXPECT_EQ(enemy.startY, 15 * cell);
    EXPECT_EQ(enemy.x, 12 * cell);
    EXPECT_TRUE(enemy.facingRight);
    EXPECT_EQ(enemy.health, 0);
    EXPECT_EQ(enemy.respawnsLeft, 2);
    EXPECT_EQ(enemy.respawnDelay, 1500);
    EXPECT_EQ(player().x, 20 * cell);
    EXPECT_EQ(n::cutsceneFocus.get().get(), &enemy);
    EXPECT_TRUE(n::camera->easing);
    EXPECT_EQ(door->state, 2);
    EXPECT_TRUE(n::musicHeld);
    EXPECT_EQ(n::flashBlinks, 3);
    // The colour comes in two words, 0x12 for the top byte and 0x3456 for the lower two.
    EXPECT_EQ(n::flashColour, 0x123456);
    EXPECT_EQ(n::effectCount, 0);

    // Instructions on an enemy that is not there do nothing.
    EXPECT_EQ(scriptObject({5, 99, 1, 1, 29, 99, 5})->a(Ref<n>(canvas)), 2);
    // Closing to black draws both bars to meet in the play area's middle.
    EXPECT_EQ(scriptObject({33})->a(Ref<n>(canvas)), 1);
    // Both targets come to 448 / 2 = 224, so no gap is left between the bars.
    EXPECT_EQ(n::topBarTarget, (480 - 54 + 22) / 2);
    EXPECT_EQ(n::bottomBarTarget, (480 - 54 + 22) / 2);
    // Playing a track lets the music play again on returning to play.
    EXPECT_EQ(scriptObject({28, 2})->a(Ref<n>(canvas)), 1);
    EXPECT_EQ(n::musicTrack, 1);
    EXPECT_FALSE(n::musicHeld);
}

// ---------------------------------------------------------------------------------------------
// Regions and waiting

TEST_F(ScriptWorld, ACutSceneResumesOnlyWhenBothBarsStand) {
    // Instruction 22 starts the cut-scene and waits; the turn to the right marks the moment the
    // script goes on.
    addRegion(180, {22, 10, 1});
    tick();
    EXPECT_TRUE(n::cutscene);
    EXPECT_EQ(n::runningRegion, 0);
    int32_t barsReady = 0;
    int32_t resumed = 0;
    for (int32_t k = 1; k <= 100 && resumed == 0; ++k) {
        EXPECT_FALSE(player().facingRight) << "tick " << k;
        tick();
        // The resume is tested first, so a script that went on too early, or in the very tick the
        // bars arrived, leaves barsReady at 0 and fails the check after the loop.
        if (player().facingRight) {
            resumed = k;
        } else if (barsReady == 0 && n::topBar == 20 && n::bottomBar == 20) {
            barsReady = k;
        }
    }
    ASSERT_GT(barsReady, 1) << "the bars take several ticks";
    EXPECT_EQ(resumed, barsReady + 1);
    EXPECT_EQ(n::regionCount, 0);
}

// A wait's operand and the tick on which the script goes on, counting the tick that starts the
// wait as 1.
struct WaitCase {
    int32_t millis;
    int32_t resumesOnTick;
};

TEST_F(ScriptWorld, AWaitResumesTheScriptOnTheTickAfterItRunsOut) {
    // The wait takes whole ticks of 20 ms, at least one, after which the script goes on: 0 ms
    // resumes on tick 2, 30 ms rounds up to two ticks and resumes on tick 3, 100 ms takes five and
    // resumes on tick 6.
    for (const WaitCase& wait : {WaitCase{0, 2}, WaitCase{30, 3}, WaitCase{100, 6}}) {
        // Back to the left, so that facing right can only come from this case's script.
        player().a_facing(false);
        n::regionCount = 0;
        addRegion(180, {18, wait.millis, 10, 1});
        int32_t ticks = ticksUntil([] { return player().facingRight; }, 20);
        EXPECT_EQ(ticks, wait.resumesOnTick) << wait.millis << " ms";
        EXPECT_EQ(n::scriptWait, -1);
    }
}

TEST_F(ScriptWorld, AFinishedRegionIsGoneAndTheLastTakesItsPlace) {
    addRegion(600, {10, 1});
    addRegion(1000, {10, 1});
    // Only this region reaches the player; the other two lie far to the right and must remain.
    addRegion(180, {10, 1});
    tick();
    EXPECT_TRUE(player().facingRight);
    EXPECT_EQ(n::regionCount, 2);
    // -1 and an empty currentScript together mean that no script is running.
    EXPECT_EQ(n::runningRegion, -1);
    EXPECT_FALSE(n::currentScript);
    EXPECT_EQ(n::regionX[0], 600);
    EXPECT_EQ(n::regionX[1], 1000);
    player().a_facing(false);
    tick(3);
    EXPECT_FALSE(player().facingRight) << "walking there again does nothing";
}

TEST_F(ScriptWorld, RegionsAreTestedFromTheLastAndTouchingEdgesCount) {
    // The player's rectangle spans x 200 - 15 .. 200 + 15; this region ends at its left edge.
    addRegion(185 - 2 * cell, {10, 1});
    // This region spans 190 to 238 and overlaps the player. Its script sets a flash colour and
    // leaves the facing alone, so the two scripts can be told apart.
    addRegion(190, {34, 1, 0xFF, 0});
    tick();
    EXPECT_EQ(n::flashColour, 0xFF0000) << "the last region runs first";
    EXPECT_FALSE(player().facingRight);
    tick();
    EXPECT_TRUE(player().facingRight) << "the next tick the other one, touching the player";
}

// ---------------------------------------------------------------------------------------------
// The dialog

TEST_F(ScriptWorld, DialogTypesPagesOfFiveLinesAndWaitsForTheKey) {
    canvas->texts[speechText] = u"one\ntwo\nthree\nfour\nfive\nsix\nseven";
    // 1 opens the bars, 2 types the text for speaker 0, 3 closes the dialog, and the final turn
    // shows that the script got through.
    addRegion(180, {1, 2, 0, speechText, 3, 10, 1});
    tick();
    EXPECT_EQ(n::barPhase, 1);
    // Five lines of 12 pixels plus 26 make 86.
    EXPECT_EQ(n::topBarTarget, 5 * 12 + 26);
    ASSERT_LT(ticksUntil([] { return n::barPhase == 2; }), 100);
    ASSERT_TRUE(n::dialogBox);
    EXPECT_EQ(n::dialogBox->width, 800 - 62);
    EXPECT_EQ(n::dialogSpeaker, 0);

    // One character per 40 ms; the world stands still meanwhile.
    holdRight = true;
    // The right key is held from here on, so the player would walk if the world moved.
    int32_t x = player().x;
    EXPECT_EQ(n::dialogLines, 1);
    EXPECT_EQ(n::dialogTyped, 0);
    tick(2);
    EXPECT_EQ(n::dialogTyped, 1);
    // Four more ticks are 80 ms, enough for the last two letters of "one"; the typed count then
    // starts again at 0 for "two".
    tick(4);
    EXPECT_EQ(n::dialogLines, 2) << "the line is whole, the next one starts";
    EXPECT_EQ(n::dialogTyped, 0);
    EXPECT_EQ(n::dialogLineLength, 3);
    EXPECT_EQ(player().x, x);
    holdRight = false;

    // The rest of the page: two, three, four, five (16 characters, 20 ms typed already), then
    // the page waits.
    tick(2 * 16 - 2);
    // Sixteen characters at 40 ms take 32 ticks, and one tick's worth is already spent. After 30
    // ticks the page is therefore still typing, and the 31st completes it.
    EXPECT_EQ(n::barPhase, 2);
    tick();
    EXPECT_EQ(n::barPhase, 3);
    EXPECT_EQ(n::dialogLines, 5);
    tick(5);
    EXPECT_EQ(n::barPhase, 3) << "the page waits for the key";

    // The key turns the page; a held confirm key types eight times as fast.
    pressFire = true;
    holdFire = true;
    tick();
    // The first line shown is now index 5, "six"; the tick that turns the page types nothing yet.
    EXPECT_EQ(n::dialogFirstLine, 5);
    EXPECT_EQ(n::barPhase, 2);
    EXPECT_EQ(n::dialogTyped, 0);
    // With the key held, 20 ms count as 160, which is four characters: three for "six" and one for
    // "seven".
    tick();
    EXPECT_EQ(n::dialogLines, 2) << "160 ms typed six and the first letter of seven";
    EXPECT_EQ(n::dialogTyped, 1);
    holdFire = false;
    ASSERT_LT(ticksUntil([] { return n::barPhase == 3; }), 50);
    EXPECT_EQ(n::dialogLines, 2) << "the text ends with the page's second line";
    // The script is still held at instruction 2, although all the text is typed.
    EXPECT_FALSE(player().facingRight);

    // The last page stays; the key lets the script close the dialog.
    pressFire = true;
    tick();
    EXPECT_EQ(n::dialogFirstLine, 5);
    // With no page left to turn, the script goes on by this tick, and instruction 3 sends the bars
    // back.
    tick();
    EXPECT_EQ(n::barPhase, 4);
    EXPECT_EQ(n::topBarTarget, 0);
    // Instruction 3 waits as well: the turn to the right comes only once both bars are at 0.
    ASSERT_LT(ticksUntil([] { return player().facingRight; }), 100);
    EXPECT_EQ(n::topBar, 0);
    EXPECT_EQ(n::bottomBar, 0);
    EXPECT_EQ(n::regionCount, 0);
}

TEST_F(ScriptWorld, ANarratorsTextRunsTheFullWidth) {
    canvas->texts[speechText] = u"words";
    // Speaker -1 is the narrator. The box is 770 wide, 32 more than the 738 for speaker 0.
    addRegion(180, {2, -1, speechText});
    tick();
    ASSERT_TRUE(n::dialogBox);
    EXPECT_EQ(n::dialogBox->width, 800 - 62 + 32);
    EXPECT_EQ(n::dialogSpeaker, -1);
}

// In a cut-scene the pressed keys count for nothing; the held ones only hurry the dialog.
TEST_F(ScriptWorld, CutScenesIgnoreTheMovementKeys) {
    n::cutscene = true;
    struct Case {
        int32_t barPhase;
        bool heldKept;
    };
    // Held keys are dropped in phases 0 and 1 and kept in 2 and 3, while a page is typing or
    // waiting for the key.
    for (const Case& phase : {Case{0, false}, Case{1, false}, Case{2, true}, Case{3, true}}) {
        n::barPhase = phase.barPhase;
        canvas->keyPressed(-5);
        canvas->keyPressed(-4);
        canvas->l();
        canvas->f();
        EXPECT_FALSE(n::firePressed) << "phase " << phase.barPhase;
        EXPECT_FALSE(n::rightPressed) << "phase " << phase.barPhase;
        // The same key sets firePressed and confirmPressed. Only the first is cleared, so the
        // dialog can still be turned while the player cannot attack.
        EXPECT_TRUE(n::confirmPressed) << "phase " << phase.barPhase;
        EXPECT_EQ(n::fireHeld, phase.heldKept) << "phase " << phase.barPhase;
        EXPECT_EQ(n::rightHeld, phase.heldKept) << "phase " << phase.barPhase;
        // Both keys are let go and l() runs again, so that the next case starts with nothing held.
        canvas->keyReleased(-5);
        canvas->keyReleased(-4);
        canvas->l();
    }
}

// ---------------------------------------------------------------------------------------------
// The arena lock, the flash and the effects

TEST_F(ScriptWorld, TheArenaLockHoldsTheCameraUntilItsEnemiesAreDown) {
    n::camera = make<e>();
    n::mainLayer = make<i>(nullptr, 2000, 480, 800, 426);
    // These are the whole level's limits: 2000 - 800 = 1200 across and 480 - 426 = 54 down. The
    // end of the lock must bring them back.
    n::camera->a(0, 0, 1200, 54);
    addRegion(180, {35});
    // Locks the camera to columns 10 to 60 and rows 0 to 20 until two enemies are down. Being
    // added last, it runs a tick before the 35 above.
    addRegion(180, {24, 10, 0, 60, 20, 2});
    tick();
    EXPECT_TRUE(n::arenaLocked);
    EXPECT_TRUE(n::arenaCounterShown);
    EXPECT_EQ(n::arenaTotal, 2);
    EXPECT_EQ(n::arenaRemaining, 2);
    EXPECT_EQ(n::camera->minX, 10 * cell);
    // The limits apply to the view's left and top edges, so the view's size is taken off the
    // arena's far edges: 1440 - 800 = 640.
    EXPECT_EQ(n::camera->maxX, 60 * cell - 800);
    EXPECT_EQ(n::camera->maxY, 20 * cell - 426);
    tick();
    EXPECT_FALSE(n::arenaCounterShown) << "the second region hides the counter";
    // No enemies exist here, so the test lowers the count itself; one left must keep the lock.
    n::arenaRemaining = 1;
    tick(3);
    EXPECT_TRUE(n::arenaLocked);
    EXPECT_EQ(n::camera->minX, 10 * cell) << "the camera's limits do not apply while locked";
    n::arenaRemaining = 0;
    tick();
    EXPECT_FALSE(n::arenaLocked);
    EXPECT_EQ(n::camera->minX, 0);
    EXPECT_EQ(n::camera->maxX, 1200);
}

TEST_F(ScriptWorld, TheFlashBlinksEverySecondTick) {
    addRegion(180, {34, 2, 0xFF, 0xFFFF});
    std::vector<bool> toggles;
    for (int32_t k = 0; k < 6; ++k) {
        tick();
        toggles.push_back(n::flashToggle);
    }
    // Two blinks are on in ticks 1 and 3 with an off tick between them, and the toggle then stays
    // off.
    EXPECT_EQ(toggles, (std::vector<bool>{true, false, true, false, false, false}));
    // The low word 0xFFFF reads as -1, so the colour is right only if that word is joined without
    // its sign.
    EXPECT_EQ(n::flashColour, 0xFFFFFF);
}

TEST_F(ScriptWorld, TheShakeMovesThePictureByTwoPixels) {
    n::shakeTime = 200;
    tick();
    EXPECT_EQ(n::shakeTime, 180);
    EXPECT_EQ(n::shakeX, 2) << "bit 6 of 180 is clear";
    EXPECT_EQ(n::shakeY, -2) << "bit 7 of 180 is set";
    tick(4);
    // 100 is 64 + 32 + 4, so bit 6 is set and bit 7 clear, and both offsets change sign against
    // the check at 180.
    EXPECT_EQ(n::shakeTime, 100);
    EXPECT_EQ(n::shakeX, -2);
    EXPECT_EQ(n::shakeY, 2);
    tick(5);
    EXPECT_EQ(n::shakeTime, 0);
    // Both bits are clear at 0 as well, which alone would give 2; the end of the shake has to
    // reset the offsets.
    EXPECT_EQ(n::shakeX, 0);
    EXPECT_EQ(n::shakeY, 0);
}

TEST_F(ScriptWorld, TheEffectsPoolHoldsFourAndDropsEndedOnes) {
    test::DataFolder folder;
    folder.writePack(7, {{datakit::EntryType::Data, datakit::encodeAnimationBank(effectsBank()).value()}});
    n::effectsSet = make<d>(newArray<Ref<j>>(0), 7168);
    addRegion(180, {36, 1, 1, 1, 36, 0, 2, 2, 36, 1, 3, 3, 36, 1, 4, 4, 36, 1, 5, 5, 36, 7, 6, 6});
    tick();
    ASSERT_EQ(n::effectCount, 4) << "a fifth effect finds no slot";
    for (int32_t k = 0; k < 4; ++k) {
        EXPECT_EQ(n::effects[k]->x, (k + 1) * cell);
        EXPECT_EQ(n::effects[k]->y, (k + 1) * cell);
    }
    tick(3);
    ASSERT_EQ(n::effectCount, 3) << "the 80 ms effect has ended";
    EXPECT_EQ(n::effects[1]->x, 4 * cell) << "the last active effect takes its slot";
    addRegion(180, {37});
    tick();
    ASSERT_EQ(n::effectCount, 2);
    EXPECT_EQ(n::effects[0]->x, 3 * cell);
    EXPECT_EQ(n::effects[1]->x, 4 * cell);
}

TEST_F(ScriptWorld, TheVeyralustModeWaitsForTheBarsToRest) {
    // The meter is set once for both calls, so the bar phase alone decides: 4, the bars closing,
    // holds the mode back and 0 lets it start.
    n::veyralustMeter = 500;
    n::barPhase = 4;
    canvas->L();
    EXPECT_EQ(n::veyralustPhase, 0);
    n::barPhase = 0;
    canvas->L();
    EXPECT_EQ(n::veyralustPhase, 1);
}

// ---------------------------------------------------------------------------------------------
// The level's end, the upgrade and the retry

struct LevelEndCase {
    int32_t level;
    // The combo length before the level ends.
    int32_t comboLength;
    bool upgrade;
};

TEST_F(ScriptWorld, WinningLevelsOneThreeAndFiveUpgradesTheComboOnce) {
    // A win upgrades only from the length that belongs to the level: 3 on level 1, 4 on level 3, 5
    // on level 5. A longer combo means the upgrade was already taken; levels 0 and 2 give none.
    const LevelEndCase cases[] = {{1, 3, true}, {1, 4, false}, {3, 4, true},  {3, 5, false},
                                  {5, 5, true}, {5, 6, false}, {2, 3, false}, {0, 3, false}};
    for (const LevelEndCase& end : cases) {
        n::level = end.level;
        n::unlockedLevel = end.level;
        n::comboLength = end.comboLength;
        // Attack power follows the combo, 30 for each hit above three: length 4 has 110 and rises
        // to 140 with the upgrade.
        n::attackPower = 80 + 30 * (end.comboLength - 3);
        n::screen = 6;
        canvas->a(true);
        std::string what = "level " + std::to_string(end.level) + " combo " + std::to_string(end.comboLength);
        EXPECT_EQ(n::unlockedLevel, end.level + 1) << what;
        if (end.upgrade) {
            EXPECT_EQ(n::screen, 14) << what;
            EXPECT_EQ(n::comboLength, end.comboLength + 1) << what;
            EXPECT_EQ(n::attackPower, 80 + 30 * (end.comboLength - 2)) << what;
            // The next level is unlocked at once, but the level number waits until the upgrade
            // screen is left.
            EXPECT_EQ(n::level, end.level) << what;
        } else {
            EXPECT_EQ(n::screen, 1) << what << ": loading the next level";
            EXPECT_EQ(n::comboLength, end.comboLength) << what;
            EXPECT_EQ(n::level, end.level + 1) << what;
            EXPECT_EQ(n::loadTarget, 13) << what;
        }
    }
}

TEST_F(ScriptWorld, TheUpgradeScreenShowsThePlayerAndItsKeyStartsTheNextLevel) {
    n::level = 1;
    addRegion(180, {21, 1});
    tick();
    ASSERT_EQ(n::screen, 14);
    EXPECT_EQ(n::comboLength, 4);
    EXPECT_EQ(n::attackPower, 110);
    EXPECT_EQ(player().state, 47) << "the upgrade pose";
    EXPECT_EQ(player().x, 400) << "the world stopped with the level's end";
    // The player hangs at y = 152 while the floor is at 360, so an exact match shows that the tick
    // did not go on to move him.
    EXPECT_EQ(player().y, 480 / 3 - 8);
    EXPECT_EQ(n::leftSoftLabel, 52);
    // Without the key the screen stays; the second call, with the soft key set, leaves it.
    canvas->A();
    EXPECT_EQ(n::screen, 14);
    n::leftSoftPressed = true;
    canvas->A();
    EXPECT_EQ(n::screen, 1);
    EXPECT_EQ(n::level, 2);
}

TEST_F(ScriptWorld, LosingAsksToRetryAndTheRetryStartsAtTheLastRegionEntered) {
    player().a_facing(true);
    addRegion(180, {21, 0, 34, 1, 0xFF, 0});
    tick();
    ASSERT_EQ(n::screen, 12);
    EXPECT_EQ(n::question, 51);
    EXPECT_EQ(n::checkpointX, 200);
    // The player entered facing right, and the checkpoint stores the opposite flag, mirrored.
    EXPECT_FALSE(n::checkpointMirrored);

    canvas->a(n::player.get(), 700, floorY);
    canvas->e(n::player.get(), 10);
    // Position and facing now differ from the checkpoint, so the values found after the retry must
    // have been restored.
    player().a_facing(false);
    n::firePressed = true;
    canvas->s();
    ASSERT_EQ(n::screen, 6);
    tick();
    EXPECT_EQ(player().x, 200);
    EXPECT_TRUE(player().facingRight);
    EXPECT_EQ(player().health, player().maxHealth);
    EXPECT_EQ(n::flashColour, 0xFF0000) << "the script went on after ending the level";
    EXPECT_EQ(n::regionCount, 0);
    tick(5);
    // The region that ended the level is gone, so standing in its place again does not lose the
    // level a second time.
    EXPECT_EQ(n::screen, 6);
}

TEST_F(ScriptWorld, DecliningTheRetryLeavesForTheMainMenu) {
    n::level = 4;
    canvas->a(false);
    ASSERT_EQ(n::screen, 12);
    // The right soft key answers no; the fire key in the test above answered yes.
    n::rightSoftPressed = true;
    canvas->s();
    EXPECT_EQ(n::screen, 1);
    EXPECT_EQ(n::loadTarget, 5);
}

TEST_F(ScriptWorld, LosingTheArenaShowsTheResultsAndKeepsTheBestScore) {
    for (int32_t score : {12, 7}) {
        n::level = 10;
        // Set anew for each score, since the first pass raises it to 12.
        n::highScore = 10;
        n::arenaScore = score;
        canvas->a(false);
        EXPECT_EQ(n::screen, 18);
        EXPECT_EQ(n::highScore, std::max(score, 10));
        EXPECT_EQ(n::newHighScore, score > 10);
        // Texts 62, 70 and 63 are empty here: the score, the high score, the praise's line.
        EXPECT_EQ(toUtf8(n::textBox->text), score > 10 ? "12\n12\n" : "7\n10");
    }
    n::leftSoftPressed = true;
    canvas->B();
    EXPECT_EQ(n::screen, 1);
    EXPECT_EQ(n::loadTarget, 5);
}

} // namespace
} // namespace j2me
