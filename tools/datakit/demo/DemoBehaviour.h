#pragma once
// The enemies' behaviour tables: 34 rows, one per behaviour state, of 16 signed bytes, one per
// event; a positive entry is the state the event leads to. The game picks a table by the enemy's
// kind, and for the boss kinds 6 and 8 also by the level.

#include "tools/datakit/demo/DemoEntries.h"

#include <array>
#include <cstdint>
#include <set>
#include <vector>

namespace datakit::demo {

namespace behaviour {
inline constexpr int stateCount = 34;
inline constexpr int eventCount = 16;

// Table resources.
inline constexpr int32_t kindZero = 19457;
inline constexpr int32_t kindEightLevelSix = 20481; // and every level but 8
inline constexpr int32_t kindEightLevelEight = 20482;
inline constexpr int32_t walkers = 22529; // kinds 1 and 2 (5, 7 and 9 take no steps)
inline constexpr int32_t kindFour = 23553;
inline constexpr int32_t kindTen = 24577;
inline constexpr int32_t kindThree = 26625;
inline constexpr int32_t kindSixLevelOne = 27649;
inline constexpr int32_t kindSixLevelTwo = 27650;
inline constexpr int32_t kindSixElsewhere = 27651;

// Events the enemy update raises.
namespace event {
enum : int {
    AnimationEnded = 1,
    WallAhead = 2,
    GapAhead = 3,
    GroundAhead = 4,
    OutOfReach = 5,
    Far = 6,    // 6 to 8 cells away on the same row
    Middle = 7, // 3 to 6 cells away on the same row
    Close = 8,  // under 3 cells away, within 5 rows
    After500 = 11,
    After1000 = 12,
    After1500 = 13,
    TimeUp = 14,
    PlayerUnhurtable = 15
};
} // namespace event
} // namespace behaviour

using BehaviourTable = std::array<std::array<int8_t, behaviour::eventCount>, behaviour::stateCount>;

struct DemoBehaviour {
    int32_t resource = 0;
    int kind = 0;   // the kind it is written for (1 for the walkers' shared table)
    int level = -1; // the level a boss table is written for, -1 for any
    BehaviourTable table{};
};

std::vector<DemoBehaviour> demoBehaviours();

// The table as the game reads it: row after row.
Bytes encodeBehaviourTable(const BehaviourTable& table);

// The states an enemy of `kind` in `level` can be in under `table`, starting in the states the game
// itself puts enemies in (idle, respawning, and what hits and finishing moves lead to), following
// the table's transitions and the states that pass straight on to others when entered.
std::set<int> reachableStates(const BehaviourTable& table, int kind, int level);

// The table entries when their resources hold tables (the campaign's kinds may be held back).
DemoEntries makeBehaviourTables(bool withKindZero);

} // namespace datakit::demo
