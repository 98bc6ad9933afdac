// The player's control and movement on a small world of our own: a floor with a pit, walls, a
// springboard cell, a platform with a ledge, a ledge under a low roof, a ceiling bar and a block.
// The player's bank has one short animation per state, with the motion the control expects (runs
// forward, jumps up, falls down). Each transition is read back from the player's digest lines.
#include "game/GameDigest.h"
#include "game/a.h"
#include "game/d.h"
#include "game/g.h"
#include "game/j.h"
#include "game/n.h"
#include "game/o.h"
#include "game/q.h"
#include "game/s.h"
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

// The tests work in pixels derived from these: the floor's surface is at y 15 * 24 = 360 and the
// platform tops at 11 * 24 = 264. y grows downwards, so a rise is a negative motion.
constexpr int32_t cell = 24;
constexpr int32_t floorRow = 15;
constexpr int32_t floorY = floorRow * cell;
constexpr int32_t ledgeTop = 11 * cell;
constexpr int32_t shakeImage = 341, slashImage = 342;

// The defaults give a step that stays in place on the plain body frame. The frame comes last in
// the parameters but before the motion in the step, so the order here differs from the braces on
// purpose.
AnimationStep stepOf(int duration, int dx = 0, int dy = 0, int frame = 0) {
    return {duration, 0, 0, frame, dx, dy};
}

// The steps below give each step's own motion; a bank keeps every step's offset from the
// animation's start, so the motions are summed up.
Animation moving(int loops, std::vector<AnimationStep> steps) {
    // The vector is the function's own copy and is rewritten in place. Four steps of (0, -12)
    // leave as offsets -12, -24, -36 and -48.
    int x = 0, y = 0;
    for (AnimationStep& step : steps) {
        x += step.dx;
        y += step.dy;
        step.dx = x;
        step.dy = y;
    }
    return {loops, std::move(steps)};
}

Animation once(std::vector<AnimationStep> steps) {
    return moving(1, std::move(steps));
}

// A loop count of -1 repeats without end. Such an animation never finishes, so a state that uses
// it must be left for some other reason, such as a key, a landing or elapsed time.
Animation repeating(std::vector<AnimationStep> steps) {
    return moving(-1, std::move(steps));
}

// Frame 0 a plain body, frame 1 shows the shake marker first, frame 2 the slash marker first with
// an attack box in front.
AnimationBank playerBank() {
    AnimationBank bank;
    BankFrame body;
    body.parts = {{0, 0, 0, 0}};
    // The body box is 30 wide, centred on the player's x, and reaches 50 up from the feet. This is
    // where the 15s in the tests come from: at x 200 the left edge is 185, and against a wall the
    // player stands 15 from it.
    body.boxes = {{-15, -50, 30, 50, 0}};
    BankFrame shaking;
    shaking.parts = {{shakeImage, 0, 0, 0}, {0, 0, 0, 0}};
    BankFrame slashing;
    slashing.parts = {{slashImage, 20, -30, 0}, {0, 0, 0, 0}};
    // The last number sets this box apart from the body box, which has 0 there. It spans 10 to 40
    // ahead of the player and 40 to 20 above the feet, and this frame has no body box.
    slashing.boxes = {{10, -40, 30, 20, 1}};
    bank.frames = {body, shaking, slashing};

    // Fills every state from 0 to 103, so that no state the tests reach lacks an animation; the
    // lines below replace the ones that need more. The default ends after 80 ms, four ticks, which
    // lets passing states such as landings move on quickly.
    bank.animations.assign(104, once({stepOf(40), stepOf(40)}));
    // These states are held. Since their animation does not run out, a test that sees one of them
    // end has seen the control decide it.
    for (int state : {0, 1, 93, 26, 28, 35, 38, 41, 43, 47}) {
        bank.animations[state] = repeating({stepOf(100)});
    }
    bank.animations[2] = once({stepOf(40, 3), stepOf(40, 3)});
    for (int state : {4, 5, 100}) {
        bank.animations[state] = repeating({stepOf(40, 6)});
    }
    // The six attacks show the slash marker and its attack box in the first 40 ms only, then the
    // plain body. Each lasts 80 ms, which is why the tests allow ten ticks for the next one.
    for (int state = 6; state <= 11; ++state) {
        bank.animations[state] = once({stepOf(40, 0, 0, 2), stepOf(40)});
    }
    bank.animations[12] = once({stepOf(40, 0, 8, 2), stepOf(40, 0, 8)});
    // The jump rises 48 in all and the second jump, state 14, another 30. Both are far below the
    // height of the long fall test, so their landings stay ordinary ones.
    bank.animations[13] =
        once({stepOf(40, 0, -12), stepOf(40, 0, -12), stepOf(40, 0, -12), stepOf(40, 0, -12)});
    bank.animations[14] = once({stepOf(40, 0, -10), stepOf(40, 0, -10), stepOf(40, 0, -10)});
    // The springboard's arc carries the player 24 forward and ends 14 below where it began (-28
    // up, +42 down), so it meets the floor before the animation is over.
    bank.animations[15] = once({stepOf(40, 4, -14), stepOf(40, 4, -14), stepOf(40, 4, 0), stepOf(40, 4, 14),
                                stepOf(40, 4, 14), stepOf(40, 4, 14)});
    // Falls repeat because their length depends on the world: they go on at 12 every 40 ms until
    // something stops them.
    for (int state : {16, 17, 101}) {
        bank.animations[state] = repeating({stepOf(40, 0, 12)});
    }
    bank.animations[18] = once({stepOf(40, -4, -6), stepOf(40, -4, -2)});
    bank.animations[20] = once({stepOf(40, 0, 0, 1), stepOf(40)});
    // Push and pull move exactly one cell, 4 * 6 = 24, in 160 ms. The block test expects player
    // and block to end on whole-cell distances, so a change here must keep the sum.
    bank.animations[29] = once({stepOf(40, 6), stepOf(40, 6), stepOf(40, 6), stepOf(40, 6)});
    bank.animations[30] = once({stepOf(40, -6), stepOf(40, -6), stepOf(40, -6), stepOf(40, -6)});
    // The climb rises 20 + 26 + 12 = 58, the same distance that a hanging player's feet are below
    // the ledge's top, so it ends level with the platform. State 37, the attack from the ledge,
    // shares the motion.
    bank.animations[36] = once({stepOf(40, 0, -20), stepOf(40, 6, -26), stepOf(40, 6, -12)});
    bank.animations[37] = bank.animations[36];
    bank.animations[39] = repeating({stepOf(40, 5)});
    bank.animations[42] = once({stepOf(40, 0, 6), stepOf(40, 0, 10)});
    return bank;
}

// The banner: animations 8 to 12 matter.
AnimationBank bannerBank() {
    AnimationBank bank;
    bank.frames.resize(1);
    // Thirteen entries make index 12 valid; the endless animation keeps whichever one the mode
    // picks in place until the next change.
    bank.animations.assign(13, repeating({stepOf(100)}));
    return bank;
}

enum Key { Up, Down, Left, Right, Fire, LeftSoft };

// Each test starts with the player standing on the floor at x 200, facing right. Tests set keys,
// advance with tick() and read the result back; tick() also records the state after every tick,
// and takeVisited() turns that record into the path of states.
class PlayerWorld : public ::testing::Test {
protected:
    void SetUp() override {
        // gtest makes a new fixture for each test, but the last test calls SetUp() again on the
        // same object, so keys and visited states have to be emptied by hand.
        pressedNow.clear();
        held.clear();
        visited.clear();
        // The game's state is largely static and would outlive a test, so the static initialisers
        // run first and the values set below come after them.
        s::clinit();
        n::clinit();
        canvas = make<n>(make<gametest::NoMidlet>());
        // An empty text table, so that losing the level can ask its question.
        canvas->a_Ac = newArray<char16_t>(300);
        canvas->c_Ab = newArray<int8_t>(1);
        buildWorld();
        n::veyralustBanner = make<o>();
        n::veyralustBanner.get()->bank = test::bankOf(bannerBank());
        Ref<a> p = make<a>();
        p->bank = test::bankOf(playerBank());
        n::player = p;
        n::screen = 6;
        // One tick is 20 ms of play, so a 40 ms animation step lasts two ticks. The tick counts in
        // the tests rest on this value.
        n::dt = 20;
        n::dtWorld = 20;
        // With a combo of 3 the chain runs through states 6, 7 and 8 and then starts again at 6.
        n::comboLength = 3;
        n::attackPower = 80;
        // Comes last because it needs the canvas, the world and the player with its bank to be in
        // place.
        placePlayerAt(200, false);
    }

    // Adds flags to those the cell already has, unlike q::setCell, which replaces them. The ledge
    // at column 20, row 11 is thus both solid and marked: 1 | 4 = 5.
    static void solid(int32_t column, int32_t row, int32_t flags = 1) {
        q::setCell(column, row, q::flagsAt(column, row) | flags);
    }

    void buildWorld() {
        q::reset(80, 20, cell, cell);
        for (int32_t column = 0; column < 80; ++column) {
            // Columns 70 to 73 have no floor. The pit therefore runs from x 1680 up to 1776, with
            // nothing beneath it.
            if (column < 70 || column > 73) {
                solid(column, floorRow);
            }
        }
        // The side walls are two cells thick, so the left one ends at x 48 and the player can get
        // no nearer than 63.
        for (int32_t row = 0; row < 20; ++row) {
            solid(0, row);
            solid(1, row);
            solid(78, row);
            solid(79, row);
        }
        q::setCell(6, floorRow - 1, 32); // a springboard to stand on
        // Two solid platforms, four cells high, stand on the floor. Their left faces are at x 480
        // and x 1320, and the ledge tests place the player just to the left of these.
        for (int32_t row = 11; row < floorRow; ++row) {
            for (int32_t column = 20; column <= 24; ++column) {
                solid(column, row);
            }
            for (int32_t column = 55; column <= 58; ++column) {
                solid(column, row);
            }
        }
        solid(20, 11, 4);      // the ledge of the platform
        q::setCell(19, 11, 4); // marked in the open cell beside it too
        solid(55, 11, 4);      // a ledge with no room above it
        solid(55, 10);
        for (int32_t column = 30; column <= 34; ++column) {
            q::setCell(column, 11, 2); // the ceiling bar
        }
        // A block standing on the floor at column 40: cells 40 and 41, rows 13 and 14.
        block = make<a>();
        // The block's x is the middle of its two cells and its y is its bottom. At 41 * 24 = 984
        // it covers 960 to 1008.
        block->x = 41 * cell;
        block->y = floorY;
        // The block exists twice, as an object and as solid cells. Both must agree at the start,
        // and the push test checks that they still do after each move.
        for (int32_t row = 13; row <= 14; ++row) {
            solid(40, row);
            solid(41, row);
        }
        n::blocks = newArray<Ref<a>>(1);
        n::blocks.get()[0] = block;
        n::blockCount = 1;
    }

    // Writes the level's start and then puts the player there. As the start itself changes, a
    // retry after a lost level also returns to this place.
    void placePlayerAt(int32_t x, bool mirrored, int32_t y = floorY) {
        n::startX = x;
        n::startY = y;
        n::startMirrored = mirrored;
        canvas->I();
    }

    // One tick of play for the player: keys pressed since the last tick and keys held.
    void tick(int32_t count = 1) {
        for (int32_t k = 0; k < count; ++k) {
            n::upPressed = pressedNow[Up];
            n::downPressed = pressedNow[Down];
            n::leftPressed = pressedNow[Left];
            n::rightPressed = pressedNow[Right];
            n::firePressed = pressedNow[Fire];
            n::leftSoftPressed = pressedNow[LeftSoft];
            n::upHeld = held[Up];
            n::downHeld = held[Down];
            n::leftHeld = held[Left];
            n::rightHeld = held[Right];
            n::fireHeld = held[Fire];
            // A press lasts for one tick, while held keys stay until release(). Without this, one
            // tap would count as a new press in every tick. Keys never touched read as false,
            // since the map creates them so.
            pressedNow.clear();
            // The play tick runs the player only while the play screen is up.
            if (n::screen == 6) {
                canvas->G();
                canvas->F();
            }
            // Recorded even when the play screen has gone, so after a lost level the last state is
            // simply repeated and merges into one stay.
            visited.push_back(state());
        }
    }

    void press(Key key) {
        pressedNow[key] = true;
        held[key] = true;
    }
    // Leaves a press that no tick has consumed yet, so the next tick would still see it as pressed
    // but not held.
    void release(Key key) { held[key] = false; }
    // A tap already spends one tick, with the key both pressed and held. Checks right after it see
    // the result of that tick.
    void tap(Key key) {
        press(key);
        tick();
        release(key);
    }

    // Ticks until the player's state is `target`; false when it did not come in `limit` ticks.
    bool tickUntil(int32_t target, int32_t limit = 400) {
        // The state is tested before each tick, so a player already in the target state uses no
        // time. The test after the loop covers the state reached by the last tick.
        for (int32_t k = 0; k < limit; ++k) {
            if (state() == target) {
                return true;
            }
            tick();
        }
        return state() == target;
    }

    // A field of the player as the game's digest lists it.
    static std::string playerLine(const std::string& field) {
        std::vector<std::string> lines;
        takeGameDigest(&lines);
        // The closing equals sign makes the name match in full: asking for "x" can't return a
        // longer field that begins with x. An unknown field gives an empty string.
        std::string prefix = "n.player." + field + "=";
        for (const std::string& line : lines) {
            if (line.rfind(prefix, 0) == 0) {
                return line.substr(prefix.size());
            }
        }
        return "";
    }
    static std::string staticLine(const std::string& field) {
        std::vector<std::string> lines;
        takeGameDigest(&lines);
        std::string prefix = "n." + field + "=";
        for (const std::string& line : lines) {
            if (line.rfind(prefix, 0) == 0) {
                return line.substr(prefix.size());
            }
        }
        return "";
    }
    static int32_t playerValue(const std::string& field) {
        // A field missing from the digest gives an empty string, on which std::stoull throws, so a
        // misspelt name fails the test instead of reading as 0.
        return static_cast<int32_t>(std::stoull(playerLine(field)));
    }
    static int32_t state() { return playerValue("state"); }
    // The number is read as unsigned, and narrowing it to 16 bits restores the sign: 65526 becomes
    // -10.
    static int32_t x() { return static_cast<int16_t>(playerValue("x")); }
    static int32_t y() { return static_cast<int16_t>(playerValue("y")); }
    static a& player() { return *n::player.get(); }

    // The states visited since the last call, each once per stay.
    std::vector<int32_t> takeVisited() {
        // Runs of the same state shrink to one entry, so 0, 0, 13, 13, 0 gives 0, 13, 0. A state
        // entered and left within a single tick is not seen. Clearing the record lets a test check
        // its path in sections.
        std::vector<int32_t> stays;
        for (int32_t s : visited) {
            if (stays.empty() || stays.back() != s) {
                stays.push_back(s);
            }
        }
        visited.clear();
        return stays;
    }

    Ref<n> canvas;
    Ref<a> block;
    std::map<Key, bool> pressedNow;
    std::map<Key, bool> held;
    std::vector<int32_t> visited;
};

using States = std::vector<int32_t>;

TEST_F(PlayerWorld, StandsAtTheStartAndGetsBored) {
    EXPECT_EQ(state(), 0);
    EXPECT_EQ(x(), 200);
    EXPECT_EQ(y(), floorY);
    EXPECT_EQ(playerLine("health"), "1300");
    EXPECT_EQ(playerLine("rectLeft"), "185");
    // 499 ticks are 9980 ms, and the next one completes the 10 seconds after which the player gets
    // bored.
    tick(499);
    EXPECT_EQ(state(), 0);
    tick();
    EXPECT_EQ(state(), 93);
    press(Right);
    // The key first brings the player back to standing and only then into the start of the run,
    // hence the 0 between 93 and 2.
    tick(3);
    EXPECT_EQ(takeVisited(), (States{0, 93, 0, 2}));
}

TEST_F(PlayerWorld, RunsTurnsRoundAndStopsAtWalls) {
    press(Right);
    tick(10);
    EXPECT_EQ(takeVisited(), (States{2, 4}));
    EXPECT_GT(x(), 220);
    release(Right);
    tick();
    EXPECT_EQ(state(), 0);
    press(Left);
    ASSERT_TRUE(tickUntil(4, 20));
    EXPECT_EQ(takeVisited(), (States{0, 48, 0, 2, 4}));
    EXPECT_EQ(playerLine("facingRight"), "0");
    EXPECT_EQ(playerLine("transform"), "2");
    // 100 ticks are 50 steps of 6, or 300 pixels, more than the way to the wall. The position is
    // thus where the wall stops the player and not where the keys happened to end.
    tick(100);
    // Against the left wall (two cells thick) the player stands half its width from it.
    EXPECT_EQ(x(), 2 * cell + 15);
}

TEST_F(PlayerWorld, JumpsDoubleJumpsFallsAndLands) {
    tap(Up);
    tick();
    tap(Up);
    ASSERT_TRUE(tickUntil(0));
    EXPECT_EQ(takeVisited(), (States{13, 14, 16, 19, 0}));
    EXPECT_EQ(y(), floorY);
    EXPECT_EQ(playerLine("grounded"), "1");
}

TEST_F(PlayerWorld, AirAttackLandsIntoItsOwnLandingAndShakes) {
    tap(Up);
    ASSERT_TRUE(tickUntil(16));
    // The air attack falls only 16 over its two steps, so Fire waits until the floor is at most 20
    // away and the attack can still land.
    while (y() < floorY - 20) {
        tick();
    }
    press(Fire);
    tick();
    release(Fire);
    ASSERT_TRUE(tickUntil(20, 20));
    EXPECT_EQ(playerLine("grounded"), "1");
    tick();
    EXPECT_EQ(staticLine("shakeTime"), "500");
    ASSERT_TRUE(tickUntil(0));
    EXPECT_EQ(takeVisited(), (States{13, 16, 12, 20, 0}));
}

TEST_F(PlayerWorld, SpringboardGivesTheOtherJump) {
    // The middle of the springboard's cell, which covers x 144 to 168. The same Up key leads to
    // state 15 here and to 13 elsewhere.
    placePlayerAt(6 * cell + 12, false);
    tap(Up);
    ASSERT_TRUE(tickUntil(0));
    EXPECT_EQ(takeVisited(), (States{15, 21, 0}));
}

TEST_F(PlayerWorld, AttackChainQueuesTheNextAttackOrStartsItOnAHit) {
    tap(Fire);
    EXPECT_EQ(state(), 6);
    // Fire during an attack doesn't cut it short: state 7 is only queued, and it starts when the
    // running attack is over.
    tap(Fire);
    EXPECT_EQ(staticLine("queuedState"), "7");
    EXPECT_EQ(state(), 6);
    ASSERT_TRUE(tickUntil(7, 10));
    tap(Fire);
    ASSERT_TRUE(tickUntil(8, 10));
    // With a combo of 3 the attack after 8 is 6 again.
    tap(Fire);
    EXPECT_EQ(staticLine("queuedState"), "6");
    ASSERT_TRUE(tickUntil(6, 10));
    ASSERT_TRUE(tickUntil(0, 10));
    EXPECT_EQ(takeVisited(), (States{6, 7, 8, 6, 0}));

    // A landed hit lets the next attack start at once and lifts the hit-stop.
    tap(Fire);
    // There is no enemy in this world, so the hit and its hit-stop are set by hand. With the hit
    // confirmed, the tap below reaches state 7 in its own tick instead of queueing it.
    player().hitConfirm = true;
    player().freezeTime = 100;
    n::comboCounter = 2;
    tap(Fire);
    EXPECT_EQ(state(), 7);
    EXPECT_EQ(playerLine("freezeTime"), "0");
    EXPECT_EQ(playerLine("hitConfirm"), "0");
    EXPECT_EQ(staticLine("comboCounter"), "2");
    // The counter lives through the chain's later attacks and starts over with its first one.
    n::comboCounter = 3;
    tap(Fire);
    ASSERT_TRUE(tickUntil(8, 10));
    EXPECT_EQ(staticLine("comboCounter"), "3");
    tap(Fire);
    ASSERT_TRUE(tickUntil(6, 10));
    EXPECT_EQ(staticLine("comboCounter"), "0");
}

TEST_F(PlayerWorld, LongCombosRunToTheLastAttackAndTurnWhenAsked) {
    n::comboLength = 6;
    tap(Fire);
    for (int32_t attack = 7; attack <= 11; ++attack) {
        tap(Fire);
        ASSERT_TRUE(tickUntil(attack, 10)) << attack;
    }
    tap(Fire);
    ASSERT_TRUE(tickUntil(6, 10));
    EXPECT_EQ(playerLine("facingRight"), "1");
    // The direction against the facing asks for the next attack turned round.
    tap(Left);
    EXPECT_EQ(staticLine("queuedState"), "7");
    EXPECT_EQ(staticLine("queuedTurn"), "1");
    ASSERT_TRUE(tickUntil(7, 10));
    EXPECT_EQ(playerLine("facingRight"), "0");
    // Attack 7 has only just begun here, so reaching 26 in one tick shows that blocking breaks off
    // an attack. The block then lasts as long as Down is held.
    press(Down);
    tick();
    EXPECT_EQ(state(), 26);
    tick(5);
    EXPECT_EQ(state(), 26);
    release(Down);
    tick();
    EXPECT_EQ(state(), 0);
}

TEST_F(PlayerWorld, SlashFramesSpawnTheSlashEffect) {
    AnimationBank effects;
    effects.frames.resize(1);
    // The slash uses animation 2, so the bank needs at least three.
    effects.animations.assign(3, once({stepOf(40), stepOf(40)}));
    test::DataFolder folder;
    folder.writePack(7, {{datakit::EntryType::Data, datakit::encodeAnimationBank(effects).value()}});
    n::effectsSet = make<d>(newArray<Ref<j>>(0), 7168);
    tap(Fire);
    ASSERT_EQ(n::hitEffectCount, 1);
    const a& slash = *n::hitEffects[0];
    EXPECT_EQ(slash.animation, 2);
    // The effect appears at the marker part's own offset in the frame, (20, -30), added to the
    // player's position: 200 + 20 = 220.
    EXPECT_EQ(slash.x, 220);
    EXPECT_EQ(slash.y, floorY - 30);
    EXPECT_EQ(slash.transform, 2) << "mirrored when the player faces right";
    // The attack frame's boxes are collected for the hits.
    EXPECT_EQ(playerLine("boxCount"), "1");
}

TEST_F(PlayerWorld, BlockingAndHitStatesReturnToTheBaseState) {
    press(Down);
    tick();
    canvas->b(n::player.get(), 27);
    ASSERT_TRUE(tickUntil(26, 10));
    // With Down released, the same hit on the block ends in standing; while it was held, the
    // player went back to blocking.
    release(Down);
    tick();
    canvas->b(n::player.get(), 27);
    ASSERT_TRUE(tickUntil(0, 10));
    EXPECT_EQ(takeVisited(), (States{26, 27, 26, 0, 27, 0}));
    canvas->b(n::player.get(), 23);
    ASSERT_TRUE(tickUntil(0, 10));
    canvas->b(n::player.get(), 24);
    ASSERT_TRUE(tickUntil(0, 10));
    EXPECT_EQ(takeVisited(), (States{23, 0, 24, 0}));
}

TEST_F(PlayerWorld, HitInTheAirKnocksDown) {
    tap(Up);
    tick();
    canvas->b(n::player.get(), 23);
    // State 23 was asked for, but a player off the ground gets the knock-down instead, which then
    // runs through the fall and getting up.
    EXPECT_EQ(state(), 18);
    ASSERT_TRUE(tickUntil(0));
    EXPECT_EQ(takeVisited(), (States{13, 18, 101, 102, 103, 0}));
    EXPECT_EQ(y(), floorY);
}

TEST_F(PlayerWorld, DamageRespectsInvulnerabilityAndCheats) {
    canvas->d(n::player.get(), 300);
    EXPECT_EQ(playerLine("health"), "1000");
    EXPECT_EQ(playerLine("invulnerableTime"), "250");
    canvas->d(n::player.get(), 300);
    EXPECT_EQ(playerLine("health"), "1000");
    // 13 ticks are 260 ms, just past the 250 ms of invulnerability; 12 ticks would be 240 and the
    // next hit would not count.
    tick(13);
    canvas->d(n::player.get(), 900);
    EXPECT_EQ(playerLine("health"), "100");
    EXPECT_EQ(playerLine("lowHealth"), "1");
    // Waits out the invulnerability again, so that only the cheat can be what stops the following
    // hit.
    tick(13);
    n::cheatFlags.get()[0] = true;
    canvas->d(n::player.get(), 900);
    EXPECT_EQ(playerLine("health"), "100");
    n::cheatFlags.get()[0] = false;
    n::worldFrozen = true;
    EXPECT_FALSE(n::playerCanBeHurt());
    n::worldFrozen = false;
    EXPECT_TRUE(n::playerCanBeHurt());
}

TEST_F(PlayerWorld, HealthSetterKeepsTheBossesLastPoint) {
    Ref<a> boss = make<a>();
    boss->kind = 6;
    canvas->e(boss, 100);
    // 100 - 160 is -60. For kind 6 the result is held at 1, while the other character below, given
    // the same -60, goes to 0.
    canvas->e(boss, boss->health - 160);
    EXPECT_EQ(boss->health, 1);
    EXPECT_TRUE(boss->lowHealth);
    Ref<a> grunt = make<a>();
    canvas->e(grunt, -60);
    EXPECT_EQ(grunt->health, 0);
    canvas->e(grunt, 200);
    EXPECT_FALSE(grunt->lowHealth);
}

TEST_F(PlayerWorld, DeathOnTheGroundLosesTheLevelAndRetryRestoresThePlayer) {
    press(Right);
    // Moves the player away from x 200 first; otherwise the check after the retry would hold even
    // if the position were not restored.
    tick(10);
    release(Right);
    tick();
    takeVisited();
    canvas->d(n::player.get(), 2000);
    EXPECT_EQ(state(), 45);
    tick(20);
    EXPECT_EQ(takeVisited(), (States{45, 46}));
    EXPECT_EQ(n::screen, 12);
    EXPECT_EQ(n::question, 51);
    // Answering yes resumes play: the player stands at its start with full health.
    n::screen = 6;
    tick();
    EXPECT_EQ(state(), 0);
    EXPECT_EQ(x(), 200);
    EXPECT_EQ(playerLine("health"), "1300");
}

TEST_F(PlayerWorld, DeathInTheAirLandsBeforeTheLevelIsLost) {
    tap(Up);
    tick(2);
    canvas->d(n::player.get(), 2000);
    // Death in the air becomes a fall first. State 22 follows on landing, in place of 45 and 46 on
    // the ground.
    EXPECT_EQ(state(), 17);
    tick(60);
    EXPECT_EQ(takeVisited(), (States{13, 17, 22}));
    EXPECT_EQ(n::screen, 12);
}

TEST_F(PlayerWorld, FallingIntoThePitLosesTheLevel) {
    placePlayerAt(68 * cell, false);
    press(Right);
    tick(80);
    States stays = takeVisited();
    // Guards the iterator arithmetic below. Only the last three stays are compared, as the run-up
    // before them is not what this test is about.
    ASSERT_GE(stays.size(), 4u);
    EXPECT_EQ((States{stays.end() - 3, stays.end()}), (States{4, 42, 16}));
    EXPECT_EQ(n::screen, 12);
}

TEST_F(PlayerWorld, LongFallEndsInACrouch) {
    placePlayerAt(300, false, 2 * cell);
    // Placing the player leaves it standing, so the fall is started by hand. From y 48 it drops
    // 312 to the floor, and the landing adds the crouch, states 43 and 44, which shorter falls do
    // not have.
    canvas->b(n::player.get(), 16);
    ASSERT_TRUE(tickUntil(0));
    EXPECT_EQ(takeVisited(), (States{16, 19, 43, 44, 0}));
}

TEST_F(PlayerWorld, GrabsALedgeDropsAndClimbsUp) {
    placePlayerAt(20 * cell - 15, false);
    tap(Up);
    ASSERT_TRUE(tickUntil(35, 40));
    // The ledge is within reach in the jump's first tick.
    EXPECT_EQ(takeVisited(), (States{40, 34, 35}));
    // Hanging fixes the feet 58 below the ledge's top, at y 322, with the body's edge still
    // touching the platform's face at x 480.
    EXPECT_EQ(y(), ledgeTop + 58);
    EXPECT_EQ(x(), 20 * cell - 15);
    // Letting go falls past the ledge without grabbing it again.
    tap(Down);
    ASSERT_TRUE(tickUntil(0));
    EXPECT_EQ(takeVisited(), (States{16, 19, 0}));

    tap(Up);
    ASSERT_TRUE(tickUntil(35, 40));
    tap(Up);
    ASSERT_TRUE(tickUntil(0, 40));
    EXPECT_EQ(takeVisited(), (States{40, 34, 35, 36, 19, 0}));
    EXPECT_EQ(y(), ledgeTop);
    EXPECT_EQ(x(), 20 * cell + 16);
}

TEST_F(PlayerWorld, LedgeMarkedBesideTheWallIsHeldAtTheWall) {
    // The player's right edge is at x 456, where the marked open cell begins, a whole cell short
    // of the wall. The grab has to move it from x 441 to 465.
    placePlayerAt(19 * cell - 15, false);
    tap(Up);
    ASSERT_TRUE(tickUntil(35, 40));
    EXPECT_EQ(x(), 20 * cell - 15);
    EXPECT_EQ(y(), ledgeTop + 58);
}

TEST_F(PlayerWorld, AttacksFromTheLedgeAndStrainsUnderALowRoof) {
    placePlayerAt(20 * cell - 15, false);
    tap(Up);
    ASSERT_TRUE(tickUntil(35, 40));
    tap(Fire);
    ASSERT_TRUE(tickUntil(0, 40));
    EXPECT_EQ(takeVisited(), (States{40, 34, 35, 37, 19, 0}));

    placePlayerAt(55 * cell - 15, false);
    tap(Up);
    ASSERT_TRUE(tickUntil(35, 40));
    // The solid cell over this ledge leaves no room to stand, so pressing towards the wall gives
    // the straining state 41 and not the climb. It ends when the key is released.
    press(Right);
    tick(5);
    EXPECT_EQ(state(), 41);
    release(Right);
    tick();
    EXPECT_EQ(state(), 35);
    takeVisited();
    tap(Left);
    ASSERT_TRUE(tickUntil(0));
    EXPECT_EQ(takeVisited(), (States{16, 19, 0}));
}

TEST_F(PlayerWorld, HangsFromTheCeilingMovesAlongAndLetsGo) {
    placePlayerAt(32 * cell, false);
    tap(Up);
    ASSERT_TRUE(tickUntil(38, 20));
    // The bar's underside is at 12 * 24 = 288, and the feet hang one body height, 50, below it.
    EXPECT_EQ(y(), 12 * cell + 50);
    press(Right);
    tick(3);
    EXPECT_EQ(state(), 39);
    int32_t moved = x();
    EXPECT_GT(moved, 32 * cell);
    release(Right);
    tick();
    EXPECT_EQ(state(), 38);
    // Down lets go a cell lower: the bar hangs low enough for that to reach the floor.
    tap(Down);
    // A cell below 338 would be 362, past the floor at 360, so the player is put on the floor and
    // goes straight to the landing state without a fall.
    EXPECT_EQ(y(), floorY);
    ASSERT_TRUE(tickUntil(0));
    EXPECT_EQ(takeVisited(), (States{13, 38, 39, 38, 19, 0}));

    // Up climbs over the bar into a jump; moving past its end drops the player.
    tap(Up);
    ASSERT_TRUE(tickUntil(38, 20));
    tap(Up);
    EXPECT_EQ(state(), 13);
    ASSERT_TRUE(tickUntil(0));
    tap(Up);
    ASSERT_TRUE(tickUntil(38, 20));
    press(Right);
    ASSERT_TRUE(tickUntil(16, 100));
    // The bar ends at x 840 and the bound is 854, so the player drops only once its centre is at
    // least 15 past the end, when the whole body has cleared it.
    EXPECT_GT(x(), 34 * cell + 24 + 14);
}

TEST_F(PlayerWorld, PushesAndPullsTheBlockOneCell) {
    placePlayerAt(36 * cell, false);
    press(Right);
    ASSERT_TRUE(tickUntil(28, 40));
    release(Right);
    // The player's right edge touches the block's left face at x 960.
    EXPECT_EQ(x(), 40 * cell - 15);
    EXPECT_EQ(staticLine("heldBlock"), "1");
    tap(Right);
    EXPECT_EQ(state(), 29);
    ASSERT_TRUE(tickUntil(28, 20));
    // Block and player have both moved by 24. The cells checked next show that the solid flags
    // moved along: column 40 is free and column 42 is taken.
    EXPECT_EQ(block->x, 42 * cell);
    EXPECT_EQ(x(), 41 * cell - 15);
    EXPECT_EQ(q::flagsAt(40, 13) & 1, 0);
    EXPECT_EQ(q::flagsAt(42, 14) & 1, 1);
    // Right after a push the block does not move again for a while.
    tap(Right);
    EXPECT_EQ(state(), 28);
    // 25 ticks, or 500 ms, let the pause after a push pass before the pull.
    tick(25);
    tap(Left);
    EXPECT_EQ(state(), 30);
    ASSERT_TRUE(tickUntil(28, 20));
    EXPECT_EQ(block->x, 41 * cell);
    EXPECT_EQ(x(), 40 * cell - 15);
    EXPECT_EQ(q::flagsAt(42, 13) & 1, 0);
    EXPECT_EQ(q::flagsAt(40, 13) & 1, 1);
    tap(Down);
    EXPECT_EQ(state(), 0);
    EXPECT_EQ(staticLine("heldBlock"), "0");
}

TEST_F(PlayerWorld, VeyralustModeRunsItsPhases) {
    canvas->e(600);
    // The meter stops at its maximum of 500, whatever is added beyond it.
    EXPECT_EQ(staticLine("veyralustMeter"), "500");
    EXPECT_EQ(n::veyralustBanner.get()->animation, 9);
    tap(LeftSoft);
    EXPECT_EQ(staticLine("veyralustPhase"), "1");
    tick(8);
    EXPECT_EQ(staticLine("veyralustPhase"), "2");
    tick(75 + 8);
    EXPECT_EQ(staticLine("veyralustPhase"), "4");
    EXPECT_EQ(state(), 47);
    EXPECT_EQ(n::veyralustBanner.get()->animation, 10);
    // The mode is fully on when the player stands in its own base state, 1; running is then state
    // 5 instead of 4.
    ASSERT_TRUE(tickUntil(1, 200));
    EXPECT_EQ(staticLine("veyralustPhase"), "5");
    EXPECT_EQ(staticLine("baseState"), "1");
    EXPECT_EQ(n::veyralustBanner.get()->animation, 11);
    press(Right);
    ASSERT_TRUE(tickUntil(5, 10));
    // The meter drains a point every 20 ms: at 125 the warning phase switches the run.
    ASSERT_TRUE(tickUntil(100, 400));
    EXPECT_EQ(staticLine("veyralustPhase"), "6");
    EXPECT_EQ(n::veyralustBanner.get()->animation, 12);
    release(Right);
    tick();
    EXPECT_EQ(state(), 1);
    press(Right);
    tick(2);
    // The last 125 points need about 125 ticks, so 200 are enough. The mode ends in mid-run, and
    // the run goes over to the normal state 4 without a stop.
    ASSERT_TRUE(tickUntil(4, 200));
    EXPECT_EQ(staticLine("veyralustPhase"), "0");
    EXPECT_EQ(staticLine("veyralustMeter"), "0");
    EXPECT_EQ(staticLine("baseState"), "0");
    EXPECT_EQ(n::veyralustBanner.get()->animation, 8);
}

TEST_F(PlayerWorld, ResumingPlayKeepsTheModesMusicAndAnUpgradeEndsTheMode) {
    canvas->e(500);
    canvas->f(5);
    canvas->o();
    EXPECT_EQ(n::musicTrack, 4);
    n::level = 1;
    n::comboLength = 3;
    canvas->a(true);
    // The combo grows from 3 to 4, and the mode's base and running states go back to the normal 0
    // and 4.
    EXPECT_EQ(n::comboLength, 4);
    EXPECT_EQ(n::veyralustPhase, 0);
    EXPECT_EQ(n::baseState, 0);
    EXPECT_EQ(n::runningState, 4);
}

// A mixed run: two runs of it give the same game digest after every tick.
TEST_F(PlayerWorld, SameKeysGiveTheSameDigestsEveryTick) {
    auto run = [this] {
        std::vector<uint64_t> digests;
        // Entries must stay sorted by tick, since the loop only looks at the next one; an entry
        // placed too late would hold up all that follow.
        const struct {
            int32_t at;
            Key key;
            bool down;
        } script[] = {{5, Right, true}, {40, Up, true},     {41, Up, false},   {60, Right, false},
                      {70, Fire, true}, {71, Fire, false},  {74, Fire, true},  {75, Fire, false},
                      {90, Left, true}, {130, Left, false}, {140, Down, true}, {160, Down, false}};
        std::size_t next = 0;
        for (int32_t t = 0; t < 200; ++t) {
            while (next < std::size(script) && script[next].at == t) {
                if (script[next].down) {
                    press(script[next].key);
                } else {
                    release(script[next].key);
                }
                ++next;
            }
            tick();
            digests.push_back(takeGameDigest(nullptr));
        }
        return digests;
    };
    std::vector<uint64_t> first = run();
    // Rebuilds the canvas, the world and the player, so that the second run starts from the same
    // state and nothing carries over from the first.
    TearDown();
    SetUp();
    std::vector<uint64_t> second = run();
    EXPECT_EQ(first, second);
    // Equal runs would prove little if the digest never changed, so it must also differ between
    // the first tick and the last.
    EXPECT_NE(first.front(), first.back());
}

} // namespace
} // namespace j2me
