#pragma once
// The enemies' behaviour tables: 34 rows, one per behaviour state, of 16 signed bytes, one per
// event; a positive entry is the state the event leads to. The game picks a table by the enemy's
// kind, and for the boss kinds 6 and 8 also by the level.

#include "game/format/Behaviour.h"
#include "game/format/Level.h"
#include "game/format/Resources.h"
#include "tools/datakit/demo/world/DemoEntries.h"

#include <array>
#include <cstdint>
#include <set>
#include <vector>

namespace datakit::demo {

namespace behaviour {
inline constexpr int stateCount = format::behaviour::stateCount;
inline constexpr int eventCount = format::behaviour::eventCount;

// Table resources.
inline constexpr int32_t kindZero = format::ids::kindZeroBehaviour;
inline constexpr int32_t kindEightLevelSix = format::ids::kindEightLevelSixBehaviour; // and every level but 8
inline constexpr int32_t kindEightLevelEight = format::ids::kindEightLevelEightBehaviour;
inline constexpr int32_t walkers = format::ids::walkersBehaviour; // kinds 1 and 2 (5, 7 and 9 take no steps)
inline constexpr int32_t kindFour = format::ids::kindFourBehaviour;
inline constexpr int32_t kindTen = format::ids::kindTenBehaviour;
inline constexpr int32_t kindThree = format::ids::kindThreeBehaviour;
inline constexpr int32_t kindSixLevelOne = format::ids::kindSixLevelOneBehaviour;
inline constexpr int32_t kindSixLevelTwo = format::ids::kindSixLevelTwoBehaviour;
inline constexpr int32_t kindSixElsewhere = format::ids::kindSixElsewhereBehaviour;

// Events the enemy update raises.
namespace event {
enum : int {
    AnimationEnded = format::behaviour::event::animationEnded,
    WallAhead = format::behaviour::event::wallAhead,
    GapAhead = format::behaviour::event::gapAhead,
    GroundAhead = format::behaviour::event::groundAhead,
    OutOfReach = format::behaviour::event::outOfReach,
    Far = format::behaviour::event::farOff,    // 6 to 8 cells away on the same row
    Middle = format::behaviour::event::midway, // 3 to 6 cells away on the same row
    Close = format::behaviour::event::closeBy, // under 3 cells away, within 5 rows
    After500 = format::behaviour::event::after500,
    After1000 = format::behaviour::event::after1000,
    After1500 = format::behaviour::event::after1500,
    TimeUp = format::behaviour::event::timeUp,
    PlayerUnhurtable = format::behaviour::event::playerUnhurtable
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
