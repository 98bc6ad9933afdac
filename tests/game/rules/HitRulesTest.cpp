// The rules of the hits both ways and of the finishing moves: every kind's defence, the reaction to
// a landed hit, the player's block and hurt states, the finishing move's trigger at its edges, its
// poses by kind, level and phases, and every follow-up with its outcome.
#include "game/o.h"
#include "game/q.h"
#include "tests/game/rules/RulesWorld.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace j2me::rules {
namespace {

// Adds to RulesWorld the pieces the hit tests share: an enemy placed with a chosen facing, a
// player whose attack box is live, a way to count random draws, and access to the spawned effects.
// Tests that run a table call SetUp again for each row, so one row's health, effects and counters
// don't reach the next.
class HitRules : public RulesWorld {
protected:
    // An enemy of `kind` facing the player (or away from it) at x, in behaviour state 1.
    Ref<a> fighter(int32_t kind, int32_t x, bool facingPlayer, Pace pace = Pace::TwoSteps) {
        // The x is compared with the player's present position, so place the player first. An
        // equal x counts as the player being on the left: an enemy on the player's very spot that
        // "faces" it looks left.
        Ref<a> enemy = addEnemy(kind, x, nullptr, pace);
        bool playerLeft = x >= player().x;
        // The argument of a_facing is true for right. At x 225 the player is to the left, so
        // facing it passes false and facing away passes true.
        enemy->a_facing(facingPlayer ? !playerLeft : playerLeft);
        return enemy;
    }

    // The player swings attack 6 (its frame carries the box) and then shows `state`.
    void swing(int32_t state = 6) {
        // The order matters: b puts the player into attack 6, a_v then takes up that frame's box,
        // and the direct write to state comes last. The box of attack 6 stays in place while the
        // rules read the other state number.
        canvas->b(n::player.get(), 6);
        player().a_v();
        player().state = state;
    }

    // Steps a separate generator, so predicting the seed doesn't consume values from the game's
    // own one. With 0 draws the seed comes back unchanged, which is how a test asserts that
    // nothing was drawn.
    static int64_t seedAfterDraws(int64_t seed, int32_t draws) {
        Random probe;
        probe.seed = seed;
        for (int32_t k = 0; k < draws; ++k) {
            probe.nextInt();
        }
        return probe.seed;
    }

    // The caller must check hitEffectCount first; a slot at or beyond the count doesn't belong to
    // the hit under test.
    static a& effect(int32_t k) { return *n::hitEffects.get()[k]; }
};

// ---------------------------------------------------------------------------------------------
// The player's hit

TEST_F(HitRules, EveryKindsDefenceAgainstAHitItFaces) {
    // A marker outside the behaviour states used in the table, where a defence enters 27 or 28.
    constexpr int32_t lands = -1;
    // The rows pin the edges of each kind's odds. Kind 4 enters 27 on draws 0 and 1, 28 on 2 and
    // 3, and is hit from 4 up. Kind 10 defends on 4 but not on 5, unless the player shows state 12
    // or 20. Kind 8 defends without a draw, and kinds 0, 1 and 2 are hit without one.
    struct Case {
        int32_t kind;
        int32_t animation;   // the enemy's state number
        int32_t playerState; // what the player shows when its hit arrives
        int32_t low3;        // the next random value AND 7; -1 when no value may be drawn
        int32_t defence;     // the behaviour state the defence enters, or lands
        // The effect can't be derived from the behaviour state: kind 6 enters 27 without one,
        // while kinds 4, 8 and 10 enter 27 with effect 2, mirrored for kind 4 alone.
        int32_t effect;      // transform of the defence's effect 2, -1 for none
    };
    // The player stands left of the enemy facing right.
    const Case cases[] = {
        {4, 0, 6, 0, 27, 2},       {4, 0, 6, 1, 27, 2},      {4, 0, 6, 2, 28, -1},
        {4, 0, 6, 3, 28, -1},      {4, 0, 6, 4, lands, -1},  {4, 0, 6, 7, lands, -1},
        {4, 6, 6, -1, lands, -1},  {3, 0, 6, 1, 28, -1},     {3, 0, 6, 2, lands, -1},
        {3, 0, 6, 7, lands, -1},   {6, 0, 6, 0, 28, -1},     {6, 0, 6, 1, lands, -1},
        {6, 26, 6, 1, 28, -1},     {6, 0, 12, 1, 27, -1},    {6, 0, 20, 3, 27, -1},
        {6, 1, 12, -1, lands, -1}, {8, 0, 6, -1, 27, 0},     {8, 0, 12, -1, 27, 0},
        {10, 0, 6, 4, 27, 0},      {10, 0, 6, 5, lands, -1}, {10, 0, 6, 7, lands, -1},
        {10, 0, 12, 7, 27, 0},     {10, 0, 20, 5, 27, 0},    {10, 0, 6, 0, 27, 0},
        {0, 0, 6, -1, lands, -1},  {1, 0, 6, -1, lands, -1}, {2, 0, 6, -1, lands, -1},
    };
    for (const Case& c : cases) {
        SetUp();
        Ref<a> enemy = fighter(c.kind, 225, true);
        canvas->a(enemy, c.animation);
        enemy->grounded = true;
        swing(c.playerState);
        // Starting from 2 separates the outcomes: a landed hit counts on to 3, a defended one
        // resets to 0.
        n::comboCounter = 2;
        if (c.low3 >= 0) {
            // Masking with 7 gives 0 to 7 for negative values as well, so the condition is valid
            // over the whole range of nextInt.
            nextRandomSuch([&](int32_t r) { return (r & 7) == c.low3; });
        }
        // Read after the draw has been arranged, so the later comparison covers just what
        // playerHitsEnemy itself consumes.
        int64_t seed = n::random.get()->seed;
        int32_t health = enemy->health;
        const std::string what = "kind " + std::to_string(c.kind) + " in animation " +
                                 std::to_string(c.animation) + " against player state " +
                                 std::to_string(c.playerState) + ", draw " + std::to_string(c.low3);
        // True means that the hit reached the enemy, not that it hurt: the defended rows return
        // true as well.
        ASSERT_TRUE(canvas->playerHitsEnemy(enemy)) << what;
        // Equal seeds prove the exact number of draws. One draw too many or too few would change
        // each random decision that follows, even if this hit came out right.
        EXPECT_EQ(n::random.get()->seed, seedAfterDraws(seed, c.low3 >= 0 ? 1 : 0)) << what << ": draws";
        if (c.defence == lands) {
            EXPECT_EQ(enemy->health, health - 80) << what;
            EXPECT_EQ(n::comboCounter, 3) << what;
            EXPECT_EQ(enemy->behaviour->b(), 7) << what;
            continue;
        }
        EXPECT_EQ(enemy->health, health) << what;
        EXPECT_EQ(n::comboCounter, 0) << what;
        EXPECT_EQ(enemy->behaviour->b(), c.defence) << what;
        if (c.effect < 0) {
            EXPECT_EQ(n::hitEffectCount, 0) << what;
        } else {
            // The count is asserted before effect 0 is read, so a missing effect ends the test
            // here instead of reading a slot that this hit didn't fill.
            ASSERT_EQ(n::hitEffectCount, 1) << what;
            EXPECT_EQ(effect(0).animation, 2) << what;
            EXPECT_EQ(effect(0).transform, c.effect) << what;
        }
    }
}

TEST_F(HitRules, NoDefenceFromBehindOrWhenKnockedOut) {
    for (int32_t kind : {3, 4, 6, 8, 10}) {
        for (bool knockedOut : {false, true}) {
            SetUp();
            // The flag serves twice: the knocked-out enemy faces the player and the other one
            // looks away. Each run thus removes one condition for a defence and leaves the other
            // in place.
            Ref<a> enemy = fighter(kind, 225, knockedOut);
            if (knockedOut) {
                enemy->behaviour->a(11);
            }
            swing();
            // Low bits of 0 would make kinds 4, 6 and 10 defend if they could, as the table above
            // shows, so a landed hit here isn't a matter of luck.
            nextRandomSuch([](int32_t r) { return (r & 7) == 0; });
            int64_t seed = n::random.get()->seed;
            ASSERT_TRUE(canvas->playerHitsEnemy(enemy));
            EXPECT_EQ(n::comboCounter, 1)
                << "kind " << kind << (knockedOut ? " knocked out" : " from behind");
            if (knockedOut) {
                // Behaviour 11 is the knocked-out state set above; a landed hit moves it on to 12
                // instead of the usual hurt state 7.
                EXPECT_EQ(enemy->behaviour->b(), 12) << "kind " << kind << ": the hit finishes it";
            } else {
                EXPECT_EQ(n::random.get()->seed, seed) << "kind " << kind << ": no defence is drawn";
            }
        }
    }
}

// A kind-8 enemy blocks whatever it faces, except a player standing on its very spot.
TEST_F(HitRules, AKindEightEnemyOnThePlayersSpotIsHit) {
    // One unit to the right is enough for the block. In both positions the enemy is turned left,
    // so the distance is the sole difference between the two runs.
    for (int32_t x : {playerX, playerX + 1}) {
        SetUp();
        Ref<a> enemy = fighter(8, x, true);
        swing();
        ASSERT_TRUE(canvas->playerHitsEnemy(enemy));
        EXPECT_EQ(enemy->health, x == playerX ? 420 : 500) << "x " << x;
    }
}

// The landed hit's reaction, its damage and its spark; the enemy stands right of the player and
// faces it.
TEST_F(HitRules, ALandedHitsReactionDamageAndSpark) {
    // Damage is 80, doubled to 160 in phases 5 and 6: 200 health becomes 40, and 750 becomes 590.
    // Kinds 0 and 2 are also knocked out (11) in those phases, while kind 6 stays with the
    // ordinary hurt state 7. Kinds 8 and 10 stop at 1 health, so an ordinary hit doesn't kill
    // them.
    struct Case {
        int32_t kind;
        int32_t phase; // veyralust phase
        bool grounded;
        int32_t health;
        int32_t playerState;
        int32_t behaviour;
        // On the ground the hurt animation follows the player's attack, 6 to 11 giving 8 to 13. In
        // the air it is 14. A deadly hit shows 16 on the ground and 18 in the air.
        int32_t animation;
        int32_t healthAfter;
        int32_t spark;
    };
    const Case cases[] = {
        {0, 0, true, 200, 6, 7, 8, 120, 7},   {0, 0, true, 200, 7, 7, 9, 120, 8},
        {0, 0, true, 200, 8, 7, 10, 120, 9},  {0, 0, true, 200, 9, 7, 11, 120, 8},
        {0, 0, true, 200, 10, 7, 12, 120, 7}, {0, 0, true, 200, 11, 7, 13, 120, 9},
        {0, 0, false, 200, 6, 7, 14, 120, 7}, {1, 0, true, 80, 6, 10, 16, 0, 7},
        {1, 0, false, 80, 6, 10, 18, 0, 7},   {1, 0, true, 81, 6, 7, 8, 1, 7},
        {0, 5, true, 200, 6, 11, 31, 40, 7},  {2, 6, true, 750, 6, 11, 32, 590, 7},
        {0, 4, true, 200, 6, 7, 8, 120, 7},   {6, 5, true, 500, 6, 7, 8, 340, 7},
        {8, 0, true, 50, 6, 7, 8, 1, 7},      {10, 6, true, 100, 6, 7, 8, 1, 7},
    };
    for (const Case& c : cases) {
        SetUp();
        // From behind, so that no kind defends.
        Ref<a> enemy = fighter(c.kind, 225, false);
        // Set after fighter, which leaves the kind's own starting health. The values 80 and 81
        // bracket a hit of 80: the first ends at 0 in behaviour 10, the second survives with 1.
        canvas->e(enemy, c.health);
        enemy->grounded = c.grounded;
        n::veyralustPhase = c.phase;
        swing(c.playerState);
        const std::string what = "kind " + std::to_string(c.kind) + " in phase " + std::to_string(c.phase) +
                                 (c.grounded ? "" : " in the air") + " with " + std::to_string(c.health) +
                                 " health against player state " + std::to_string(c.playerState);
        ASSERT_TRUE(canvas->playerHitsEnemy(enemy)) << what;
        EXPECT_EQ(enemy->behaviour->b(), c.behaviour) << what;
        EXPECT_EQ(enemy->state, c.animation) << what;
        EXPECT_EQ(enemy->health, c.healthAfter) << what;
        ASSERT_GE(n::hitEffectCount, 2) << what;
        EXPECT_EQ(effect(0).animation, 0) << what;
        EXPECT_EQ(effect(0).transform, 2) << what << ": mirrored when the enemy faces right";
        // The spark is taken from the end of the list, since the hit adds its own effect 0 first
        // and the spark last.
        a& spark = effect(n::hitEffectCount - 1);
        EXPECT_EQ(spark.animation, c.spark) << what;
        EXPECT_EQ(spark.transform, 0) << what << ": mirrored only when the player faces left";
        EXPECT_EQ(enemy->freezeTime, 100) << what;
        EXPECT_EQ(enemy->invulnerableTime, 100) << what;
        EXPECT_EQ(n::comboTime, 1000) << what;
    }
}

// ---------------------------------------------------------------------------------------------
// The enemy's hit

TEST_F(HitRules, TheEnemysHitByKindAnimationAndThePlayersState) {
    constexpr int32_t unhurt = -1;
    // Facing and ground decide the hurt state: 23 from the front, 24 from behind, 18 in the air
    // from either side. Kind 6 in animation 35 gives 18 on a grounded player too. A player in
    // state 26 blocks and goes to 27 unhurt, but kind 8's animation 6 breaks the block, while its
    // animation 5 doesn't.
    struct Case {
        int32_t kind;
        int32_t animation;
        int32_t playerState;
        bool fromBehind;
        bool grounded;
        int32_t stateAfter; // unhurt: the player's state stays
        int32_t damage;
    };
    const Case cases[] = {
        {0, 6, 0, false, true, 23, 50},      {1, 6, 0, false, true, 23, 100},
        {2, 6, 0, false, true, 23, 150},     {3, 6, 0, false, true, 23, 100},
        {4, 6, 0, false, true, 23, 100},     {6, 6, 0, false, true, 23, 100},
        {8, 6, 0, false, true, 23, 200},     {10, 6, 0, false, true, 23, 300},
        {0, 6, 0, true, true, 24, 50},       {0, 6, 0, false, false, 18, 50},
        {0, 6, 0, true, false, 18, 50},      {6, 35, 0, false, true, 18, 100},
        {6, 5, 0, false, true, 23, 100},     {8, 35, 0, true, true, 24, 200},
        {0, 6, 26, false, true, 27, 0},      {8, 5, 26, false, true, 27, 0},
        {8, 6, 26, false, true, 23, 200},    {0, 6, 17, false, true, unhurt, 0},
        {0, 6, 18, false, true, unhurt, 0},  {0, 6, 22, false, true, unhurt, 0},
        {0, 6, 45, false, true, unhurt, 0},  {0, 6, 46, false, true, unhurt, 0},
        {0, 6, 102, false, true, unhurt, 0}, {0, 6, 103, false, true, unhurt, 0},
        {0, 6, 27, false, true, unhurt, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        // The player faces right; an enemy in front faces left, one behind faces right.
        int32_t x = c.fromBehind ? 175 : 225;
        Ref<a> enemy = fighter(c.kind, x, true);
        if (c.fromBehind) {
            enemy->a_facing(true);
        }
        canvas->a(enemy, c.animation);
        // The box has to be taken up after the animation is set, as in swing, because it belongs
        // to the frame being shown.
        enemy->a_v();
        canvas->b(n::player.get(), c.playerState);
        player().grounded = c.grounded;
        const std::string what = "kind " + std::to_string(c.kind) + " in animation " +
                                 std::to_string(c.animation) + " on the player in state " +
                                 std::to_string(c.playerState) + (c.fromBehind ? " from behind" : "") +
                                 (c.grounded ? "" : " in the air");
        canvas->enemyHitsPlayer(enemy);
        // The marker stands for the state the player already had, so an ignored hit is checked as
        // strictly as a landed one.
        EXPECT_EQ(player().state, c.stateAfter == unhurt ? c.playerState : c.stateAfter) << what;
        EXPECT_EQ(player().health, 1300 - c.damage) << what;
        if (c.damage > 0) {
            EXPECT_EQ(player().invulnerableTime, 250) << what;
            EXPECT_TRUE(enemy->hitConfirm) << what;
            EXPECT_EQ(enemy->freezeTime, 100) << what;
            EXPECT_EQ(player().freezeTime, 100) << what;
            ASSERT_EQ(n::hitEffectCount, 1) << what;
            EXPECT_EQ(effect(0).animation, 0) << what;
        } else if (c.stateAfter == 27) {
            // This branch is for a block that begins now. A player already in state 27 is listed
            // as unhurt, and there the hit must add no further effect.
            ASSERT_EQ(n::hitEffectCount, 1) << what;
            EXPECT_EQ(effect(0).animation, 2) << what;
            EXPECT_EQ(effect(0).transform, 2) << what << ": mirrored when the player faces right";
        } else {
            EXPECT_EQ(n::hitEffectCount, 0) << what;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Finishing moves

// A weakened kind-0 enemy two cells right of the player, facing it; each case changes one thing.
TEST_F(HitRules, TheFinishingMovesTriggerAtItsEdges) {
    // Both distances are strict limits: 3 cells less one unit in x and one cell less one unit in y
    // still start the move, the full distances don't. Of the neighbouring player states, 31 to 33
    // refuse it and 34 allows it.
    struct Case {
        const char* what;
        std::function<void(a& enemy, a& p)> change;
        bool starts;
    };
    const std::vector<Case> cases = {
        {"as set", [](a&, a&) {}, true},
        {"dx one short of 3 cells", [](a& e, a&) { e.x = playerX + 3 * cell - 1; }, true},
        {"dx of 3 cells", [](a& e, a&) { e.x = playerX + 3 * cell; }, false},
        {"dy one short of a cell", [](a& e, a&) { e.y = floorY - cell + 1; }, true},
        {"dy of a cell", [](a& e, a&) { e.y = floorY - cell; }, false},
        {"the enemy looks away", [](a& e, a&) { e.a_facing(true); }, false},
        {"the player looks away", [](a&, a& p) { p.a_facing(false); }, false},
        {"enemy on the left, both facing",
         [](a& e, a& p) {
             // Mirrors the whole set-up. Both facings must be turned along with the position,
             // since either fighter looking away refuses the move.
             e.x = playerX - 2 * cell;
             e.a_facing(true);
             p.a_facing(false);
         },
         true},
        {"not weakened", [](a& e, a&) { e.lowHealth = false; }, false},
        {"dying", [](a& e, a&) { e.behaviour->a(10); }, false},
        {"dead", [](a& e, a&) { e.behaviour->a(12); }, false},
        {"held already", [](a& e, a&) { e.behaviour->a(29); }, false},
        {"knocked out", [](a& e, a&) { e.behaviour->a(11); }, true},
        {"the player in the air", [](a&, a& p) { p.grounded = false; }, false},
        {"the player invulnerable", [](a&, a& p) { p.invulnerableTime = 10; }, false},
        {"the player in state 31", [](a&, a& p) { p.state = 31; }, false},
        {"the player in state 32", [](a&, a& p) { p.state = 32; }, false},
        {"the player in state 33", [](a&, a& p) { p.state = 33; }, false},
        {"the player in state 34", [](a&, a& p) { p.state = 34; }, true},
        {"down not pressed", [](a&, a&) { n::downPressed = false; }, false},
        {"bars opening", [](a&, a&) { n::barPhase = 1; }, false},
    };
    for (const Case& c : cases) {
        SetUp();
        Ref<a> enemy = fighter(0, playerX + 2 * cell, true);
        canvas->e(enemy, 150);
        player().grounded = true;
        // Pressed before the case's change runs, because one case releases it again. The change
        // comes last so that nothing in the set-up overwrites it.
        n::downPressed = true;
        c.change(*enemy, player());
        canvas->tryFinishingMove(enemy);
        n::downPressed = false;
        // The frozen world is the sign that the move has begun; a refused attempt leaves it
        // running.
        EXPECT_EQ(n::worldFrozen, c.starts) << c.what;
        if (c.starts) {
            EXPECT_EQ(enemy->behaviour->b(), 29) << c.what;
            // The first get reads the global and the second the pointer in its reference, so this
            // compares the identity of the object and not its contents.
            EXPECT_EQ(n::partner.get().get(), enemy.get()) << c.what;
        }
    }
    SetUp();
    Ref<a> prop = fighter(5, playerX + 2 * cell, true);
    // Written directly, so that weakness is granted and the kind is what remains to refuse the
    // move.
    prop->lowHealth = true;
    n::downPressed = true;
    canvas->tryFinishingMove(prop);
    EXPECT_FALSE(n::worldFrozen) << "kinds 5, 7 and 9 are never finished";
}

TEST_F(HitRules, TheFinishingPosesByKindLevelAndPhases) {
    // Kinds 0 to 2 go by kind alone and ask for two prompts, the others for three. Kind 6 has one
    // pose in level 1 whatever its phases, and a special one in level 3 on its last phase. Kind 8
    // changes pose in level 8 on its last phase, kind 10 with 1 or 0 phases left in either level
    // tried.
    struct Case {
        int32_t kind;
        int32_t level;
        int32_t phases;
        int32_t enemyPose;
        int32_t playerState;
        int32_t prompts;
    };
    const Case cases[] = {
        {0, 3, 1, 26, 56, 2}, {1, 3, 1, 26, 53, 2},  {2, 3, 1, 26, 53, 2},  {3, 3, 1, 33, 59, 3},
        {4, 3, 1, 29, 50, 3}, {6, 1, 1, 47, 90, 3},  {6, 1, 4, 47, 90, 3},  {6, 2, 1, 37, 64, 3},
        {6, 3, 1, 40, 67, 3}, {6, 3, 2, 37, 64, 3},  {8, 6, 1, 27, 71, 3},  {8, 8, 1, 30, 74, 3},
        {8, 8, 2, 27, 71, 3}, {10, 3, 1, 30, 80, 3}, {10, 3, 2, 27, 77, 3}, {10, 6, 0, 30, 80, 3},
    };
    for (const Case& c : cases) {
        SetUp();
        n::level = c.level;
        // An odd sum of the two x: the meeting point is rounded down.
        Ref<a> enemy = fighter(c.kind, playerX + 2 * cell + 1, true);
        // Must be set before the attempt, because the poses are chosen as the move starts.
        enemy->phases = c.phases;
        canvas->e(enemy, 150);
        canvas->a(enemy, playerX + 2 * cell + 1, floorY - 3);
        n::downPressed = true;
        canvas->tryFinishingMove(enemy);
        n::downPressed = false;
        const std::string what = "kind " + std::to_string(c.kind) + " in level " + std::to_string(c.level) +
                                 " with " + std::to_string(c.phases) + " phases";
        ASSERT_TRUE(n::worldFrozen) << what;
        EXPECT_EQ(enemy->state, c.enemyPose) << what;
        EXPECT_EQ(player().state, c.playerState) << what;
        ASSERT_EQ(n::prompts.get()->length, c.prompts) << what;
        // Prompts index the five keys, hence 0 to 4. Just neighbours must differ; the first and
        // the third may be equal.
        for (int32_t k = 0; k < c.prompts; ++k) {
            EXPECT_GE(n::prompts[k], 0) << what;
            EXPECT_LE(n::prompts[k], 4) << what;
            if (k > 0) {
                EXPECT_NE(n::prompts[k], n::prompts[k - 1]) << what;
            }
        }
        EXPECT_EQ(n::promptIndex, 0) << what;
        EXPECT_EQ(n::partner.get().get(), enemy.get()) << what;
        // Both fighters move to the halfway point. With playerX + cell at 224 the two x add up to
        // 449, and half of that is rounded down to 224.
        EXPECT_EQ(player().x, playerX + cell) << what;
        EXPECT_EQ(enemy->x, playerX + cell) << what;
        EXPECT_EQ(player().y, floorY - 3) << what << ": the player meets the enemy at its height";
        // The original positions are kept because the smaller kinds are put back there when the
        // move ends.
        EXPECT_EQ(n::savedPlayerX, playerX) << what;
        EXPECT_EQ(n::savedPartnerX, playerX + 2 * cell + 1) << what;
        EXPECT_EQ(n::flashBlinks, 1) << what;
        EXPECT_EQ(n::flashColour, 0xFFFFFF) << what;
        EXPECT_FALSE(n::finishSucceeded || n::finishFailed) << what;
    }
}

// Each prompt is |r mod 5| of the next random value r, drawn again while it repeats the one before.
TEST_F(HitRules, PromptsAreDrawnModuloFiveWithoutRepeats) {
    std::set<int32_t> firsts;
    for (int64_t seed = 1; seed <= 40; ++seed) {
        SetUp();
        Ref<a> enemy = fighter(3, playerX + 2 * cell, true);
        canvas->e(enemy, 150);
        // Seeded after the enemy is made and weakened, so values drawn during the set-up can't
        // shift the prompts.
        n::random.get()->seed = seed;
        Random probe;
        probe.seed = seed;
        std::vector<int32_t> expected;
        while (expected.size() < 3) {
            // The remainder is taken before the absolute value: -7 % 5 is -2, which gives prompt
            // 2. The other way round, abs of the smallest int would overflow.
            int32_t prompt = std::abs(probe.nextInt() % 5);
            // A rejected value is still consumed. The expected list must skip it in the same way,
            // or the later prompts would no longer match.
            if (expected.empty() || prompt != expected.back()) {
                expected.push_back(prompt);
            }
        }
        n::downPressed = true;
        canvas->tryFinishingMove(enemy);
        n::downPressed = false;
        ASSERT_EQ(n::prompts.get()->length, 3);
        for (int32_t k = 0; k < 3; ++k) {
            EXPECT_EQ(n::prompts[k], expected[static_cast<std::size_t>(k)])
                << "seed " << seed << ", prompt " << k;
        }
        firsts.insert(n::prompts[0]);
    }
    // Guards against a draw that never reaches one of the keys; 40 seeds are enough for each of
    // the five to come first at least once.
    EXPECT_EQ(firsts.size(), 5u) << "every key is prompted";
}

// Each pose's follow-ups for the player and the partner, and what the end of the follow-up does:
// the meter's bonus or its emptying, the failure's 300 damage and the player's turn.
TEST_F(HitRules, EveryFinishingFollowUpAndItsOutcome) {
    // Success adds 150 to the meter for kinds 0, 1, 3 and 4. It empties the meter for kind 6 in
    // level 1, kind 8 in level 8 on its last phase and kind 10 on its last phase, and leaves it
    // alone in the other rows. Failure keeps it at 100.
    struct Case {
        int32_t kind;
        int32_t level;
        int32_t phases;
        bool success;
        int32_t followUp;
        int32_t partnerAnimation;
        int32_t meter; // from 100
        bool turned;
    };
    const Case cases[] = {
        {4, 3, 1, true, 52, 30, 250, false},  {4, 3, 1, false, 51, 31, 100, false},
        {1, 3, 1, true, 55, 27, 250, false},  {1, 3, 1, false, 54, 28, 100, false},
        {0, 3, 1, true, 58, 27, 250, false},  {0, 3, 1, false, 57, 28, 100, false},
        {3, 3, 1, true, 61, 34, 250, true},   {3, 3, 1, false, 60, 35, 100, false},
        {6, 2, 2, true, 65, 38, 100, false},  {6, 2, 2, false, 66, 39, 100, false},
        {6, 3, 1, true, 68, 41, 100, false},  {6, 3, 1, false, 69, 42, 100, false},
        {6, 1, 1, true, 91, 48, 0, false},    {6, 1, 1, false, 92, 49, 100, true},
        {8, 6, 3, true, 72, 28, 100, true},   {8, 6, 3, false, 73, 29, 100, true},
        {8, 8, 1, true, 75, 31, 0, true},     {8, 8, 1, false, 76, 32, 100, false},
        {10, 3, 2, true, 78, 28, 100, false}, {10, 3, 2, false, 79, 29, 100, true},
        {10, 3, 1, true, 81, 31, 0, false},   {10, 3, 1, false, 82, 32, 100, false},
    };
    for (const Case& c : cases) {
        SetUp();
        n::level = c.level;
        // Starting from 100 keeps the three outcomes apart: 250 with the bonus, 0 when emptied,
        // 100 when untouched.
        n::veyralustMeter = 100;
        Ref<a> enemy = fighter(c.kind, playerX + 2 * cell, true);
        enemy->phases = c.phases;
        canvas->e(enemy, 150);
        n::downPressed = true;
        canvas->tryFinishingMove(enemy);
        n::downPressed = false;
        const std::string what = "kind " + std::to_string(c.kind) + " in level " + std::to_string(c.level) +
                                 " with " + std::to_string(c.phases) + " phases, " +
                                 (c.success ? "success" : "failure");
        ASSERT_TRUE(n::worldFrozen) << what;
        // The order is the meaning of the prompt numbers: 0 up, 1 down, 2 left, 3 right, 4 fire.
        // Reordering it would press the wrong keys.
        bool* keys[] = {&n::upPressed, &n::downPressed, &n::leftPressed, &n::rightPressed, &n::firePressed};
        if (c.success) {
            // One right key per tick answers one prompt. The failure rows skip this and simply let
            // the ticks below run with no key pressed.
            for (int32_t k = 0; k < n::prompts.get()->length; ++k) {
                tickPlayer({keys[n::prompts[k]]});
            }
            ASSERT_TRUE(n::finishSucceeded) << what;
            // The phase is taken off as soon as the last prompt is answered, before the follow-up
            // is shown.
            EXPECT_EQ(enemy->phases, c.phases - 1) << what;
        }
        // The limit of 100 ticks turns a follow-up that never comes into a failed assertion
        // instead of an endless loop.
        for (int32_t k = 0; k < 100 && player().state != c.followUp; ++k) {
            tickPlayer();
        }
        ASSERT_EQ(player().state, c.followUp) << what;
        EXPECT_EQ(enemy->state, c.partnerAnimation) << what;
        EXPECT_EQ(n::finishFailed, !c.success) << what;
        // State 0 marks the end of the follow-up; the meter, the health and the facing are checked
        // after it because the outcome is applied by then.
        for (int32_t k = 0; k < 100 && player().state != 0; ++k) {
            tickPlayer();
        }
        ASSERT_EQ(player().state, 0) << what;
        EXPECT_FALSE(n::worldFrozen) << what;
        EXPECT_EQ(n::veyralustMeter, c.meter) << what;
        EXPECT_EQ(player().health, c.success ? 1300 : 1000) << what;
        EXPECT_EQ(player().facingRight, !c.turned) << what;
        if (c.success) {
            // This holds for kinds with phases left as well: kind 8 goes from 3 phases to 2 and
            // its health is still 0 here.
            EXPECT_EQ(enemy->health, 0) << what;
        }
    }
}

// At the end of a finishing move the smaller kinds return to where they stood; the bosses keep
// the meeting point, shifted together into the arena's x range.
TEST_F(HitRules, WhereTheFightersStandAfterAFinishingMove) {
    struct Case {
        int32_t kind;
        bool arena;
        // These fields hide the fixture's playerX just inside the struct; in the table below,
        // playerX is again the fixture's constant.
        int32_t playerX, enemyX; // after the move
    };
    // They meet at x 224; the arena's x range is 300 .. 300 + 800.
    const Case cases[] = {{0, false, playerX, playerX + 2 * cell},
                          {0, true, playerX, playerX + 2 * cell},
                          {10, false, 224, 224},
                          {10, true, 300, 300},
                          {8, true, 300, 300},
                          {6, true, 300, 300}};
    for (const Case& c : cases) {
        SetUp();
        n::level = 3;
        Ref<a> enemy = fighter(c.kind, playerX + 2 * cell, true);
        canvas->e(enemy, 150);
        // The enemy starts 2 above the floor, so the heights at the end show that each fighter
        // gets its own y back and not the shared one of the meeting.
        canvas->a(enemy, playerX + 2 * cell, floorY - 2);
        if (c.arena) {
            n::arenaLocked = true;
            // The meeting point 224 lies left of 300, so the bosses have to be shifted by 76. Kind
            // 0 goes back to its old place even though that is outside the range.
            n::arenaMinX = 300;
            n::arenaMaxX = 300;
        }
        n::downPressed = true;
        canvas->tryFinishingMove(enemy);
        n::downPressed = false;
        ASSERT_TRUE(n::worldFrozen) << "kind " << c.kind;
        // Still 224 with the arena locked: the shift into the range happens at the end of the
        // move, not at the meeting.
        EXPECT_EQ(player().x, 224);
        // Ends the move directly, without playing prompts and follow-up, since just the final
        // positions matter here.
        canvas->y();
        const std::string what = "kind " + std::to_string(c.kind) + (c.arena ? " in an arena" : "");
        EXPECT_EQ(player().x, c.playerX) << what;
        EXPECT_EQ(enemy->x, c.enemyX) << what;
        EXPECT_EQ(player().y, floorY) << what << ": back at its own height";
        EXPECT_EQ(enemy->y, floorY - 2) << what;
    }
}

// In the enemy update, a hit of the player's that reaches the enemy ends that enemy's tick: its
// events wait for the next one. The frozen partner of a finishing move skips its events too.
TEST_F(HitRules, AHitOrAFinishingMoveEndsTheEnemysTick) {
    // Close by (event 8) the table leads from the hurt state 7 on to 9, and from 29 to 9.
    Ref<a> enemy = addEnemy(1, 225, tableOf({{7, 8, 9}, {29, 8, 9}, {1, 8, 9}}), Pace::TwoSteps);
    // Kind 1 would take a hit from the front too, as it has no defence; the facing rules the
    // question out.
    enemy->a_facing(true); // away from the player: the hit lands
    swing();
    update();
    EXPECT_EQ(enemy->health, 320 - 80);
    // The table would lead from 7 to 9 on event 8 in this very tick, and from 1 to 9 had the hit
    // not come first. Staying in 7 shows that the hit was handled and the events were left out.
    EXPECT_EQ(enemy->behaviour->b(), 7) << "no step after the hit";
    // Without its box the player can't land a second hit, and with the invulnerability cleared the
    // enemy enters the next tick free of the first one's protection. What remains to be seen is
    // the event step.
    player().boxCount = 0;
    enemy->invulnerableTime = 0;
    update();
    EXPECT_EQ(enemy->behaviour->b(), 9) << "the next tick steps";

    SetUp();
    // The row for 29 is there on purpose: if the partner's events were processed, it would leave
    // for 9, so remaining in 29 proves that they are skipped.
    Ref<a> held = addEnemy(0, playerX + 2 * cell, tableOf({{29, 8, 9}}), Pace::TwoSteps);
    held->a_facing(false);
    canvas->e(held, 150);
    n::downPressed = true;
    canvas->tryFinishingMove(held);
    n::downPressed = false;
    ASSERT_TRUE(n::worldFrozen);
    update(3);
    EXPECT_EQ(held->behaviour->b(), 29) << "the partner waits for the move's end";
}

} // namespace
} // namespace j2me::rules
