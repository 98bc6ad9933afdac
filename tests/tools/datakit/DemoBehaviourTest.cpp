#include "tools/datakit/demo/DemoBehaviour.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace datakit::demo {
namespace {

using namespace behaviour;

// States that hand the enemy straight on when entered (or, for dying, through its animation).
bool passesStraightOn(int s) {
    return s == 10 || s == 16 || s == 17 || s == 31 || s == 32 || s == 33;
}

// The timer's own end is left out: a 2000 ms timer run down in 20 ms ticks stops at exactly 0 and
// never raises it. An animation's end is left out too: a repeating animation never ends.
bool leavesOnItsTimer(const BehaviourTable& table, int s) {
    for (int e : {event::After500, event::After1000, event::After1500}) {
        if (table[s][e] > 0) {
            return true;
        }
    }
    return false;
}

TEST(DemoBehaviour, TablesHoldThirtyFourRowsOfStatesOnly) {
    for (const DemoBehaviour& b : demoBehaviours()) {
        Bytes bytes = encodeBehaviourTable(b.table);
        ASSERT_EQ(bytes.size(), 544u) << b.resource;
        for (uint8_t entry : bytes) {
            EXPECT_LE(static_cast<int8_t>(entry), 33) << b.resource;
            EXPECT_GE(static_cast<int8_t>(entry), 0) << b.resource;
        }
        // Row 0 is never entered and the dead stay dead: neither leads anywhere.
        for (int e = 0; e < eventCount; ++e) {
            EXPECT_EQ(b.table[0][e], 0) << b.resource;
            EXPECT_EQ(b.table[12][e], 0) << b.resource;
        }
    }
}

TEST(DemoBehaviour, TogetherTheTablesReachEveryBehaviourState) {
    std::set<int> reached;
    for (const DemoBehaviour& b : demoBehaviours()) {
        std::set<int> own = reachableStates(b.table, b.kind, b.level);
        reached.insert(own.begin(), own.end());
    }
    for (int s = 1; s < stateCount; ++s) {
        EXPECT_TRUE(reached.count(s)) << "no table reaches state " << s;
    }
}

TEST(DemoBehaviour, NoReachableStateStrandsAnEnemy) {
    for (const DemoBehaviour& b : demoBehaviours()) {
        for (int s : reachableStates(b.table, b.kind, b.level)) {
            if (s == 1 || s == 12 || passesStraightOn(s)) {
                continue;
            }
            EXPECT_TRUE(leavesOnItsTimer(b.table, s))
                << "table " << b.resource << " keeps an enemy in state " << s << " for good";
        }
    }
}

TEST(DemoBehaviour, EveryFighterAttacksWhenThePlayerIsClose) {
    for (const DemoBehaviour& b : demoBehaviours()) {
        BehaviourTable table = b.table;
        int next = table[1][event::Close];
        EXPECT_GT(next, 1) << b.resource;
        // From idle, the attack must be a real one: it hands on to a state that leaves on its own.
        std::set<int> reached = reachableStates(table, b.kind, b.level);
        EXPECT_TRUE(reached.count(next)) << b.resource;
        // And a player who cannot be hurt is left alone rather than chased.
        EXPECT_EQ(table[1][event::PlayerUnhurtable], 2) << b.resource;
    }
}

TEST(DemoBehaviour, TheCampaignsKindHeldBackLeavesItsResourceOut) {
    auto has = [](const DemoEntries& entries, int32_t id) {
        for (const DemoEntry& e : entries) {
            if (e.id == id) {
                return true;
            }
        }
        return false;
    };
    DemoEntries withZero = makeBehaviourTables(true);
    DemoEntries withoutZero = makeBehaviourTables(false);
    EXPECT_EQ(withZero.size(), 10u);
    EXPECT_TRUE(has(withZero, kindZero));
    EXPECT_FALSE(has(withoutZero, kindZero));
    EXPECT_TRUE(has(withoutZero, kindSixElsewhere));
}

} // namespace
} // namespace datakit::demo
