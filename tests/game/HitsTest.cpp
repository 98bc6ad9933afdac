// Hits between the player and the enemies, finishing moves, hit effects and energy pickups, on a
// small world of our own: a flat floor, a player whose attack frame carries one attack box, an
// enemy whose attack frame carries one, and an effects bank with ten short animations.
#include "game/a.h"
#include "game/d.h"
#include "game/g.h"
#include "game/n.h"
#include "game/o.h"
#include "game/q.h"
#include "game/s.h"
#include "game/u.h"
#include "tests/game/DrawFixtures.h"
#include "tests/game/NoMidlet.h"

#include <gtest/gtest.h>

#include <vector>

namespace j2me {
namespace {

using datakit::Animation;
using datakit::AnimationBank;
using datakit::AnimationStep;
using datakit::BankFrame;

constexpr int32_t cell = 24;
constexpr int32_t floorY = 15 * cell;
constexpr int32_t attackFrame = 1;

Animation twoSteps(int loops, int frame = 0) {
    return {loops, {AnimationStep{40, 0, 0, frame, 0, 0}, AnimationStep{40, 0, 0, frame, 0, 0}}};
}

// Frame 0 has no boxes; frame 1 an attack box reaching 30 pixels in front of the feet.
AnimationBank fighterBank(int animations) {
    AnimationBank bank;
    BankFrame body;
    body.parts = {{0, 0, 0, 0}};
    BankFrame attacking;
    attacking.parts = {{0, 0, 0, 0}};
    attacking.boxes = {{0, -40, 30, 20, 1}};
    bank.frames = {body, attacking};
    bank.animations.assign(animations, twoSteps(1));
    // Written by index, so a bank needs at least 12 animations. Callers ask for more because the
    // tests also go through higher states, such as 58 for the player and 28 for an enemy.
    for (int attack = 6; attack <= 11; ++attack) {
        bank.animations[attack] = twoSteps(1, attackFrame);
    }
    return bank;
}

AnimationBank effectsBank() {
    AnimationBank bank;
    bank.frames.resize(1);
    // The tests look at an effect's animation number and not its picture, so one empty frame
    // serves all ten animations.
    bank.animations.assign(10, twoSteps(1));
    return bank;
}

// The world lives mostly in static members of the game's classes, so `SetUp()` rebuilds all that
// the tests rely on, and a test may call it again to start afresh.
class HitWorld : public ::testing::Test {
protected:
    void SetUp() override {
        // Statics outlast a test; without these two calls, pickups, effects and the combo of one
        // test would leak into the next.
        s::clinit();
        n::clinit();
        canvas = make<n>(make<gametest::NoMidlet>());
        folder.writePack(7,
                         {{datakit::EntryType::Data, datakit::encodeAnimationBank(effectsBank()).value()}});
        n::effectsSet = make<d>(newArray<Ref<j>>(0), 7168);
        // The map is 60 by 20 cells, 1440 by 480 pixels. Row 15 is solid, so feet at `floorY`, 15
        // x 24 = 360, stand on its top edge.
        q::reset(60, 20, cell, cell);
        for (int32_t column = 0; column < 60; ++column) {
            q::setCell(column, 15, 1);
        }
        n::tileWidth = n::tileHeight = cell;
        n::screen = 6;
        // Each tick lasts 20 ms, and the tests count on it: four ticks bring a pickup's counter to
        // 80.
        n::dt = n::dtWorld = 20;
        // This is the damage of a plain hit: 500 health becomes 420, and 200 becomes 120.
        n::attackPower = 80;
        n::comboLength = 3;
        n::level = 3;
        Ref<a> p = make<a>();
        p->bank = test::bankOf(fighterBank(104));
        n::player = p;
        n::startX = 200;
        n::startY = floorY;
        n::startMirrored = false;
        // Comes last, once the player and the start position are set. The tests then find the
        // player at x 200, facing right, with 1300 health.
        canvas->I();
    }

    a& player() { return *n::player.get(); }

    Ref<a> enemyAt(int32_t kind, int32_t x, bool facingRight) {
        Ref<a> enemy = make<a>();
        enemy->kind = static_cast<int8_t>(kind);
        // The cast makes the compiler look up `a()` in the base class `o`, whose overload taking a
        // bank is wanted here.
        static_cast<o&>(*enemy).a(test::bankOf(fighterBank(50)));
        // Needs `kind` set beforehand. The tests see 200 health for kind 0 and 500 for kind 8.
        enemy->initialiseEnemy(n::level);
        enemy->behaviour = make<u>();
        enemy->active = true;
        enemy->a_v(0);
        enemy->grounded = true;
        enemy->a_facing(facingRight);
        canvas->a(enemy, x, floorY);
        return enemy;
    }

    // The player swings: its attack frame's box is collected as the game does each tick.
    void swing(int32_t attack = 6) {
        canvas->b(n::player.get(), attack);
        // Without this call the attack has no box to hit with. One swing can serve two calls of
        // `playerHitsEnemy()`, as no tick runs between them.
        player().a_v();
    }

    // The enemy swings at the player.
    static void enemySwings(a& enemy) {
        // The two overloads do different work: `a_v(6)` starts the attack animation, then `a_v()`
        // collects the boxes of the frame it shows. The order matters.
        enemy.a_v(6);
        enemy.a_v();
    }

    // Needs at least one effect, since a count of 0 would give index -1.
    static a& lastEffect() { return *n::hitEffects.get()[n::hitEffectCount - 1]; }

    // One tick of the player's control with the keys pressed in it.
    void tick(std::vector<bool*> pressed = {}) {
        // The keys are cleared before and after the step, so a press lasts exactly one tick and a
        // key left set by a test does not count.
        n::upPressed = n::downPressed = n::leftPressed = n::rightPressed = n::firePressed = false;
        for (bool* key : pressed) {
            *key = true;
        }
        canvas->F();
        n::upPressed = n::downPressed = n::leftPressed = n::rightPressed = n::firePressed = false;
    }

    // The finishing move on a weakened kind-0 enemy standing right of the player and facing it.
    Ref<a> startFinishingMove() {
        Ref<a> enemy = enemyAt(0, 240, false);
        // The health of 150 makes the enemy weak enough for the move. Nothing here checks that the
        // move began; a test can tell from `worldFrozen`.
        canvas->e(enemy, 150);
        n::downPressed = true;
        canvas->tryFinishingMove(enemy);
        n::downPressed = false;
        return enemy;
    }

    bool tickUntilState(int32_t target, int32_t limit = 100) {
        // The limit turns a state that does not come into a failed test instead of an endless
        // loop; 100 ticks are two seconds of game time.
        for (int32_t k = 0; k < limit && player().state != target; ++k) {
            tick();
        }
        return player().state == target;
    }

    test::DataFolder folder;
    Ref<n> canvas;
};

// ---------------------------------------------------------------------------------------------
// Energy pickups

TEST_F(HitWorld, AReleaseSplitsItsAmountIntoPickupsOfSixWithOneDrawAPickup) {
    struct Case {
        int32_t amount;
        int32_t count;
        int32_t lastValue;
        int32_t draws;
    };
    // 80 = 13 x 6 + 2; an amount that runs out exactly still gives one pickup of nothing.
    const Case cases[] = {{80, 14, 2, 14}, {35, 6, 5, 6}, {12, 3, 0, 3}};
    for (const Case& c : cases) {
        n::pickupCount = 0;
        Random expected;
        // A second generator starts from the same seed and draws once per pickup. Equal seeds
        // afterwards show that the release drew exactly as often, which keeps later random results
        // in step.
        expected.seed = n::random.get()->seed;
        canvas->d(300, 200, c.amount);
        for (int32_t k = 0; k < c.draws; ++k) {
            expected.nextInt();
        }
        ASSERT_EQ(n::pickupCount, c.count) << c.amount;
        EXPECT_EQ(n::random.get()->seed, expected.seed) << c.amount;
        int32_t total = 0;
        for (int32_t k = 0; k < c.count; ++k) {
            // An amount of 35 gives five pickups of 6, 30 in all, and a sixth holding the
            // remaining 5.
            EXPECT_EQ(n::pickupValue[k], k + 1 < c.count ? 6 : c.lastValue) << c.amount << " " << k;
            total += n::pickupValue[k];
            // Each pickup owns four positions in the array, the newest first, hence the step of 4.
            EXPECT_LE(std::abs(n::pickupX[k * 4] - 300), 15);
            EXPECT_EQ(n::pickupState[k], -1);
        }
        EXPECT_EQ(total, c.amount);
    }
}

TEST_F(HitWorld, NineteenPickupsAtMostTheRestGoesToTheNextToLast) {
    canvas->d(300, 200, 200);
    ASSERT_EQ(n::pickupCount, 19);
    // 19 pickups of 6 hold 114 of the 200. The other 86 go on top of the 6 at index 17, making 92.
    EXPECT_EQ(n::pickupValue[17], 6 + 200 - 19 * 6);
    EXPECT_EQ(n::pickupValue[18], 6);
    // Full, with an amount that ends exactly: no twentieth pickup.
    canvas->d(300, 200, 0);
    EXPECT_EQ(n::pickupCount, 19);
}

TEST_F(HitWorld, APickupTouchedFor76MsFillsTheMeterAndLeavesAnEffect) {
    canvas->d(200, floorY - 20, 6);
    ASSERT_EQ(n::pickupCount, 2);
    for (int32_t k = 0; k < 2; ++k) {
        // Both pickups are put on the player without speed, so they touch it from the first tick.
        n::pickupX[k * 4] = 200;
        n::pickupY[k * 4] = floorY - 20;
        n::pickupVX[k] = n::pickupVY[k] = 0;
    }
    n::pickupValue[0] = 40;
    n::pickupValue[1] = 10;
    n::veyralustMeter = 100;
    for (int32_t tick = 0; tick < 4; ++tick) {
        canvas->E();
    }
    EXPECT_EQ(n::pickupCount, 2);
    // The counter is already past 76 here, yet the pickups go only in the next tick, so it is
    // compared before the tick's 20 ms are added.
    EXPECT_EQ(n::pickupCounter[0], 80);
    canvas->E();
    EXPECT_EQ(n::pickupCount, 0);
    // The meter held 100 and gains the 40 and 10 of the two pickups.
    EXPECT_EQ(n::veyralustMeter, 150);
    ASSERT_EQ(n::hitEffectCount, 2);
    EXPECT_EQ(lastEffect().animation, 4);
    EXPECT_EQ(lastEffect().x, 200);
}

TEST_F(HitWorld, PickupsHomeInOnThePlayer) {
    canvas->d(400, floorY - 25, 6);
    // An amount of 6 also leaves a second, empty pickup; cutting the count to 1 drops it.
    n::pickupCount = 1;
    n::pickupX[0] = 400;
    n::pickupY[0] = floorY - 25;
    n::pickupVX[0] = n::pickupVY[0] = 0;
    canvas->E();
    EXPECT_EQ(n::pickupVX[0], -240);
    EXPECT_EQ(n::pickupX[1], 400) << "the history keeps the position before the move";
    EXPECT_EQ(n::pickupX[0], 400 - 1);
}

// ---------------------------------------------------------------------------------------------
// The player's hit

TEST_F(HitWorld, AKindEightEnemyBlocksFromTheFrontAndIsHitFromBehind) {
    Ref<a> enemy = enemyAt(8, 230, false);
    n::comboCounter = 2;
    swing();
    // A blocked hit returns true as well, so the result means that the attack touched the enemy,
    // not that it did damage.
    ASSERT_TRUE(canvas->playerHitsEnemy(enemy));
    EXPECT_EQ(enemy->health, 500);
    EXPECT_EQ(enemy->behaviour->a_i, 27) << "the block";
    EXPECT_EQ(n::comboCounter, 0);
    ASSERT_EQ(n::hitEffectCount, 1);
    EXPECT_EQ(lastEffect().animation, 2);
    EXPECT_EQ(lastEffect().transform, 0) << "mirrored only when the player faces left";

    enemy->a_facing(true);
    ASSERT_TRUE(canvas->playerHitsEnemy(enemy));
    EXPECT_EQ(enemy->health, 420);
    EXPECT_EQ(n::comboCounter, 1);
    EXPECT_EQ(n::comboTime, 1000);
    EXPECT_EQ(enemy->freezeTime, 100);
    EXPECT_EQ(enemy->invulnerableTime, 100);
    EXPECT_TRUE(player().hitConfirm);
    EXPECT_EQ(player().freezeTime, 100);
    // The block left the effect at index 0. The landed hit adds two, its own at index 1 and the
    // spark of the attack at index 2.
    ASSERT_EQ(n::hitEffectCount, 3);
    EXPECT_EQ(n::hitEffects[1]->animation, 0);
    EXPECT_EQ(n::hitEffects[1]->transform, 2) << "mirrored when the enemy faces right";
    EXPECT_EQ(lastEffect().animation, 7) << "attack 6 sparks with animation 7";
}

TEST_F(HitWorld, AHitMissesAnEnemyOutOfReachAndNeverTouchesKindsFiveSevenNine) {
    swing();
    // The player at 200 reaches to about 230, so this enemy is too far away. The next one stands
    // where others are hit, and only its kind spares it.
    EXPECT_FALSE(canvas->playerHitsEnemy(enemyAt(0, 320, false)));
    EXPECT_FALSE(canvas->playerHitsEnemy(enemyAt(5, 230, true)));
    EXPECT_EQ(n::hitEffectCount, 0);
}

TEST_F(HitWorld, AnEnemyHitInTheAirIsLaunched) {
    Ref<a> enemy = enemyAt(0, 230, true);
    enemy->grounded = false;
    swing(7);
    ASSERT_TRUE(canvas->playerHitsEnemy(enemy));
    EXPECT_EQ(enemy->health, 120);
    EXPECT_EQ(enemy->state, 14);
    EXPECT_EQ(lastEffect().animation, 8) << "attack 7 sparks with animation 8";
}

TEST_F(HitWorld, AKnockedOutEnemyDiesOfTheNextHitWithAReleaseOfPickups) {
    n::veyralustPhase = 5;
    Ref<a> enemy = enemyAt(0, 230, true);
    swing();
    ASSERT_TRUE(canvas->playerHitsEnemy(enemy));
    // Twice 80 is 160, which leaves 40 of the 200 health.
    EXPECT_EQ(enemy->health, 40) << "damage doubles in the veyralust mode";
    EXPECT_EQ(enemy->behaviour->a_i, 11) << "knocked out";
    EXPECT_EQ(n::pickupCount, 0);
    // Knocked out: the next hit kills whatever the health.
    canvas->e(enemy, 1000);
    ASSERT_TRUE(canvas->playerHitsEnemy(enemy));
    // Combo 2: 2 x 15 + 35 = 65 units, ten pickups of 6 and one of 5.
    EXPECT_EQ(n::pickupCount, 11);
    ASSERT_GE(n::hitEffectCount, 2);
    EXPECT_EQ(n::hitEffects[n::hitEffectCount - 2]->animation, 6) << "kind 0 bursts with animation 6";
}

// ---------------------------------------------------------------------------------------------
// The enemy's hit

TEST_F(HitWorld, ABlockedHitCostsNothingAndTurnsThePlayerToTheAttacker) {
    // At 175 and facing right, the enemy reaches about 205, which covers the player at 200 from
    // behind.
    Ref<a> enemy = enemyAt(0, 175, true);
    enemySwings(*enemy);
    // The player is put into its block, state 26; state 27, checked below, is the reaction to a
    // blocked hit.
    canvas->b(n::player.get(), 26);
    canvas->enemyHitsPlayer(enemy);
    EXPECT_EQ(player().state, 27);
    EXPECT_EQ(player().health, 1300);
    EXPECT_FALSE(player().facingRight) << "the attacker came from behind";
    EXPECT_EQ(lastEffect().animation, 2);
    // While the block's reaction plays, nothing more happens.
    canvas->enemyHitsPlayer(enemy);
    EXPECT_EQ(n::hitEffectCount, 1);
}

TEST_F(HitWorld, ALandedHitHurtsThePlayerAlsoWhenItKnocksItDown) {
    struct Case {
        bool grounded;
        int32_t enemyX;
        bool enemyFacesRight;
        int32_t state;
    };
    // The player faces right; an enemy behind it faces the same way.
    const Case cases[] = {{true, 225, false, 23}, {true, 175, true, 24}, {false, 225, false, 18}};
    for (const Case& c : cases) {
        // Each case needs a fresh player, as the case before left it hurt, invulnerable and in
        // another state.
        SetUp();
        Ref<a> enemy = enemyAt(0, c.enemyX, c.enemyFacesRight);
        enemySwings(*enemy);
        player().grounded = c.grounded;
        canvas->enemyHitsPlayer(enemy);
        EXPECT_EQ(player().state, c.state) << c.grounded << c.enemyFacesRight;
        EXPECT_EQ(player().health, 1300 - 50) << c.grounded << c.enemyFacesRight;
        EXPECT_EQ(player().invulnerableTime, 250);
        EXPECT_EQ(enemy->freezeTime, 100);
        EXPECT_TRUE(enemy->hitConfirm);
    }
}

// ---------------------------------------------------------------------------------------------
// Finishing moves

TEST_F(HitWorld, DownNextToAWeakenedEnemyStartsAFinishingMove) {
    Ref<a> enemy = startFinishingMove();
    ASSERT_TRUE(n::worldFrozen);
    EXPECT_EQ(n::partner.get().get(), enemy.get());
    EXPECT_EQ(player().state, 56);
    EXPECT_EQ(enemy->state, 26);
    // Both are moved to the middle between 200 and 240.
    EXPECT_EQ(player().x, 220);
    EXPECT_EQ(enemy->x, 220);
    ASSERT_EQ(n::prompts.get()->length, 2);
    EXPECT_NE(n::prompts[0], n::prompts[1]);
    EXPECT_EQ(n::flashBlinks, 1);
}

// Each half lacks one condition: first Down is pressed but the enemy looks away, then it faces the
// player but Down is not pressed.
TEST_F(HitWorld, NoFinishingMoveWithoutDownOrAgainstAnEnemyLookingAway) {
    Ref<a> enemy = enemyAt(0, 240, true);
    canvas->e(enemy, 150);
    n::downPressed = true;
    canvas->tryFinishingMove(enemy);
    EXPECT_FALSE(n::worldFrozen);
    enemy->a_facing(false);
    n::downPressed = false;
    canvas->tryFinishingMove(enemy);
    EXPECT_FALSE(n::worldFrozen);
}

TEST_F(HitWorld, TheRightKeyWinsOverAnotherInTheSameTickAndAWrongOneFails) {
    Ref<a> enemy = startFinishingMove();
    // A prompt's value is an index into this array, so its order must match the game's numbering.
    // `(first + 1) % 5` then picks a different key, wrapping from fire to up.
    bool* keys[] = {&n::upPressed, &n::downPressed, &n::leftPressed, &n::rightPressed, &n::firePressed};
    int32_t first = n::prompts[0];
    tick({keys[first], keys[(first + 1) % 5]});
    EXPECT_EQ(n::promptIndex, 1);
    EXPECT_FALSE(n::finishFailed);
    int32_t second = n::prompts[1];
    tick({keys[(second + 1) % 5]});
    EXPECT_TRUE(n::finishFailed);
    tick({keys[second]});
    EXPECT_EQ(n::promptIndex, 1) << "a failed move reads no more prompts";
}

TEST_F(HitWorld, AllPromptsMetFinishTheEnemyAndFillTheMeter) {
    Ref<a> enemy = startFinishingMove();
    bool* keys[] = {&n::upPressed, &n::downPressed, &n::leftPressed, &n::rightPressed, &n::firePressed};
    int32_t first = n::prompts[0];
    int32_t second = n::prompts[1];
    tick({keys[first]});
    tick({keys[second]});
    ASSERT_TRUE(n::finishSucceeded);
    EXPECT_EQ(enemy->phases, 0);
    ASSERT_TRUE(tickUntilState(58));
    // Success leads to states 58 and 27 for the player and the enemy, failure to 57 and 28.
    EXPECT_EQ(enemy->state, 27);
    ASSERT_TRUE(tickUntilState(0));
    EXPECT_EQ(n::veyralustMeter, 150);
    EXPECT_EQ(enemy->health, 0);
    EXPECT_FALSE(n::worldFrozen);
    EXPECT_FALSE(n::partner.get());
    EXPECT_EQ(player().x, 200) << "both return to where they stood";
    EXPECT_EQ(enemy->x, 240);
}

TEST_F(HitWorld, AFinishingPoseEndingBeforeThePromptsCostsThreeHundred) {
    Ref<a> enemy = startFinishingMove();
    ASSERT_TRUE(tickUntilState(57));
    EXPECT_TRUE(n::finishFailed);
    EXPECT_EQ(enemy->state, 28);
    // The 300 is not taken when the failed follow-up starts, only by the time the player is back
    // in state 0.
    EXPECT_EQ(player().health, 1300);
    ASSERT_TRUE(tickUntilState(0));
    EXPECT_EQ(player().health, 1000);
    EXPECT_FALSE(n::worldFrozen);
}

TEST_F(HitWorld, ARepeatingPartnerAnimationDoesNotHoldTheGame) {
    Ref<a> enemy = startFinishingMove();
    // The partner's pose repeats for ever (a fault of the data).
    AnimationBank bank = fighterBank(50);
    bank.animations[26] = twoSteps(-1);
    static_cast<o&>(*enemy).a(test::bankOf(bank));
    // The move began with the old bank, so the pose is started again to play from the new one.
    enemy->a_v(26);
    // The player's own pose still ends, and that must be enough to move both on.
    ASSERT_TRUE(tickUntilState(57));
    EXPECT_EQ(enemy->state, 28) << "the follow-up starts all the same";
}

} // namespace
} // namespace j2me
