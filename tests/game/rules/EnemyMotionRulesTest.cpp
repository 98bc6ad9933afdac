// The enemy update's movement: walls stop an enemy at its edge, the ground lands it with the
// reaction of the animation it falls in, a grounded enemy without ground under it falls (except
// the bosses), and the grid's and the arena's bounds hold it.
#include "game/o.h"
#include "game/q.h"
#include "tests/game/rules/RulesWorld.h"
#include "tools/datakit/AnimationBank.h"

#include <gtest/gtest.h>

#include <string>

namespace j2me::rules {
namespace {

// Every animation moves the enemy by (dx, dy) in its first tick and then holds its one long step.
Ref<g> movingBank(int32_t dx, int32_t dy) {
    datakit::AnimationBank bank;
    datakit::BankFrame body;
    body.parts = {{0, 0, 0, 0}};
    bank.frames = {body};
    bank.animations.assign(50, {-1, {datakit::AnimationStep{1000, 0, 0, 0, dx, dy}}});
    Arr<Ref<j>> images = newArray<Ref<j>>(1);
    images[0] = test::spriteOf(test::pictureOf(8, 8, 0xFFFFFFFFu), {0, 0, 0, 4, 4, 4, 0, 0, 0, 0});
    return test::bankOf(bank, images);
}

class EnemyMotionRules : public RulesWorld {
protected:
    // An enemy of `kind` at (x, y) in `animation`, facing right (so that its motion is not
    // mirrored) and moving by (dx, dy) in the next tick.
    Ref<a> mover(int32_t kind, int32_t x, int32_t y, int32_t animation, int32_t dx, int32_t dy) {
        Ref<a> enemy = addEnemy(kind, x);
        static_cast<o&>(*enemy).a(movingBank(dx, dy));
        canvas->a(enemy, x, y);
        canvas->a(enemy, animation);
        enemy->a_facing(true);
        return enemy;
    }
};

TEST_F(EnemyMotionRules, MovesByItsAnimationsMotion) {
    Ref<a> enemy = mover(1, 1000, floorY - 100, 16, 5, 7);
    update();
    EXPECT_EQ(enemy->x, 1005);
    EXPECT_EQ(enemy->y, floorY - 93);
}

// Landing on the floor (row 15, top 360) by the animation the enemy falls in.
TEST_F(EnemyMotionRules, LandingByTheAnimationItFallsIn) {
    struct Case {
        int32_t kind;
        int32_t animation;
        int32_t animationAfter;
        int32_t behaviour;
        int32_t pickups;
        int32_t effect; // the burst's animation, -1 for none
    };
    const Case cases[] = {
        {1, 18, 17, 1, 0, -1}, {1, 38, 0, 5, 0, -1},  {1, 21, 15, 1, 0, -1},
        {1, 40, 40, 12, 6, 5}, {0, 40, 40, 12, 6, 6}, {1, 16, 16, 1, 0, -1},
    };
    for (const Case& c : cases) {
        SetUp();
        Ref<a> enemy = mover(c.kind, 1000, floorY - 5, c.animation, 0, 8);
        enemy->respawnsLeft = 1;
        enemy->respawnDelay = 1000;
        update();
        const std::string what =
            "kind " + std::to_string(c.kind) + " falling in animation " + std::to_string(c.animation);
        EXPECT_EQ(enemy->y, floorY) << what << ": the feet on the row's top";
        EXPECT_EQ(enemy->behaviour->b(), c.behaviour) << what;
        if (c.behaviour != 12) {
            EXPECT_EQ(enemy->state, c.animationAfter) << what;
        }
        EXPECT_EQ(n::pickupCount, c.pickups) << what;
        int32_t released = 0;
        for (int32_t k = 0; k < n::pickupCount; ++k) {
            released += n::pickupValue[k];
        }
        EXPECT_EQ(released, c.pickups > 0 ? 35 : 0) << what;
        if (c.effect >= 0) {
            ASSERT_EQ(n::hitEffectCount, 1) << what;
            EXPECT_EQ(n::hitEffects[0]->animation, c.effect) << what;
            EXPECT_EQ(n::hitEffects[0]->transform, 2) << what << ": mirrored when the player faces right";
        }
    }
}

// A wall in column 44 (1056..1079) stops an enemy moving right with its right edge at 1055, and a
// wall in column 40 (960..983) one moving left with its left edge at 984.
TEST_F(EnemyMotionRules, WallsStopAnEnemyAtItsEdge) {
    struct Case {
        int32_t kind;
        int32_t x;
        int32_t dx;
        int32_t xAfter;
    };
    const Case cases[] = {
        {1, 1030, 20, 1056 - 15}, {1, 1030, 10, 1040},  {0, 1030, 20, 1056 - 12},
        {1, 1010, -20, 984 + 15}, {1, 1010, -10, 1000}, {0, 1010, -20, 984 + 12},
    };
    for (const Case& c : cases) {
        SetUp();
        for (int32_t row = floorRow - 4; row < floorRow; ++row) {
            q::setCell(44, row, 1);
            q::setCell(40, row, 1);
        }
        Ref<a> enemy = mover(c.kind, c.x, floorY, 0, c.dx, 0);
        update();
        EXPECT_EQ(enemy->x, c.xAfter) << "kind " << c.kind << " from " << c.x << " by " << c.dx;
    }
}

// Standing over a hole, every kind but the bosses falls, except in animation 17.
TEST_F(EnemyMotionRules, NoGroundUnderItMakesAnEnemyFall) {
    for (int32_t kind = 0; kind <= 10; ++kind) {
        for (int32_t animation : {0, 17}) {
            SetUp();
            for (int32_t column = 38; column <= 45; ++column) {
                q::cells[column + floorRow * 80] = 0;
            }
            Ref<a> enemy = mover(kind, 1000, floorY, animation, 0, 0);
            enemy->grounded = true;
            update();
            bool falls = kind != 6 && kind != 8 && kind != 10 && animation != 17;
            EXPECT_EQ(enemy->state == 38, falls) << "kind " << kind << " in animation " << animation;
        }
    }
}

TEST_F(EnemyMotionRules, TheGridAndTheArenaHoldTheEnemy) {
    // The grid's x bounds run from one cell to the layer width less one cell.
    Ref<a> left = mover(1, q::minX + 5, floorY, 0, -20, 0);
    Ref<a> right = mover(1, q::maxX - 5, floorY, 0, 20, 0);
    update();
    EXPECT_EQ(left->x, q::minX);
    EXPECT_EQ(right->x, q::maxX);

    SetUp();
    n::arenaLocked = true;
    n::arenaMinX = 900;
    n::arenaMaxX = 1100;
    n::arenaMinY = 0;
    n::arenaMaxY = floorY;
    Ref<a> inside = mover(1, 1095, floorY, 0, 20, 0);
    Ref<a> outside = mover(1, 1120, floorY, 0, 20, 0);
    Ref<a> onTheEdge = mover(1, 905, floorY, 0, -20, 0);
    Ref<a> atTheEdge = mover(1, 900, floorY, 0, -20, 0);
    update();
    EXPECT_TRUE(atTheEdge->insideArena) << "the arena's edges are inside";
    EXPECT_EQ(atTheEdge->x, 900);
    EXPECT_TRUE(inside->insideArena);
    EXPECT_EQ(inside->x, 1100);
    EXPECT_FALSE(outside->insideArena);
    EXPECT_EQ(outside->x, 1140);
    EXPECT_EQ(onTheEdge->x, 900);
}

TEST_F(EnemyMotionRules, FallingOutOfTheGridRemovesTheEnemy) {
    for (int32_t y : {0, 1}) {
        SetUp();
        Ref<a> enemy = mover(1, 1000, q::maxY - 1 + y, 0, 0, 0);
        update();
        EXPECT_EQ(listed(enemy), y == 0) << "y " << q::maxY - 1 + y;
    }
}

// Hazard cells kill an enemy open to hits; dying, dead, evading, held or returning ones pass.
TEST_F(EnemyMotionRules, HazardsKillOnlyAnEnemyOpenToHits) {
    struct Case {
        int32_t behaviour;
        int32_t invulnerable;
        bool burns;
    };
    const Case cases[] = {{1, 0, true},   {7, 0, true},   {28, 0, false}, {29, 0, false},
                          {30, 0, false}, {10, 0, false}, {1, 40, false}};
    for (const Case& c : cases) {
        SetUp();
        q::setCell(1000 / cell, floorRow, 1 | 0x40);
        Ref<a> enemy = mover(1, 1000, floorY, 0, 0, 0);
        enemy->behaviour->a(c.behaviour);
        enemy->invulnerableTime = static_cast<int16_t>(c.invulnerable);
        update();
        EXPECT_EQ(enemy->behaviour->b() == 10 && c.behaviour != 10, c.burns)
            << "behaviour " << c.behaviour << ", invulnerable " << c.invulnerable;
    }
}

} // namespace
} // namespace j2me::rules
