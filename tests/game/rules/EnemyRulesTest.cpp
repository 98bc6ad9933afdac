// The enemies' rules that differ by kind, by level and by distance: the grounded animations, the
// parameters, the behaviour tables, the animation each behaviour state starts, the bands of the
// events, the behaviour timer's thresholds, the chains of ended animations and the energy an
// enemy releases when it dies.
#include "game/c.h"
#include "game/o.h"
#include "game/q.h"
#include "tests/game/rules/RulesWorld.h"
#include "tools/datakit/AnimationBank.h"
#include "tools/datakit/ResourcePack.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace j2me::rules {
namespace {

using EnemyRules = RulesWorld;

// ---------------------------------------------------------------------------------------------
// Per kind

TEST_F(EnemyRules, GroundedFlagOfEveryAnimationByKind) {
    const std::set<int32_t> inTheAirForAll = {14, 16, 18, 21, 38, 40};
    const std::vector<std::set<int32_t>> inTheAirByKind = {
        {5, 6, 26, 27, 28, 39}, // 0
        {26},                   // 1
        {26},                   // 2
        {},                     // 3
        {6},                    // 4
        {1, 4},                 // 5
        {3, 37, 41, 44, 48},    // 6
        {0, 1, 2},              // 7
        {33},                   // 8
        {},                     // 9
        {28},                   // 10
    };
    for (int32_t kind = 0; kind <= 10; ++kind) {
        Ref<a> enemy = addEnemy(kind, 600);
        for (int32_t animation = 0; animation < 50; ++animation) {
            canvas->a(enemy, animation);
            bool inTheAir = inTheAirForAll.count(animation) || inTheAirByKind[kind].count(animation);
            EXPECT_EQ(enemy->grounded, !inTheAir) << "kind " << kind << ", animation " << animation;
            EXPECT_EQ(enemy->state, animation);
        }
    }
}

TEST_F(EnemyRules, ParametersByKindAndLevel) {
    struct Case {
        int32_t kind;
        int32_t level;
        int32_t width, height, health, damage, phases;
    };
    const Case cases[] = {
        {0, 3, 24, 40, 200, 50, 1},   {1, 3, 30, 60, 320, 100, 1},  {2, 3, 30, 60, 750, 150, 1},
        {3, 3, 30, 50, 700, 100, 1},  {4, 3, 30, 50, 800, 100, 1},  {5, 3, 30, 50, 100000, 0, 0},
        {7, 3, 30, 50, 100000, 0, 0}, {9, 3, 30, 50, 100000, 0, 0}, {6, 1, 30, 50, 500, 100, 1},
        {6, 2, 30, 50, 500, 100, 2},  {6, 3, 30, 50, 500, 100, 4},  {6, 6, 30, 50, 500, 100, 4},
        {8, 6, 30, 60, 500, 200, 3},  {8, 8, 30, 60, 500, 200, 4},  {8, 2, 30, 60, 500, 200, 4},
        {10, 1, 30, 50, 500, 300, 4}, {10, 6, 30, 50, 500, 300, 4}, {0, 1, 24, 40, 200, 50, 1},
    };
    for (const Case& c : cases) {
        a enemy;
        enemy.kind = static_cast<int8_t>(c.kind);
        enemy.lowHealth = true;
        enemy.initialiseEnemy(c.level);
        const std::string what = "kind " + std::to_string(c.kind) + " in level " + std::to_string(c.level);
        EXPECT_EQ(enemy.width, c.width) << what;
        EXPECT_EQ(enemy.halfWidth, c.width / 2) << what;
        EXPECT_EQ(enemy.height, c.height) << what;
        EXPECT_EQ(enemy.halfHeight, c.height / 2) << what;
        EXPECT_EQ(enemy.health, c.health) << what;
        EXPECT_EQ(enemy.maxHealth, c.health) << what;
        EXPECT_EQ(enemy.phases, c.phases) << what;
        EXPECT_FALSE(enemy.lowHealth) << what;
        if (c.damage > 0) {
            EXPECT_EQ(enemy.damage, c.damage) << what;
        }
    }
}

// The health setter keeps the bosses at 1 and marks low health below 200.
TEST_F(EnemyRules, HealthSetterClampsByKind) {
    struct Case {
        int32_t kind;
        int32_t value;
        int32_t health;
        bool low;
    };
    const Case cases[] = {
        {0, -60, 0, true},    {3, 0, 0, true},     {6, -60, 1, true},
        {8, 0, 1, true},      {10, -1, 1, true},   {4, 199, 199, true},
        {4, 200, 200, false}, {6, 199, 199, true}, {1, 201, 201, false},
    };
    for (const Case& c : cases) {
        Ref<a> enemy = addEnemy(c.kind, 600);
        canvas->e(enemy, c.value);
        EXPECT_EQ(enemy->health, c.health) << "kind " << c.kind << " set to " << c.value;
        EXPECT_EQ(enemy->lowHealth, c.low) << "kind " << c.kind << " set to " << c.value;
    }
}

// Each table resource holds a table whose first entry names it; the loading step gives each
// kind the table of its kind and level.
TEST_F(EnemyRules, BehaviourTablesByKindAndLevel) {
    const int32_t resources[] = {19457, 22529, 26625, 23553, 27649, 27650, 27651, 20481, 20482, 24577};
    std::map<int32_t, std::vector<datakit::PackEntry>> packs;
    for (int32_t k = 0; k < 10; ++k) {
        int32_t resource = resources[k];
        std::vector<datakit::PackEntry>& entries = packs[resource >> 10];
        entries.resize(std::max<std::size_t>(entries.size(), (resource & 0x3FF) + 1),
                       {datakit::EntryType::Data, std::vector<uint8_t>(544)});
        entries[resource & 0x3FF].bytes[0] = static_cast<uint8_t>(k + 1);
    }
    for (const auto& [pack, entries] : packs) {
        folder.writePack(pack, entries);
    }
    struct Case {
        int32_t level;
        std::vector<int32_t> marks; // by kind 0..10: the table's marker, 0 for none
    };
    //                    kind: 0  1  2  3  4  5  6  7  8  9  10
    const Case cases[] = {
        {1, {1, 2, 2, 3, 4, 2, 5, 2, 8, 2, 10}},
        {2, {1, 2, 2, 3, 4, 2, 6, 2, 8, 2, 10}},
        {6, {1, 2, 2, 3, 4, 2, 7, 2, 8, 2, 10}},
        {8, {1, 2, 2, 3, 4, 2, 7, 2, 9, 2, 10}},
    };
    for (const Case& c : cases) {
        n::level = c.level;
        n::loadTarget = 6;
        for (int32_t kind = 0; kind <= 10; ++kind) {
            n::kindsPresent[kind] = true;
        }
        canvas->g(16);
        for (int32_t kind = 0; kind <= 10; ++kind) {
            Ref<a> held = make<a>();
            held->kind = static_cast<int8_t>(kind);
            canvas->d(held);
            ASSERT_TRUE(held->behaviour->a_AAb) << "kind " << kind << " in level " << c.level;
            ASSERT_EQ(held->behaviour->a_AAb.get()->length, u::stateCount);
            EXPECT_EQ(held->behaviour->a_AAb[0][0], c.marks[kind])
                << "kind " << kind << " in level " << c.level;
        }
    }
    // A level loads only the tables of the kinds it uses: the kinds 1, 2, 5, 7 and 9 share one.
    const int32_t group[] = {0, 1, 1, 2, 3, 1, 4, 1, 5, 1, 6};
    for (int32_t used = 0; used <= 10; ++used) {
        for (int32_t kind = 0; kind <= 10; ++kind) {
            n::kindsPresent[kind] = kind == used;
        }
        canvas->g(16);
        for (int32_t kind = 0; kind <= 10; ++kind) {
            Ref<a> held = make<a>();
            held->kind = static_cast<int8_t>(kind);
            canvas->d(held);
            EXPECT_EQ(static_cast<bool>(held->behaviour->a_AAb), group[kind] == group[used])
                << "kind " << kind << " with only kind " << used << " in the level";
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Entering a behaviour state

// The enemy stands right of the player, facing away from it, in animation 45 (which no state
// starts); `none` keeps that animation.
TEST_F(EnemyRules, EachBehaviourStateStartsItsAnimationByKindAndLevel) {
    constexpr int32_t none = 45;
    struct Case {
        int32_t state;
        int32_t kind;
        int32_t level;
        int32_t playerState;
        int32_t draw; // lowest bit of the next random value, -1 when none is drawn
        bool grounded;
        int32_t animation;
        int32_t finalState;
        bool facesPlayer;
    };
    const Case cases[] = {
        {1, 0, 3, 0, -1, true, 0, 1, false},      {3, 0, 3, 0, -1, true, 4, 3, true},
        {3, 6, 3, 0, -1, true, 4, 3, true},       {4, 4, 3, 0, -1, true, 25, 4, true},
        {4, 3, 3, 0, -1, true, 30, 4, true},      {4, 0, 3, 0, -1, true, none, 4, true},
        {5, 1, 3, 0, -1, true, 0, 5, true},       {7, 0, 3, 6, -1, true, 8, 7, true},
        {7, 0, 3, 7, -1, true, 9, 7, true},       {7, 0, 3, 8, -1, true, 10, 7, true},
        {7, 0, 3, 9, -1, true, 11, 7, true},      {7, 0, 3, 10, -1, true, 12, 7, true},
        {7, 0, 3, 11, -1, true, 13, 7, true},     {7, 0, 3, 5, -1, true, 13, 7, true},
        {10, 1, 3, 0, -1, true, 16, 10, false},   {11, 0, 3, 0, -1, true, 31, 11, true},
        {11, 1, 3, 0, -1, true, 32, 11, true},    {11, 2, 3, 0, -1, true, 32, 11, true},
        {11, 3, 3, 0, -1, true, 37, 11, true},    {11, 4, 3, 0, -1, true, 35, 11, true},
        {11, 4, 3, 0, -1, false, 40, 11, true},   {11, 0, 3, 0, -1, false, 40, 11, true},
        {11, 6, 3, 0, -1, true, none, 11, true},  {16, 6, 3, 0, -1, true, 31, 18, true},
        {16, 6, 7, 0, 1, true, 34, 21, true},     {16, 6, 7, 0, 0, true, 31, 18, true},
        {16, 0, 3, 0, 1, true, 6, 21, true},      {16, 0, 3, 0, 0, true, 5, 18, true},
        {17, 4, 3, 0, 1, true, 25, 4, true},      {17, 4, 3, 0, 0, true, 23, 24, false},
        {18, 6, 3, 0, -1, true, 31, 18, true},    {18, 0, 3, 0, -1, true, 5, 18, true},
        {19, 6, 3, 0, -1, true, 32, 19, true},    {20, 6, 3, 0, -1, true, 33, 20, true},
        {22, 6, 3, 0, -1, true, 35, 22, true},    {23, 6, 3, 0, -1, true, 36, 23, true},
        {19, 0, 3, 0, -1, true, none, 19, true},  {23, 10, 3, 0, -1, true, none, 23, true},
        {21, 6, 3, 0, -1, true, 34, 21, true},    {21, 1, 3, 0, -1, true, 6, 21, true},
        {24, 4, 3, 0, -1, true, 23, 24, false},   {24, 3, 3, 0, -1, true, 27, 24, false},
        {24, 6, 3, 0, -1, true, 29, 24, false},   {24, 10, 3, 0, -1, true, 24, 24, false},
        {24, 0, 3, 0, -1, true, none, 24, false}, {25, 0, 3, 0, -1, true, 1, 25, true},
        {27, 8, 3, 0, -1, true, 7, 27, true},     {28, 4, 3, 0, -1, true, 28, 28, false},
        {28, 3, 3, 0, -1, true, 29, 28, false},   {28, 6, 7, 0, -1, true, 30, 28, false},
        {28, 6, 3, 0, -1, true, 26, 28, false},   {28, 10, 3, 0, -1, true, none, 28, false},
        {31, 0, 3, 0, -1, true, 26, 31, false},
    };
    for (const Case& c : cases) {
        SetUp();
        n::level = c.level;
        Ref<a> enemy = addEnemy(c.kind, 600);
        canvas->a(enemy, none);
        enemy->grounded = c.grounded;
        enemy->a_facing(true);
        enemy->lowHealth = true;
        player().state = c.playerState;
        if (c.draw >= 0) {
            nextRandomSuch([&](int32_t r) { return (r & 1) == c.draw; });
        }
        canvas->c(enemy, c.state);
        const std::string what = "state " + std::to_string(c.state) + ", kind " + std::to_string(c.kind) +
                                 ", level " + std::to_string(c.level) + ", player in " +
                                 std::to_string(c.playerState) + ", draw " + std::to_string(c.draw) +
                                 (c.grounded ? "" : ", in the air");
        EXPECT_EQ(enemy->state, c.animation) << what;
        EXPECT_EQ(enemy->behaviour->b(), c.finalState) << what;
        EXPECT_EQ(enemy->facingRight, !c.facesPlayer) << what;
        EXPECT_EQ(enemy->behaviourTimer, 2000) << what;
        if (c.state == 11) {
            EXPECT_FALSE(enemy->lowHealth) << what;
        }
    }
}

TEST_F(EnemyRules, StateThirtyOneStandsAgainWhenFacingThePlayer) {
    Ref<a> enemy = addEnemy(0, 600);
    canvas->a(enemy, 45);
    enemy->a_facing(false);
    canvas->c(enemy, 31);
    EXPECT_EQ(enemy->behaviour->b(), 1);
    EXPECT_EQ(enemy->state, 0);
}

// State 33 probes the cell just beyond the front edge: a wall there or no floor under it stops
// the enemy; open ground lets it walk (state 3).
TEST_F(EnemyRules, StateThirtyThreeLooksAtTheCellBeyondItsFrontEdge) {
    // Kind 1 at x 399: left edge 384, so the probe's column is 16 (384..407) facing left.
    struct Case {
        const char* what;
        int32_t wallColumn; // a solid cell in row 14, -1 for none
        int32_t holeColumn; // no floor in row 15, -1 for none
        int32_t state;
    };
    const Case cases[] = {
        {"open ground", -1, -1, 3},
        {"a wall in the probed column", 16, -1, 1},
        {"a wall one column further", 15, -1, 3},
        {"a hole in the probed column", -1, 16, 1},
        {"a hole one column further", -1, 15, 3},
    };
    for (const Case& c : cases) {
        SetUp();
        Ref<a> enemy = addEnemy(1, 399);
        if (c.wallColumn >= 0) {
            q::setCell(c.wallColumn, floorRow - 1, 1);
        }
        if (c.holeColumn >= 0) {
            q::cells[c.holeColumn + floorRow * 80] = 0;
        }
        canvas->c(enemy, 33);
        EXPECT_EQ(enemy->behaviour->b(), c.state) << c.what;
        EXPECT_FALSE(enemy->facingRight) << c.what;
    }
}

// ---------------------------------------------------------------------------------------------
// Events

// The player stands dx to the left of the enemy and dy above it; the enemy's table leads from
// state 1 (or 3) to 6 on the event alone, so the step shows whether the event was raised.
TEST_F(EnemyRules, EveryDistanceEventAtTheEdgesOfItsBand) {
    constexpr int32_t cw = cell, ch = cell;
    struct Case {
        int32_t event;
        int32_t dx;
        int32_t dy;
        bool raised;
        int32_t state = 1;
    };
    const Case cases[] = {
        {8, 3 * cw - 1, 0, true},  {8, 3 * cw, 0, false},         {8, 0, 5 * ch - 1, true},
        {8, 0, 5 * ch, false},     {7, 3 * cw, 0, true},          {7, 6 * cw, 0, true},
        {7, 3 * cw - 1, 0, false}, {7, 6 * cw + 1, 0, false},     {7, 4 * cw, ch - 1, true},
        {7, 4 * cw, ch, false},    {6, 6 * cw, 0, true},          {6, 8 * cw, 0, true},
        {6, 6 * cw - 1, 0, false}, {6, 8 * cw + 1, 0, false},     {6, 7 * cw, ch - 1, true},
        {6, 7 * cw, ch, false},    {5, 12 * cw, 0, true},         {5, 12 * cw - 1, 0, false},
        {5, 0, ch, true},          {5, 0, ch - 1, false},         {5, 12 * cw, 0, false, 3},
        {4, 12 * cw - 1, 0, true}, {4, 12 * cw, 0, false},        {4, 2 * cw, ch - 1, true},
        {4, 2 * cw, ch, false},    {4, 20 * cw, 2 * ch, true, 3}, {2, 2 * cw, 0, false},
        {3, 2 * cw, 0, false},
    };
    for (const Case& c : cases) {
        SetUp();
        Ref<a> enemy = addEnemy(1, 1000, tableOf({{c.state, c.event, 6}}));
        if (c.state != 1) {
            canvas->c(enemy, c.state);
        }
        player().x = static_cast<int16_t>(1000 - c.dx);
        player().y = static_cast<int16_t>(floorY - c.dy);
        update();
        EXPECT_EQ(enemy->behaviour->b() == 6, c.raised)
            << "event " << c.event << " with dx " << c.dx << " and dy " << c.dy << " in state " << c.state;
    }
}

// Walls and gaps are looked for one cell beyond the edge that faces the player, one pixel above
// and below the feet. Kind 1 at x 1023 has its left edge at 1008, so the probe's column is 41
// (984..1007) with the player to the left; its right edge is 1037, so with the player to the
// right the probe lands at 1061, column 44.
TEST_F(EnemyRules, WallAndGapEventsLookOneCellBeyondTheEdgeTowardsThePlayer) {
    struct Case {
        const char* what;
        int32_t playerAt;
        int32_t wallColumn;
        int32_t holeColumn;
        int32_t event;
    };
    const Case cases[] = {
        {"wall ahead on the left", 900, 41, -1, 2},   {"wall two cells away on the left", 900, 40, -1, 4},
        {"wall ahead on the right", 1150, 44, -1, 2}, {"wall behind", 1150, 41, -1, 4},
        {"gap ahead on the left", 900, -1, 41, 3},    {"gap further on the left", 900, -1, 40, 4},
        {"gap ahead on the right", 1150, -1, 44, 3},  {"wall over a gap", 900, 41, 41, 2},
    };
    for (const Case& c : cases) {
        for (int32_t event : {2, 3, 4}) {
            SetUp();
            Ref<a> enemy = addEnemy(1, 1023, tableOf({{1, event, 6}}));
            if (c.wallColumn >= 0) {
                q::setCell(c.wallColumn, floorRow - 1, 1);
            }
            if (c.holeColumn >= 0) {
                q::cells[c.holeColumn + floorRow * 80] = 0;
            }
            player().x = static_cast<int16_t>(c.playerAt);
            update();
            EXPECT_EQ(enemy->behaviour->b() == 6, event == c.event) << c.what << ", event " << event;
        }
    }
}

TEST_F(EnemyRules, PlayerOutOfHarmsWayRaisesFifteen) {
    for (bool shielded : {false, true}) {
        SetUp();
        Ref<a> enemy = addEnemy(1, 1000, tableOf({{1, 15, 6}}));
        player().invulnerableTime = shielded ? 250 : 0;
        update();
        EXPECT_EQ(enemy->behaviour->b() == 6, shielded);
    }
}

// The timer runs from where the test puts it by one tick of 20 ms.
TEST_F(EnemyRules, TimerEventsAtTheirThresholds) {
    struct Case {
        int32_t event;
        int32_t timer; // at the start of the tick
        bool raised;
    };
    const Case cases[] = {
        {11, 1519, true}, {11, 1520, false}, {12, 1019, true}, {12, 1020, false},
        {13, 519, true},  {13, 520, false},  {14, 19, true},   {14, 20, false},
        {12, 0, false},   {14, -5, false},   {11, 1, true},
    };
    for (const Case& c : cases) {
        SetUp();
        Ref<a> enemy = addEnemy(1, 1000, tableOf({{1, c.event, 6}}));
        enemy->behaviourTimer = c.timer;
        update();
        EXPECT_EQ(enemy->behaviour->b() == 6, c.raised)
            << "event " << c.event << " from " << c.timer << " ms";
    }
}

// ---------------------------------------------------------------------------------------------
// Ended animations

// Every animation of the bank ends in its first tick; the table is empty, so only the chains act.
TEST_F(EnemyRules, EndedAnimationsChainByKind) {
    struct Case {
        int32_t kind;
        int32_t animation;
        int32_t next;      // the animation after the tick
        int32_t behaviour; // the behaviour state after the tick
        bool turned;
    };
    const Case cases[] = {
        {1, 16, 18, 1, false}, {0, 16, 16, 12, false}, {1, 14, 21, 1, false}, {1, 15, 20, 1, false},
        {1, 20, 0, 1, false},  {1, 17, 17, 12, false}, {4, 25, 26, 1, false}, {3, 25, 25, 1, false},
        {8, 26, 0, 1, true},   {6, 26, 26, 1, false},  {0, 5, 38, 1, false},  {0, 6, 38, 1, false},
        {1, 5, 5, 1, false},   {0, 39, 39, 12, false}, {1, 39, 39, 1, false},
    };
    for (const Case& c : cases) {
        SetUp();
        Ref<a> enemy = addEnemy(c.kind, 1000, nullptr, Pace::OneTick);
        enemy->respawnsLeft = 1; // a death keeps it listed
        enemy->respawnDelay = 1000;
        canvas->a(enemy, c.animation);
        enemy->grounded = true;
        enemy->a_facing(false);
        update();
        const std::string what =
            "kind " + std::to_string(c.kind) + " after animation " + std::to_string(c.animation);
        EXPECT_EQ(enemy->behaviour->b(), c.behaviour) << what;
        if (c.behaviour != 12) {
            EXPECT_EQ(enemy->state, c.next) << what;
        }
        EXPECT_EQ(enemy->facingRight, c.turned) << what;
    }
}

// ---------------------------------------------------------------------------------------------
// Death

// Dying releases combo x 15 + 35 units of energy in pickups of 6 (the rest in the last one).
TEST_F(EnemyRules, DyingReleasesEnergyByTheComboCounter) {
    struct Case {
        int32_t combo;
        int32_t pickups;
        int32_t last;
    };
    const Case cases[] = {{0, 6, 5}, {1, 9, 2}, {3, 14, 2}, {5, 19, 2}};
    for (const Case& c : cases) {
        SetUp();
        Ref<a> enemy = addEnemy(1, 1000);
        n::comboCounter = c.combo;
        canvas->c(enemy, 10);
        ASSERT_EQ(n::pickupCount, c.pickups) << "combo " << c.combo;
        int32_t total = 0;
        for (int32_t k = 0; k < n::pickupCount; ++k) {
            total += n::pickupValue[k];
        }
        EXPECT_EQ(total, c.combo * 15 + 35) << "combo " << c.combo;
        EXPECT_EQ(n::pickupValue[n::pickupCount - 1], c.last) << "combo " << c.combo;
    }
}

// Kinds 5, 7 and 9 never follow their table; every other kind steps.
TEST_F(EnemyRules, OnlyTheFightingKindsStep) {
    for (int32_t kind = 0; kind <= 10; ++kind) {
        SetUp();
        Ref<a> enemy = addEnemy(kind, 1000, tableOf({{1, 5, 6}}));
        update();
        bool harmless = kind == 5 || kind == 7 || kind == 9;
        EXPECT_EQ(enemy->behaviour->b(), harmless ? 1 : 6) << "kind " << kind;
    }
}

// The last death runs the death script; the bosses stay in the list, every other kind leaves.
TEST_F(EnemyRules, TheLastDeathOfEveryKind) {
    for (int32_t kind = 0; kind <= 10; ++kind) {
        for (bool scripted : {false, true}) {
            SetUp();
            Ref<a> enemy = addEnemy(kind, 1000);
            if (scripted) {
                enemy->script = make<c>();
                Arr<int8_t> words = newArray<int8_t>(6);
                const int8_t bytes[] = {0, 6, 0, 20, 0, 15}; // the player to cell (20, 15)
                for (int32_t k = 0; k < 6; ++k) {
                    words[k] = bytes[k];
                }
                enemy->script->a(words);
            }
            canvas->c(enemy, 12);
            bool boss = kind == 6 || kind == 8 || kind == 10;
            const std::string what = "kind " + std::to_string(kind) + (scripted ? " with a script" : "");
            EXPECT_EQ(listed(enemy), scripted && boss) << what;
            EXPECT_EQ(player().x, scripted ? 20 * cell : playerX) << what;
        }
    }
}

// A kind-6 enemy whose frame starts with image 199 shakes the screen for 500 ms.
TEST_F(EnemyRules, TheKindSixShake) {
    struct Case {
        int32_t kind;
        int32_t image;
        int32_t shake;
    };
    for (Case c : {Case{6, 199, 500}, Case{6, 198, 0}, Case{8, 199, 0}, Case{0, 199, 0}}) {
        SetUp();
        datakit::AnimationBank bank;
        datakit::BankFrame frame;
        frame.parts = {{c.image, 0, 0, 0}, {199, 0, 0, 0}};
        bank.frames = {frame};
        bank.animations.assign(50, {-1, {datakit::AnimationStep{100, 0, 0, 0, 0, 0}}});
        Ref<a> enemy = addEnemy(c.kind, 1000);
        static_cast<o&>(*enemy).a(test::bankOf(bank));
        canvas->a(enemy, 0);
        n::shakeTime = 0;
        update();
        EXPECT_EQ(n::shakeTime, c.shake) << "kind " << c.kind << " showing image " << c.image;
    }
}

} // namespace
} // namespace j2me::rules
