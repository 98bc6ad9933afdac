// The enemies' behaviour machines and the enemy update, on a small world of their own: a floor of
// 80 cells, the player standing far to the left, and enemies whose animations all repeat in place
// and carry no boxes, so that no hit is ever exchanged. Their behaviour tables are written here,
// a transition at a time.
#include "game/a.h"
#include "game/c.h"
#include "game/f.h"
#include "game/n.h"
#include "game/q.h"
#include "game/s.h"
#include "game/u.h"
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
constexpr int32_t floorY = floorRow * cell;
constexpr int32_t farX = 1200; // 50 cells from the player: out of reach

class KnownTextCanvas final : public n {
public:
    KnownTextCanvas() : n(make<gametest::NoMidlet>()) {}

    Ref<String> a_LString(int32_t id) override {
        auto found = texts.find(id);
        // An id without an entry gives an empty string object rather than null, so a test fills in
        // only the texts it compares.
        return make<String>(found == texts.end() ? std::u16string() : found->second);
    }

    std::map<int32_t, std::u16string> texts;
};

// A table row by row: {state, event, next state} transitions, every other entry 0.
struct Transition {
    int32_t state;
    int32_t event;
    int32_t next;
};

// Builds one table of stateCount rows by eventCount entries. When two transitions name the same
// state and event, the later one overwrites the earlier.
Arr<Arr<int8_t>> tableOf(const std::vector<Transition>& transitions) {
    Arr<Arr<int8_t>> table = newArray<Arr<int8_t>>(u::stateCount);
    for (int32_t state = 0; state < u::stateCount; ++state) {
        // Each state needs a row of its own before the transitions are written, since the outer
        // array starts out holding only null references.
        table[state] = newArray<int8_t>(u::eventCount);
    }
    for (const Transition& t : transitions) {
        table[t.state][t.event] = static_cast<int8_t>(t.next);
    }
    return table;
}

using test::scriptOf;

// The single step has zeros after its duration, so playing it neither moves an enemy nor ends in
// another animation.
Animation repeating() {
    return {-1, {AnimationStep{100, 0, 0, 0, 0, 0}}};
}

AnimationBank enemyBank() {
    AnimationBank bank;
    BankFrame body;
    body.parts = {{0, 0, 0, 0}};
    bank.frames = {body};
    // Animations 0 to 49 exist. The highest number a test here sets or expects is 42, so a test
    // that needs 50 or more must enlarge the bank first.
    bank.animations.assign(50, repeating());
    return bank;
}

// ---------------------------------------------------------------------------------------------
// The machine

TEST(BehaviourMachine, StepsByTheHighestMarkedEventWithATransition) {
    struct Case {
        const char* what;
        std::vector<int32_t> marked;
        // Equals the new state when a step is taken and -1 when none is, in which case the state
        // stays at 2.
        int32_t result;
        int32_t state;
    };
    // State 2 leads on with events 2 (to 5) and 8 (to 9); event 4's entry is negative.
    const std::vector<Case> cases = {
        {"events 2 and 8: the higher wins", {2, 8}, 9, 9},
        {"event 2 alone", {2}, 5, 5},
        {"a higher event without a transition does not hide a lower one", {2, 11}, 5, 5},
        {"no marked event has a transition", {3, 4, 15}, -1, 2},
        {"nothing marked", {}, -1, 2},
    };
    for (const Case& test : cases) {
        // A new machine for each case keeps the marks and state of one case out of the next.
        u machine;
        machine.a(tableOf({{2, 2, 5}, {2, 8, 9}, {2, 4, -3}}));
        machine.a(2);
        for (int32_t event : test.marked) {
            machine.b(event);
        }
        EXPECT_EQ(machine.a(), test.result) << test.what;
        EXPECT_EQ(machine.b(), test.state) << test.what;
        // This is checked in the cases expecting -1 too: a step that finds no transition still
        // uses up its marks, so an event has to be marked again to count in the next step.
        for (int32_t event = 0; event < u::eventCount; ++event) {
            EXPECT_FALSE(machine.a_Az[event]) << test.what << ": a step clears every mark, event " << event;
        }
    }
}

TEST(BehaviourMachine, WithoutATableKeepsItsMarks) {
    u machine;
    machine.a(3);
    machine.b(7);
    machine.b(16); // no such event: ignored
    EXPECT_EQ(machine.a(), -1);
    // Here the mark survives, unlike after a step that has a table but finds no transition in it.
    EXPECT_TRUE(machine.a_Az[7]);
    EXPECT_EQ(machine.b(), 3);
}

// ---------------------------------------------------------------------------------------------
// The enemy update

class EnemyWorld : public ::testing::Test {
protected:
    // Tests that run through several cases call this again for each one, so it has to rebuild the
    // whole world. The class initialisers come first because they put the statics back to their
    // initial values and would undo settings made before them.
    void SetUp() override {
        s::clinit();
        n::clinit();
        f::a();
        canvas = make<KnownTextCanvas>();
        canvas->a_Ac = newArray<char16_t>(300);
        canvas->c_Ab = newArray<int8_t>(1);
        // The arena score is expected to be this text followed by three digits, as in "SCORE 042".
        canvas->texts[62] = u"SCORE ";
        n::layout(800, 480);
        n::screen = 6;
        // Both tick lengths are 20 ms, so five updates make 100 ms. A test that needs another
        // length sets both after SetUp.
        n::dt = n::dtWorld = 20;
        n::level = 3;
        n::tileWidth = cell;
        n::tileHeight = cell;
        // The grid is 80 by 20 cells of 24 pixels. Row 15 is then filled from end to end, which
        // puts the floor at y = 360.
        q::reset(80, 20, cell, cell);
        for (int32_t column = 0; column < 80; ++column) {
            q::setCell(column, floorRow, 1);
        }
        Ref<a> p = make<a>();
        p->bank = test::bankOf(test::standingPlayerBank());
        n::player = p;
        n::startX = 200;
        n::startY = floorY;
        n::startMirrored = false;
        canvas->I();
        // Room for four enemies. addEnemy appends without checking, so a test can add at most four
        // before the next SetUp.
        n::scriptedActors = newArray<Ref<a>>(4);
        n::scriptedCount = 0;
        enemyBankShared = test::bankOf(enemyBank());
    }

    // An enemy of `kind` standing at x with `table`, in behaviour state 1, as the level gives it.
    Ref<a> addEnemy(int32_t kind, int32_t x, Arr<Arr<int8_t>> table = nullptr) {
        Ref<a> enemy = make<a>();
        enemy->kind = static_cast<int8_t>(kind);
        enemy->active = true;
        // The cast names the base class's overload, which members of the same name in the derived
        // class could hide from a plain call.
        static_cast<o&>(*enemy).a(enemyBankShared);
        canvas->a(enemy, x, floorY);
        // The start position is stored apart from the current one, because a respawn returns the
        // enemy here even after a test has moved it.
        enemy->startX = static_cast<int16_t>(x);
        enemy->startY = static_cast<int16_t>(floorY);
        enemy->initialiseEnemy(n::level);
        // All three slots get the same table, so a test need not know which of them its enemy
        // uses. They belong to the canvas, so the next addEnemy replaces them.
        canvas->behaviourTable0 = table;
        canvas->behaviourTable1 = table;
        canvas->behaviourTable4 = table;
        n::scriptedActors[n::scriptedCount++] = enemy;
        canvas->d(enemy);
        canvas->c(enemy, 1);
        canvas->a(enemy, 0);
        return enemy;
    }

    void update(int32_t ticks = 1) {
        for (int32_t k = 0; k < ticks; ++k) {
            std::string thrown = test::javaExceptionOf([&] { canvas->z(); });
            // A Java exception becomes a test failure that shows its class name. The assertion
            // leaves only this function, so the calling test carries on with its own checks.
            ASSERT_EQ(thrown, "") << "the enemy update raised it";
        }
    }

    static bool listed(const Ref<a>& enemy) {
        // Only the first scriptedCount slots count, whatever the later ones hold, and enemies are
        // compared as objects, not by their values.
        for (int32_t k = 0; k < n::scriptedCount; ++k) {
            if (n::scriptedActors[k].get() == enemy.get()) {
                return true;
            }
        }
        return false;
    }

    Ref<KnownTextCanvas> canvas;
    Ref<g> enemyBankShared;
};

TEST_F(EnemyWorld, EntersItsTablesFirstStateStanding) {
    Ref<a> enemy = addEnemy(0, farX);
    EXPECT_EQ(enemy->behaviour->b(), 1);
    // This is the animation number, 0 from addEnemy, and is separate from the behaviour state
    // checked above.
    EXPECT_EQ(enemy->state, 0);
    EXPECT_EQ(enemy->behaviourTimer, 2000);
    update(10);
    EXPECT_EQ(enemy->x, farX) << "an animation without motion keeps the enemy in place";
    EXPECT_EQ(enemy->y, floorY);
    EXPECT_TRUE(listed(enemy));
}

// The timer of a state entered at 2000 ms raises 11 below 1500 ms and 14 below 0 ms, and only
// while it was above 0 at the start of the tick.
TEST_F(EnemyWorld, BehaviourTimerEventsFollowTheTickLength) {
    struct Case {
        int32_t tick;
        int32_t event;
        int32_t firstTick; // the tick on which the event leads on; 0 when never
    };
    // With 20 ms ticks the timer is exactly 1500 after 25 ticks, which is not yet below it, so
    // event 11 comes on tick 26. After 100 ticks it is exactly 0 and no longer runs, so event 14
    // never comes. With 30 ms ticks it goes from 1520 to 1490 on tick 17, and from 20 to -10 on
    // tick 67.
    const std::vector<Case> cases = {
        {20, 11, 26},
        {20, 14, 0},
        {30, 11, 17},
        {30, 14, 67},
    };
    for (const Case& test : cases) {
        SetUp();
        n::dt = n::dtWorld = test.tick;
        Ref<a> enemy = addEnemy(0, farX, tableOf({{2, test.event, 6}}));
        canvas->c(enemy, 2);
        int32_t tookIt = 0;
        // The shortest tick makes 150 updates last 3000 ms, well past the 2000 ms of the timer, so
        // an event that has not come by then is taken as never coming.
        for (int32_t k = 1; k <= 150 && tookIt == 0; ++k) {
            update();
            if (enemy->behaviour->b() == 6) {
                tookIt = k;
            }
        }
        EXPECT_EQ(tookIt, test.firstTick)
            << "event " << test.event << " with ticks of " << test.tick << " ms";
    }
}

TEST_F(EnemyWorld, EventsOfTheSituationLeadOnAndTheHighestWins) {
    // Within 3 cells (event 8) the table's entry for 8 beats the one for ground ahead (4).
    Ref<a> enemy = addEnemy(0, 200 + 2 * cell, tableOf({{1, 4, 6}, {1, 8, 9}}));
    update();
    EXPECT_EQ(enemy->behaviour->b(), 9);

    // In a fresh world the enemy stands 1000 pixels from the player. Event 8 is not raised there,
    // so its entry does not count although it is the higher one, and event 5 leads to state 6.
    SetUp();
    Ref<a> far = addEnemy(0, farX, tableOf({{1, 5, 6}, {1, 8, 9}}));
    update();
    EXPECT_EQ(far->behaviour->b(), 6) << "out of reach: event 5";
}

TEST_F(EnemyWorld, NoStepDuringACutsceneSoTheMarksGather) {
    Ref<a> enemy = addEnemy(0, farX, tableOf({{1, 5, 6}}));
    n::cutscene = true;
    update(3);
    EXPECT_EQ(enemy->behaviour->b(), 1);
    // The mark made during the cutscene is still set after three ticks, because no step has
    // cleared it.
    EXPECT_TRUE(enemy->behaviour->a_Az[5]);
    n::cutscene = false;
    update();
    EXPECT_EQ(enemy->behaviour->b(), 6);
}

TEST_F(EnemyWorld, DeathCountsForTheArenaAndItsScore) {
    struct Case {
        int32_t level;
        int32_t scoreBefore;
        int32_t scoreAfter;
        const char16_t* text;
    };
    // At level 10 a death adds one to the score, which stops at 999 and is written with three
    // digits. At level 3 the score stays at 5 and no text is checked, yet the number of enemies
    // remaining still drops from 3 to 2.
    const std::vector<Case> cases = {
        {10, 0, 1, u"SCORE 001"},
        {10, 41, 42, u"SCORE 042"},
        {10, 999, 999, u"SCORE 999"},
        {3, 5, 5, nullptr},
    };
    for (const Case& test : cases) {
        SetUp();
        // The level has to be set before addEnemy, which initialises the enemy for the current
        // level.
        n::level = test.level;
        n::arenaLocked = true;
        n::arenaRemaining = 3;
        n::arenaScore = test.scoreBefore;
        Ref<a> enemy = addEnemy(0, farX);
        // State 12 is death. Everything checked below happens on entering it, without an update in
        // between.
        canvas->c(enemy, 12);
        EXPECT_EQ(n::arenaRemaining, 2) << "level " << test.level;
        EXPECT_EQ(n::arenaScore, test.scoreAfter) << "level " << test.level;
        if (test.text) {
            ASSERT_TRUE(n::arenaScoreText.get());
            EXPECT_EQ(n::arenaScoreText.get()->text(), std::u16string(test.text));
        }
        EXPECT_FALSE(listed(enemy)) << "no respawns left and no script: it leaves the list";
    }
}

TEST_F(EnemyWorld, ComesBackAtItsStartAfterItsRespawnDelay) {
    struct Case {
        int32_t level;
        int32_t respawnsAfter;
    };
    // A respawn uses up one of the two at level 3, while at level 10 the count stays at 2.
    for (const Case& test : {Case{3, 1}, Case{10, 2}}) {
        SetUp();
        n::level = test.level;
        // A returning enemy starts in state 30. Out of the player's reach, event 5 then leads it
        // to state 1, one tick after its return.
        Ref<a> enemy = addEnemy(0, farX, tableOf({{30, 5, 1}}));
        enemy->respawnsLeft = 2;
        enemy->respawnDelay = 100;
        // It dies three cells from its start, so standing at farX afterwards shows that it was
        // moved back.
        canvas->a(enemy, farX + 3 * cell, floorY);
        canvas->c(enemy, 12);
        EXPECT_FALSE(enemy->active);
        EXPECT_TRUE(listed(enemy));
        update(4);
        EXPECT_FALSE(enemy->active) << "80 of the 100 ms have passed";
        // The fifth tick of 20 ms completes the delay of 100 ms.
        update();
        EXPECT_TRUE(enemy->active) << "level " << test.level;
        EXPECT_EQ(enemy->behaviour->b(), 30);
        EXPECT_EQ(enemy->x, farX);
        EXPECT_EQ(enemy->y, floorY);
        EXPECT_EQ(enemy->state, 3);
        EXPECT_EQ(enemy->respawnsLeft, test.respawnsAfter) << "level " << test.level;
        update();
        EXPECT_EQ(enemy->behaviour->b(), 1) << "its table takes it on";
    }
}

// The last death runs the enemy's script; a boss stays in the list, left to its script.
TEST_F(EnemyWorld, TheLastDeathRunsTheDeathScript) {
    for (int32_t kind : {0, 6}) {
        SetUp();
        Ref<a> enemy = addEnemy(kind, farX);
        enemy->script = make<c>();
        enemy->script->a(scriptOf({6, 20, floorRow})); // put the player at cell 20 of the floor
        canvas->c(enemy, 12);
        // The player is already at x = 480 before any update, so the script ran while the enemy
        // was entering its death state.
        EXPECT_EQ(n::player.get()->x, 20 * cell) << "kind " << kind;
        EXPECT_TRUE(enemy->script->a_z);
        EXPECT_EQ(listed(enemy), kind == 6) << "kind " << kind;
        update();
        EXPECT_EQ(enemy->behaviour->b(), 12) << "a dead enemy is passed over";
    }
}

// After a finishing move the animation the enemy played decides: it stands again, a boss with
// phases left comes back with fresh health, or it dies (a boss's death ends the veyralust mode).
TEST_F(EnemyWorld, TheFinishingMovesOutcomeFollowsTheEnemysLastAnimation) {
    struct Case {
        int32_t kind;
        int32_t animation;
        int32_t phases;
        int32_t state;
        int32_t health; // -1: not checked
        int32_t meter;
    };
    // Kind 6 after animation 38 comes back with 500 health while a phase is left; with none it
    // dies and the meter falls to 0. Phases do not help after every animation: kind 8 dies after
    // animation 31 with two left. Kind 10 can die as well, but the meter then stays at 100.
    const std::vector<Case> cases = {
        {0, 28, 0, 5, -1, 100},  {0, 27, 0, 12, -1, 100},  {3, 35, 0, 1, -1, 100},   {4, 30, 0, 12, -1, 100},
        {6, 42, 0, 1, -1, 100},  {6, 38, 1, 1, 500, 100},  {6, 38, 0, 12, -1, 0},    {8, 29, 0, 1, -1, 100},
        {8, 28, 2, 1, 500, 100}, {8, 31, 2, 12, -1, 0},    {10, 28, 0, 12, -1, 100}, {10, 28, 1, 1, 500, 100},
        {10, 32, 0, 1, -1, 100}, {10, 30, 1, 12, -1, 100},
    };
    for (const Case& test : cases) {
        SetUp();
        Ref<a> enemy = addEnemy(test.kind, farX);
        // Set after addEnemy, which leaves the enemy in animation 0, and before state 32, whose
        // outcome depends on it.
        canvas->a(enemy, test.animation);
        enemy->phases = test.phases;
        // Health of 1 and a full meter make both outcomes visible: a refill to 500 and a drop to
        // 0.
        enemy->health = 1;
        n::veyralustMeter = 100;
        canvas->c(enemy, 32);
        const std::string what = "kind " + std::to_string(test.kind) + " after animation " +
                                 std::to_string(test.animation) + " with " + std::to_string(test.phases) +
                                 " phases";
        EXPECT_EQ(enemy->behaviour->b(), test.state) << what;
        if (test.health >= 0) {
            EXPECT_EQ(enemy->health, test.health) << what;
        }
        EXPECT_EQ(n::veyralustMeter, test.meter) << what;
    }
}

TEST_F(EnemyWorld, HazardsAndFallingOutOfTheGridKill) {
    Ref<a> burnt = addEnemy(0, farX, tableOf({{10, 1, 12}}));
    // The cell under the enemy, column 50 of row 15, keeps its floor value 1 and gains the bit
    // 0x40 that makes it burn, so the enemy still has ground to stand on.
    q::setCell(farX / cell, floorY / cell, 1 | 0x40);
    Ref<a> lost = addEnemy(1, 600);
    // Moved to the lower limit of the grid, this enemy is expected to leave the list within one
    // tick.
    canvas->a(lost, 600, q::maxY);
    update();
    EXPECT_FALSE(listed(lost));
    EXPECT_EQ(burnt->behaviour->b(), 10);
    EXPECT_EQ(burnt->state, 39) << "kind 0 burns in its own animation";
    // With its invulnerable time cleared, only the dying state can keep the enemy from being burnt
    // again. A second burn would raise event 1 and lead to state 12.
    burnt->invulnerableTime = 0;
    update();
    EXPECT_EQ(burnt->behaviour->b(), 10) << "a dying enemy is not burnt again";
}

TEST_F(EnemyWorld, WalksOffAnEdgeAndFalls) {
    Ref<a> enemy = addEnemy(1, farX);
    // Clears columns 48 to 52, so the gap runs from x = 1152 to 1272 and no floor is left close to
    // the enemy at 1200.
    for (int32_t column = farX / cell - 2; column <= farX / cell + 2; ++column) {
        q::setCell(column, floorRow, 0);
    }
    update();
    EXPECT_EQ(enemy->state, 38);
    EXPECT_FALSE(enemy->grounded);
}

} // namespace
} // namespace j2me
