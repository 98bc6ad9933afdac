// The enemies' behaviour tables: one per enemy kind (and per level for the boss kinds 6
// and 8), each saying for every behaviour state which event leads to which state.

#include "tools/datakit/demo/fighters/DemoBehaviour.h"

#include <initializer_list>
#include <utility>

namespace datakit::demo {
namespace {

using namespace behaviour::event;

// Behaviour states by what they stand for in the demo's fighters. States without an entry action of
// their own keep the animation they find, so they serve as pauses.
namespace state {
enum : int {
    Idle = format::behaviour::state::idle,
    Wait = 2, // holds back while the player cannot be hurt
    Run = format::behaviour::state::run,
    LungeOrThrust = 4,                           // kinds 3 and 4
    Recover = format::behaviour::state::recover, // back on guard after an attack, facing the player
    PauseA = 6,
    Hurt = format::behaviour::state::hurt,
    PauseB = 8,
    PauseC = 9,
    Dying = format::behaviour::state::dying,
    Dazed = format::behaviour::state::dazed,
    Dead = format::behaviour::state::dead,
    PauseD = 13,
    PauseE = 14,
    PauseF = 15,
    LeapAttack = 16,  // one of the two leaps (18 or 21)
    HeavyAttack = 17, // 4 or 24 at random
    Chop = 18,
    BossSweep = 19,
    BossSpin = 20,
    Thrust = 21,
    BossSlam = 22,
    BossCharge = 23,
    Special = 24,
    Walk = 25,
    PauseG = 26,
    Block = format::behaviour::state::block,
    Dodge = format::behaviour::state::dodge,
    Held = format::behaviour::state::held, // in a finishing move
    Rising = format::behaviour::state::rising,
    TurnToPlayer = 31,
    AfterFinish = 32,
    LookAhead = 33
};
} // namespace state

// The timer's last say: the timer starts at 2000 ms and stops at exactly 0 in the game's 20 ms ticks,
// so its own end (TimeUp) is never raised there; its 1500 ms mark is, in every tick of its last
// 500 ms. Every state that waits for something leaves on it should that never come.
constexpr int GiveUp = After1500;

class TableBuilder {
public:
    TableBuilder& on(int from, std::initializer_list<std::pair<int, int>> transitions) {
        for (auto [event, to] : transitions) {
            table[from][event] = static_cast<int8_t>(to);
        }
        return *this;
    }
    BehaviourTable table{};
};

// What every fighter shares: it rises back into its guard, comes back from being hurt, blocking,
// dodging and dazes, and leaves a finishing move through the state that sorts out its outcome.
void addCommonRows(TableBuilder& t) {
    // A player in reach but beyond the near distances (8 to 12 cells) is walked up to.
    t.on(state::Idle, {{GroundAhead, state::Walk}});
    // A player who cannot be hurt (after a blow, 250 ms) is given a breath, then faced again.
    t.on(state::Wait, {{After500, state::Idle}});
    t.on(state::Hurt, {{AnimationEnded, state::Idle}, {GiveUp, state::Idle}});
    t.on(state::Dazed, {{GiveUp, state::Idle}});
    t.on(state::Block, {{AnimationEnded, state::Idle}, {GiveUp, state::Idle}});
    t.on(state::Dodge, {{AnimationEnded, state::Idle}, {GiveUp, state::Idle}});
    t.on(state::Held, {{AnimationEnded, state::AfterFinish}, {GiveUp, state::AfterFinish}});
    t.on(state::Rising, {{AnimationEnded, state::Idle}, {GiveUp, state::Idle}});
    // Turning round may repeat its animation: half a second is enough to turn.
    t.on(state::TurnToPlayer, {{AnimationEnded, state::Idle}, {After500, state::Idle}});
    t.on(state::AfterFinish, {{GiveUp, state::Idle}});
}

// An attack returns to guard when its animation ends, or when its time is up should it repeat.
void attackRow(TableBuilder& t, int attack) {
    t.on(attack, {{AnimationEnded, state::Recover}, {GiveUp, state::Recover}});
}

void addRunning(TableBuilder& t, int attack) {
    t.on(state::Run, {{WallAhead, state::Idle},
                      {GapAhead, state::Idle},
                      {Close, attack},
                      {GiveUp, state::Idle},
                      {PlayerUnhurtable, state::Wait}});
}

// Approach on foot: walk from afar, stop at walls and out of reach, look before a gap.
void addWalking(TableBuilder& t, int attack) {
    t.on(state::Walk, {{WallAhead, state::Idle},
                       {GapAhead, state::LookAhead},
                       {OutOfReach, state::Idle},
                       {Close, attack},
                       {GiveUp, state::Idle},
                       {PlayerUnhurtable, state::Wait}});
    addRunning(t, attack); // a look ahead at a gap may send it running
}

// Kind 0, the hooded cleaver: walks up, runs in from the middle distance, leaps at the player when
// close, and pauses a second after every leap: the opening a player waits for.
BehaviourTable kindZeroTable() {
    TableBuilder t;
    addCommonRows(t);
    t.on(state::Idle, {{Far, state::Walk},
                       {Middle, state::Run},
                       {Close, state::LeapAttack},
                       {PlayerUnhurtable, state::Wait}});
    addWalking(t, state::LeapAttack);
    attackRow(t, state::Chop);
    attackRow(t, state::Thrust);
    t.on(state::Recover, {{After1000, state::Idle}});
    t.on(state::Hurt, {{AnimationEnded, state::Block}, {GiveUp, state::Idle}});
    return t.table;
}

// Kinds 1 and 2, the heavy walkers: they never run, and stand a little longer after an attack.
BehaviourTable walkersTable() {
    TableBuilder t;
    addCommonRows(t);
    t.on(state::Idle, {{Far, state::Walk},
                       {Middle, state::Walk},
                       {Close, state::LeapAttack},
                       {PlayerUnhurtable, state::Wait}});
    addWalking(t, state::LeapAttack);
    attackRow(t, state::Chop);
    attackRow(t, state::Thrust);
    t.on(state::Recover, {{After1500, state::Idle}});
    return t.table;
}

// Kind 3, the duellist: lunges or cuts low when close, and between attacks keeps its distance in a
// watchful pause that turns into an attack when the player steps in.
BehaviourTable kindThreeTable() {
    TableBuilder t;
    addCommonRows(t);
    t.on(state::Idle, {{Far, state::Walk},
                       {Middle, state::Walk},
                       {Close, state::HeavyAttack},
                       {PlayerUnhurtable, state::Wait}});
    addWalking(t, state::HeavyAttack);
    attackRow(t, state::LungeOrThrust);
    attackRow(t, state::Special);
    t.on(state::Recover, {{After500, state::PauseG}});
    t.on(state::PauseG, {{Close, state::HeavyAttack}, {After1000, state::Idle}});
    return t.table;
}

// Kind 4, the spearman: charges from the middle distance and thrusts or sweeps when close.
BehaviourTable kindFourTable() {
    TableBuilder t;
    addCommonRows(t);
    t.on(state::Idle, {{Far, state::Walk},
                       {Middle, state::Run},
                       {Close, state::HeavyAttack},
                       {PlayerUnhurtable, state::Wait}});
    addWalking(t, state::HeavyAttack);
    attackRow(t, state::LungeOrThrust);
    attackRow(t, state::Special);
    t.on(state::Recover, {{After500, state::PauseB}});
    t.on(state::PauseB, {{Close, state::Block}, {After1000, state::Idle}});
    return t.table;
}

// Kind 6, the warden boss: in level 1 a chopper only, in level 2 also a sweeping and a spinning
// blow, in later levels every blow it has, the slam and the charge among them.
BehaviourTable kindSixTable(int stage) {
    TableBuilder t;
    addCommonRows(t);
    t.on(state::Idle, {{Far, state::Walk},
                       {Middle, stage >= 2 ? state::BossSweep : state::Walk},
                       {Close, state::LeapAttack},
                       {PlayerUnhurtable, state::Wait}});
    addWalking(t, state::LeapAttack);
    attackRow(t, state::Chop);
    attackRow(t, state::BossSweep);
    t.on(state::Recover, {{After1000, state::Idle}});
    if (stage >= 2) {
        attackRow(t, state::BossSpin);
        t.on(state::Recover, {{Close, state::BossSpin}, {After1000, state::Idle}});
    }
    if (stage >= 3) {
        attackRow(t, state::Thrust);
        attackRow(t, state::BossSlam);
        attackRow(t, state::BossCharge);
        attackRow(t, state::Special);
        t.on(state::Idle, {{Far, state::BossCharge}});
        t.on(state::Recover, {{After500, state::PauseD}});
        t.on(state::PauseD, {{Close, state::BossSlam}, {After1000, state::PauseE}});
        t.on(state::PauseE, {{Middle, state::Special}, {After1000, state::Idle}});
        t.on(state::Wait, {{PlayerUnhurtable, state::PauseF}, {GiveUp, state::Idle}});
        t.on(state::PauseF, {{After1000, state::Idle}});
    }
    return t.table;
}

// Kind 8, the captain boss: blocks what comes from the front, so it turns to the player after each
// attack; in level 8 it also runs in and waits out a moment after recovering.
BehaviourTable kindEightTable(bool levelEight) {
    TableBuilder t;
    addCommonRows(t);
    t.on(state::Idle, {{Far, state::Walk},
                       {Middle, levelEight ? state::Run : state::Walk},
                       {Close, state::LeapAttack},
                       {PlayerUnhurtable, state::Wait}});
    addWalking(t, state::LeapAttack);
    attackRow(t, state::Chop);
    attackRow(t, state::Thrust);
    t.on(state::Recover, {{After1000, state::TurnToPlayer}});
    if (levelEight) {
        t.on(state::Recover, {{After500, state::PauseC}});
        t.on(state::PauseC, {{Close, state::LeapAttack}, {After1000, state::TurnToPlayer}});
    }
    return t.table;
}

// Kind 10, the gatekeeper: runs in, alternates its leaps with its own special blow, and stands its
// ground between them.
BehaviourTable kindTenTable() {
    TableBuilder t;
    addCommonRows(t);
    t.on(
        state::Idle,
        {{Far, state::Walk}, {Middle, state::Run}, {Close, state::Special}, {PlayerUnhurtable, state::Wait}});
    addWalking(t, state::Special);
    attackRow(t, state::Special);
    attackRow(t, state::Chop);
    attackRow(t, state::Thrust);
    t.on(state::Recover, {{After500, state::PauseA}});
    t.on(state::PauseA, {{Close, state::LeapAttack}, {After1000, state::TurnToPlayer}});
    return t.table;
}

void addAll(std::set<int>& to, std::initializer_list<int> states) {
    to.insert(states.begin(), states.end());
}

// States that pass straight on when entered, by kind and level.
std::set<int> passedOnTo(int s, int kind, int level) {
    std::set<int> next;
    switch (s) {
    case state::Dying:
        addAll(next, {state::Dead});
        break;
    case state::Dazed:
        addAll(next, {state::Dead}); // the next landed hit
        break;
    case state::LeapAttack:
        if (kind == 6 && level != 7) {
            addAll(next, {state::Chop});
        } else {
            addAll(next, {state::Chop, state::Thrust});
        }
        break;
    case state::HeavyAttack:
        addAll(next, {state::LungeOrThrust, state::Special});
        break;
    case state::TurnToPlayer:
        addAll(next, {state::Idle});
        break;
    case state::AfterFinish:
        addAll(next, {kind == 0 ? state::Recover : state::Idle, state::Dead});
        break;
    case state::LookAhead:
        addAll(next, {state::Idle, state::Run});
        break;
    default:
        break;
    }
    // Kind 0 comes down from its leaps falling, and lands on guard.
    if (kind == 0 && (s == state::Chop || s == state::Thrust)) {
        addAll(next, {state::Recover});
    }
    return next;
}

// Where the game itself puts an enemy: idle at the start, rising on respawn, and what hits,
// defences and finishing moves lead to.
std::set<int> statesTheGameEnters(int kind) {
    std::set<int> states = {state::Idle, state::Rising, state::Hurt, state::Dying, state::Held};
    if (!format::level::isBoss(kind)) {
        states.insert(state::Dazed);
    }
    if (kind == 3 || kind == 4 || kind == 6) {
        states.insert(state::Dodge);
    }
    if (kind == 4 || kind == 6 || kind == 8 || kind == 10) {
        states.insert(state::Block);
    }
    return states;
}

} // namespace

std::vector<DemoBehaviour> demoBehaviours() {
    return {
        {behaviour::kindZero, 0, -1, kindZeroTable()},
        {behaviour::walkers, 1, -1, walkersTable()},
        {behaviour::kindThree, 3, -1, kindThreeTable()},
        {behaviour::kindFour, 4, -1, kindFourTable()},
        {behaviour::kindSixLevelOne, 6, 1, kindSixTable(1)},
        {behaviour::kindSixLevelTwo, 6, 2, kindSixTable(2)},
        {behaviour::kindSixElsewhere, 6, 7, kindSixTable(3)},
        {behaviour::kindEightLevelSix, 8, 6, kindEightTable(false)},
        {behaviour::kindEightLevelEight, 8, 8, kindEightTable(true)},
        {behaviour::kindTen, 10, -1, kindTenTable()},
    };
}

Bytes encodeBehaviourTable(const BehaviourTable& table) {
    Bytes bytes;
    for (const auto& row : table) {
        for (int8_t entry : row) {
            bytes.push_back(static_cast<uint8_t>(entry));
        }
    }
    return bytes;
}

std::set<int> reachableStates(const BehaviourTable& table, int kind, int level) {
    std::set<int> reached;
    std::vector<int> open;
    for (int s : statesTheGameEnters(kind)) {
        open.push_back(s);
    }
    while (!open.empty()) {
        int s = open.back();
        open.pop_back();
        if (!reached.insert(s).second) {
            continue;
        }
        for (int8_t to : table[s]) {
            if (to > 0) {
                open.push_back(to);
            }
        }
        for (int to : passedOnTo(s, kind, level)) {
            open.push_back(to);
        }
    }
    return reached;
}

DemoEntries makeBehaviourTables(bool withKindZero) {
    DemoEntries entries;
    for (const DemoBehaviour& b : demoBehaviours()) {
        if (b.kind != 0 || withKindZero) {
            entries.push_back({b.resource, encodeBehaviourTable(b.table)});
        }
    }
    return entries;
}

} // namespace datakit::demo
