// The level objects on the first demo level, with objects put next to the player: doors opened and
// closed by scripts and by switches the player strikes, breakables and energy zones releasing
// pickups, and blocks falling onto the ground.
#include "game/a.h"
#include "game/g.h"
#include "game/n.h"
#include "game/o.h"
#include "game/q.h"
#include "runtime/bridge/Bridge.h"
#include "runtime/lang/Trace.h"
#include "tests/game/GameRig.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace veyratest {
namespace {

using j2me::n;
using j2me::Ref;

constexpr int32_t cell = 24; // the demo levels' cells
constexpr int32_t doorBank = 4100, switchBank = 4108, breakableBank = 4120, blockBank = 4116;
constexpr int32_t closed = 0, open = 1, opening = 2, closing = 3;

void enterFirstLevel(GameRig& rig) {
    rig.prefillProgress({});
    rig.start(800);
    rig.reachMainMenuFromSavedRecord();
    rig.tap(keyFire);
    rig.tap(keyFire);
    ASSERT_TRUE(rig.runUntil(screenIntro, 60));
    rig.tap(keyRightSoft);
    ASSERT_EQ(rig.screen(), screenPlay);
    rig.tick(20);
}

n& canvas() {
    return *static_cast<n*>(j2me::currentGameCanvas());
}

Ref<j2me::g> propBank(int32_t id) {
    return n::propBanks[id - 4096];
}

// An actor of a level object's bank showing `animation` at (x, y).
Ref<j2me::a> prop(int32_t bank, int32_t kind, int32_t x, int32_t y, int32_t animation) {
    Ref<j2me::a> actor = j2me::make<j2me::a>();
    actor->kind = static_cast<int8_t>(kind);
    actor->x = static_cast<int16_t>(x);
    actor->y = static_cast<int16_t>(y);
    static_cast<j2me::o&>(*actor).a(propBank(bank));
    actor->a_v(animation);
    return actor;
}

void append(j2me::Static<j2me::Arr<Ref<j2me::a>>>& list, int32_t& count, Ref<j2me::a> actor) {
    j2me::Arr<Ref<j2me::a>> bigger = j2me::newArray<Ref<j2me::a>>(count + 1);
    for (int32_t k = 0; k < count; ++k) {
        bigger[k] = list[k];
    }
    bigger[count] = std::move(actor);
    list = bigger;
    ++count;
}

bool solid(int32_t column, int32_t row) {
    return (j2me::q::flagsAt(column, row) & 1) != 0;
}

// A gate two cells wide and five high standing on the ground `cells` columns right of the player.
struct Gate {
    Ref<j2me::a> door;
    int32_t column, groundRow;
    bool blocks() const {
        for (int32_t row = groundRow - 5; row < groundRow; ++row) {
            for (int32_t k = column - 1; k <= column; ++k) {
                if (!solid(k, row)) {
                    return false;
                }
            }
        }
        return true;
    }
    bool free() const {
        for (int32_t row = groundRow - 5; row < groundRow; ++row) {
            for (int32_t k = column - 1; k <= column; ++k) {
                if (solid(k, row)) {
                    return false;
                }
            }
        }
        return true;
    }
};

Gate addGate(int32_t id, int32_t cells, bool isOpen) {
    Gate gate;
    gate.column = n::player->x / cell + cells;
    gate.groundRow = n::player->y / cell;
    gate.door = prop(doorBank + 1, 1, gate.column * cell, gate.groundRow * cell, isOpen ? open : closed);
    gate.door->id = id;
    for (int32_t row = gate.groundRow - 5; row < gate.groundRow; ++row) {
        for (int32_t k = gate.column - 1; k <= gate.column; ++k) {
            j2me::q::setCell(k, row, isOpen ? 0 : 1);
        }
    }
    append(n::doors, n::doorCount, gate.door);
    return gate;
}

bool runUntilState(GameRig& rig, const j2me::a& actor, int32_t state, int32_t limit = 150) {
    for (int32_t k = 0; k < limit && actor.state != state; ++k) {
        rig.tick();
    }
    return actor.state == state;
}

// Counts the trace lines of one method while the ticks run.
class TraceCount {
public:
    TraceCount() : file(std::tmpfile()) { j2me::setTraceStream(file); }
    ~TraceCount() {
        j2me::setTraceStream(nullptr);
        std::fclose(file);
    }
    int32_t lines(const std::string& signature) {
        std::fflush(file);
        std::rewind(file);
        int32_t count = 0;
        char line[256];
        while (std::fgets(line, sizeof line, file)) {
            count += signature + "\n" == line;
        }
        return count;
    }

private:
    std::FILE* file;
};

// A script's toggle moves only a resting door, and only the last door with the id.
TEST(LevelObjects, ToggleMovesTheLastRestingDoorWithTheId) {
    GameRig rig;
    enterFirstLevel(rig);
    Gate first = addGate(9, 6, false);
    Gate second = addGate(9, 9, false);
    struct Case {
        int32_t from, to;
    };
    for (Case c :
         {Case{closed, opening}, Case{open, closing}, Case{opening, opening}, Case{closing, closing}}) {
        second.door->a_v(c.from);
        canvas().toggleDoor(9);
        EXPECT_EQ(second.door->state, c.to) << "from " << c.from;
        EXPECT_EQ(first.door->state, closed) << "the earlier door with the id stays";
    }
    canvas().toggleDoor(42);
    EXPECT_EQ(first.door->state, closed);
}

// Opening frees the gate's cells when its animation ends; closing blocks them again when it ends,
// but not while the player stands in the gate.
TEST(LevelObjects, ADoorFreesItsCellsWhenOpenAndWaitsForThePlayerToCloseThem) {
    GameRig rig;
    enterFirstLevel(rig);
    Gate gate = addGate(5, 6, false);
    ASSERT_TRUE(gate.blocks());
    canvas().toggleDoor(5);
    rig.tick();
    EXPECT_EQ(gate.door->state, opening);
    EXPECT_TRUE(gate.blocks()) << "still closed while it opens";
    ASSERT_TRUE(runUntilState(rig, *gate.door, open));
    EXPECT_TRUE(gate.free());
    // The player steps into the open gate; the gate waits until it has left.
    int32_t away = n::player->x;
    n::player->x = static_cast<int16_t>(gate.column * cell);
    n::player->b_v();
    canvas().toggleDoor(5);
    rig.tick(60);
    EXPECT_EQ(gate.door->state, closing);
    EXPECT_TRUE(gate.free());
    n::player->x = static_cast<int16_t>(away);
    n::player->b_v();
    ASSERT_TRUE(runUntilState(rig, *gate.door, closed));
    EXPECT_TRUE(gate.blocks());
}

// A switch struck by the player's attack toggles its doors; struck again after its pause it
// toggles them back.
TEST(LevelObjects, StrikingASwitchOpensAndClosesItsDoors) {
    GameRig rig;
    enterFirstLevel(rig);
    Gate gate = addGate(3, 8, false);
    Ref<j2me::a> lever = prop(switchBank, 0, n::player->x + 26, n::player->y, 0);
    lever->id = 3 << 8; // the second of its four door ids
    append(n::switches, n::switchCount, lever);
    ASSERT_TRUE(n::player->facingRight);
    rig.tap(keyFire);
    ASSERT_TRUE(runUntilState(rig, *lever, open)) << "the switch turned on";
    ASSERT_TRUE(runUntilState(rig, *gate.door, open));
    EXPECT_TRUE(gate.free());
    rig.tick(30); // the attack and the switch's pause end
    rig.tap(keyFire);
    ASSERT_TRUE(runUntilState(rig, *lever, closed)) << "the switch turned off";
    ASSERT_TRUE(runUntilState(rig, *gate.door, closed));
    EXPECT_TRUE(gate.blocks());
}

// A breakable takes the player's blows until its health is gone, then breaks, releases pickups
// worth its value and leaves the level.
TEST(LevelObjects, ABrokenBreakableReleasesPickupsAndLeaves) {
    GameRig rig;
    enterFirstLevel(rig);
    Ref<j2me::a> urn = prop(breakableBank, 2, n::player->x + 30, n::player->y, 2);
    urn->id = 25;
    urn->health = n::attackPower + 1; // two blows
    urn->active = true;
    append(n::fourthActors, n::fourthCount, urn);
    int32_t count = n::fourthCount;
    TraceCount trace;
    rig.tap(keyFire);
    rig.tick(25);
    EXPECT_EQ(urn->health, 1);
    EXPECT_EQ(trace.lines("n.d(III)V"), 0);
    rig.tap(keyFire);
    ASSERT_TRUE(runUntilState(rig, *urn, 8 + 2, 30)) << "the breaking animation of its kind";
    EXPECT_EQ(trace.lines("n.d(III)V"), 1);
    rig.tick(40);
    EXPECT_EQ(n::fourthCount, count - 1);
}

// An energy zone releases each of its non-zero values the first time the player touches it, and
// is then used up; a zone out of reach waits.
TEST(LevelObjects, AnEnergyZoneReleasesItsValuesOnce) {
    GameRig rig;
    enterFirstLevel(rig);
    auto addZone = [](int32_t x, int32_t y, int32_t values) {
        int32_t k = n::dataZoneCount;
        for (auto* list :
             {&n::dataZoneX, &n::dataZoneY, &n::dataZoneWidth, &n::dataZoneHeight, &n::dataZoneValues}) {
            j2me::Arr<int32_t> bigger = j2me::newArray<int32_t>(k + 1);
            for (int32_t m = 0; m < k; ++m) {
                bigger[m] = (*list)[m];
            }
            *list = bigger;
        }
        n::dataZoneX[k] = x;
        n::dataZoneY[k] = y;
        n::dataZoneWidth[k] = 4 * cell;
        n::dataZoneHeight[k] = 3 * cell;
        n::dataZoneValues[k] = values;
        ++n::dataZoneCount;
    };
    int32_t before = n::dataZoneCount;
    addZone(n::player->x - 2 * cell, n::player->y - 2 * cell, 6 << 24 | 12 << 8 | 18);
    addZone(n::player->x + 30 * cell, n::player->y - 2 * cell, 6 << 24);
    TraceCount trace;
    rig.tick(3);
    EXPECT_EQ(trace.lines("n.d(III)V"), 3);
    EXPECT_EQ(n::dataZoneCount, before + 1);
    EXPECT_EQ(n::dataZoneX[before], n::player->x + 30 * cell) << "the far zone stays";
}

// An armed trap hurts the player once its first, resting step is over; an unarmed one never does.
TEST(LevelObjects, AnArmedTrapHurtsThePlayerWhenItsSpikesRise) {
    GameRig rig;
    enterFirstLevel(rig);
    constexpr int32_t trapBank = 4119;
    int32_t full = n::player->health;
    Ref<j2me::a> unarmed = prop(trapBank, 0, n::player->x, n::player->y, 0);
    append(n::thirdActors, n::thirdCount, unarmed);
    rig.tick(150);
    EXPECT_EQ(n::player->health, full) << "an unarmed trap";
    EXPECT_EQ(unarmed->step, 0) << "it rests on its first step";
    Ref<j2me::a> armed = prop(trapBank, 0, n::player->x, n::player->y, 0);
    armed->active = true;
    append(n::thirdActors, n::thirdCount, armed);
    int32_t ticks = 0;
    while (ticks < 150 && n::player->health == full) {
        rig.tick();
        ++ticks;
    }
    EXPECT_EQ(n::player->health, full - 100);
    EXPECT_GT(armed->step, 0);
    EXPECT_GT(ticks, 1000 / 20) << "not while the spikes rest (1200 ms)";
}

// A projectile is gone after it hurts the player once, or when it meets a wall.
TEST(LevelObjects, AProjectileHurtsThePlayerOnceOrStopsAtAWall) {
    GameRig rig;
    enterFirstLevel(rig);
    int32_t full = n::player->health;
    Ref<j2me::g> bank = propBank(4117); // any repeating animation serves
    n::launchProjectile(bank, 0, n::player->x, n::player->y - 20, false, 70);
    int32_t ground = n::player->y / cell;
    n::launchProjectile(bank, 0, n::player->x + 12 * cell, ground * cell + cell, false, 70);
    ASSERT_EQ(n::projectileCount, 2);
    rig.tick(2);
    EXPECT_EQ(n::player->health, full - 70);
    EXPECT_EQ(n::projectileCount, 0) << "the one inside the ground is gone as well";
    for (int32_t k = 0; k < 20; ++k) {
        n::launchProjectile(bank, 0, 0, 0, false, 0);
    }
    EXPECT_EQ(n::projectileCount, 16) << "at most 16 fly";
}

// A block with nothing under it falls cell by cell, taking its solid cells along, and comes to
// rest on the ground.
TEST(LevelObjects, ABlockInTheAirFallsOntoTheGround) {
    GameRig rig;
    enterFirstLevel(rig);
    int32_t column = n::player->x / cell + 10;
    int32_t ground = n::player->y / cell;
    ASSERT_TRUE(solid(column - 1, ground) && solid(column, ground)) << "ground under the block";
    int32_t row = ground - 5;
    Ref<j2me::a> block = prop(blockBank, 0, column * cell, row * cell, 0);
    for (int32_t k = column - 1; k <= column; ++k) {
        j2me::q::a(k, row - 1, 1);
        j2me::q::a(k, row - 2, 1);
    }
    append(n::blocks, n::blockCount, block);
    rig.tick(40);
    EXPECT_EQ(block->y, ground * cell);
    for (int32_t k = column - 1; k <= column; ++k) {
        EXPECT_TRUE(solid(k, ground - 1) && solid(k, ground - 2)) << "column " << k;
        EXPECT_FALSE(solid(k, row - 1) || solid(k, row - 2)) << "column " << k;
    }
}

} // namespace
} // namespace veyratest
