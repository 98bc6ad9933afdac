#include "tests/game/PlayerScript.h"

#include "game/GameDigest.h"
#include "game/a.h"
#include "game/n.h"
#include "game/q.h"
#include "runtime/bridge/Bridge.h"
#include "runtime/lang/Digest.h"
#include "tests/game/GameRig.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>

namespace veyratest {

namespace {

using j2me::n;
using j2me::q;
template <class T> using Ref = j2me::Ref<T>;

// These are bits that can be set together in one cell, so they are tested with & and not compared
// as whole values.
constexpr int32_t solidFlag = 1, hangFlag = 2, ledgeFlag = 4, springFlag = 32;

// The value of `field` among the player's digest lines.
int32_t playerField(const std::vector<std::string>& lines, const std::string& field) {
    // The lines come from the player's own digest here, so the names have no "n.player." in front.
    // A missing field gives -1.
    std::string prefix = field + "=";
    for (const std::string& line : lines) {
        if (line.rfind(prefix, 0) == 0) {
            return static_cast<int32_t>(std::stoull(line.substr(prefix.size())));
        }
    }
    return -1;
}

bool solidAt(int32_t column, int32_t row) {
    return (q::flagsAt(column, row) & solidFlag) != 0;
}

// The first solid row at or below `row` in `column`, or -1.
int32_t groundBelow(int32_t column, int32_t row) {
    // The search includes `row` itself, so a solid starting cell is returned as the ground.
    for (int32_t r = row; r < q::height; ++r) {
        if (solidAt(column, r)) {
            return r;
        }
    }
    return -1;
}

bool clearColumn(int32_t column, int32_t fromRow, int32_t toRow) {
    // Both ends are included, and one solid cell is enough to fail.
    for (int32_t r = fromRow; r <= toRow; ++r) {
        if (solidAt(column, r)) {
            return false;
        }
    }
    return true;
}

struct Spot {
    int32_t column;
    int32_t row;
};

// A wall's top corner marked as a ledge, with open ground three cells below it on its left.
std::optional<Spot> findLedge() {
    // Rows are searched from the top down, so the highest fitting ledge is taken. The search
    // begins at row 2 because the test looks two rows up.
    for (int32_t row = 2; row < q::height; ++row) {
        for (int32_t column = 3; column < q::width; ++column) {
            int32_t flags = q::flagsAt(column, row);
            // The wall must be solid for three cells and the two columns to its left open, with
            // ground exactly at row + 3. For a ledge in row 11 that means ground in row 14, both
            // under the player and one cell behind it.
            if ((flags & (solidFlag | ledgeFlag)) == (solidFlag | ledgeFlag) && solidAt(column, row + 1) &&
                solidAt(column, row + 2) && !solidAt(column, row - 1) && !solidAt(column, row - 2) &&
                clearColumn(column - 1, row - 2, row + 2) && clearColumn(column - 2, row - 2, row + 2) &&
                groundBelow(column - 1, row) == row + 3 && groundBelow(column - 2, row) == row + 3) {
                return Spot{column, row};
            }
        }
    }
    return std::nullopt;
}

// Three cells of a ceiling to hang from, with ground four to five cells below and open space
// above the middle one.
std::optional<Spot> findCeiling() {
    for (int32_t row = 3; row < q::height; ++row) {
        for (int32_t column = 2; column + 2 < q::width; ++column) {
            bool bar = true;
            for (int32_t k = 0; k < 3; ++k) {
                bar = bar && (q::flagsAt(column + k, row) & hangFlag) != 0 && !solidAt(column + k, row);
            }
            int32_t ground = groundBelow(column + 1, row + 1);
            // The distance matters for the jump: for a bar in row 8 the ground has to be in row 12
            // or 13. The open cells above are for climbing over the bar.
            if (bar && ground >= row + 4 && ground <= row + 5 &&
                clearColumn(column + 1, row + 1, ground - 1) && clearColumn(column + 1, row - 3, row - 1)) {
                // The row returned is the ground's and not the bar's, since that is where the
                // player is placed.
                return Spot{column + 1, ground};
            }
        }
    }
    return std::nullopt;
}

// A springboard cell standing on solid ground with room above.
std::optional<Spot> findSpringboard() {
    for (int32_t row = 4; row + 1 < q::height; ++row) {
        for (int32_t column = 1; column < q::width; ++column) {
            // The springboard's own cell must not be solid, as the player stands in it. The row
            // returned is that of the ground below.
            if ((q::flagsAt(column, row) & springFlag) != 0 && solidAt(column, row + 1) &&
                clearColumn(column, row - 3, row)) {
                return Spot{column, row + 1};
            }
        }
    }
    return std::nullopt;
}

// Ground ending at a column with nothing solid below it down to the level's bottom: the ground's
// last column and its row.
std::optional<Spot> findPit() {
    for (int32_t column = 3; column + 1 < q::width; ++column) {
        // Two empty columns in a row from top to bottom make sure that the fall cannot end on
        // something lower down.
        if (!clearColumn(column + 1, 0, q::height - 1) || !clearColumn(column + 2, 0, q::height - 1)) {
            continue;
        }
        int32_t ground = groundBelow(column, 2);
        // This drops the -1 of a column without ground, and it keeps ground - 3 from going below
        // row 0.
        if (ground > 2 && clearColumn(column, ground - 3, ground - 1) &&
            clearColumn(column - 1, ground - 3, ground - 1)) {
            return Spot{column, ground};
        }
    }
    return std::nullopt;
}

class ScriptRunner {
public:
    ScriptRunner() = default;

    void tick() {
        rig.tick();
        PlayerTick record;
        record.digest = j2me::takeGameDigest(nullptr);
        record.screen = rig.screen();
        if (n::player.get()) {
            std::vector<std::string> lines;
            j2me::DigestContext context;
            context.lines = &lines;
            n::player.get()->digest(context);
            record.state = playerField(lines, "state");
            record.x = static_cast<int16_t>(playerField(lines, "x"));
            record.y = static_cast<int16_t>(playerField(lines, "y"));
        }
        ticks.push_back(record);
        if (std::getenv("PLAYER_SCRIPT_TRACE") != nullptr) {
            std::fprintf(stderr, "%zu screen %d state %d x %d y %d\n", ticks.size(), record.screen,
                         record.state, record.x, record.y);
        }
    }
    void tick(int32_t count) {
        for (int32_t k = 0; k < count && !failed; ++k) {
            tick();
        }
    }
    void hold(int32_t key) { j2me::deliverKeyPressed(key); }
    void let(int32_t key) { j2me::deliverKeyReleased(key); }
    void tap(int32_t key) {
        hold(key);
        tick();
        let(key);
    }
    // Ticks until `done` holds; false (and the run stops) when it does not within `limit` ticks.
    bool until(const std::string& what, const std::function<bool()>& done, int32_t limit) {
        if (failed) {
            return false;
        }
        for (int32_t k = 0; k < limit; ++k) {
            if (done()) {
                return true;
            }
            tick();
        }
        if (done()) {
            return true;
        }
        fail(what);
        return false;
    }
    bool untilState(int32_t state, int32_t limit) {
        return until(
            "state " + std::to_string(state), [state] { return player().state == state; }, limit);
    }
    void fail(const std::string& what) {
        if (!failed) {
            finished = j2me::sys::makeError(what);
        }
        failed = true;
    }
    // Puts the player standing at (x, y), as a level script does, facing right or left.
    void placePlayer(int32_t x, int32_t y, bool right) {
        auto* canvas = dynamic_cast<n*>(j2me::currentGameCanvas());
        if (canvas == nullptr || failed) {
            fail("a canvas to place the player with");
            return;
        }
        Ref<j2me::a> actor = n::player.get();
        canvas->a(actor, x, y);
        actor->a_facing(right);
        canvas->b(actor, n::baseState);
        tick();
    }
    static j2me::a& player() { return *n::player.get(); }

    GameRig rig;
    std::vector<PlayerTick> ticks;
    bool failed = false;
    j2me::sys::Result<void> finished;
};

void startFirstLevel(ScriptRunner& run) {
    run.rig.prefillProgress({.unlockedLevel = 9});
    run.rig.start(800, true);
    run.rig.reachMainMenuFromSavedRecord();
    run.rig.tap(keyFire);
    run.rig.tap(keyFire);
    run.rig.runUntil(screenIntro, 60);
    run.rig.tap(keyRightSoft);
    if (run.rig.screen() != screenPlay || !n::player.get()) {
        run.fail("reaching play");
    }
    // The script tries the player's own moves; the level's enemies, whose blows would cut them
    // short, and its scripts, whose cut-scenes would hold them up, are taken out of it (both have
    // tests of their own).
    n::scriptedCount = 0;
    n::regionCount = 0;
}

int32_t cellSize() {
    // The width is used for heights as well, so the sections count on square cells.
    return q::cellWidth;
}

// At the start: boredom, turning round, running and stopping.
void idleTurnAndRun(ScriptRunner& run) {
    // Boredom needs a long time without keys, so it comes before the first key of the level.
    run.untilState(93, 600);
    run.hold(keyLeft);
    run.untilState(4, 60);
    run.tick(20);
    run.let(keyLeft);
    run.untilState(0, 20);
    run.hold(keyRight);
    run.untilState(4, 60);
    run.tick(30);
    run.let(keyRight);
    run.untilState(0, 20);
}

// The attack chain, blocking, and an air attack.
void fight(ScriptRunner& run) {
    run.tap(keyFire);
    run.untilState(6, 5);
    run.tap(keyFire);
    run.untilState(7, 40);
    run.tap(keyFire);
    run.untilState(8, 40);
    // No further press follows attack 8, so the chain ends and the player stands again.
    run.untilState(0, 80);
    run.hold(keyDown);
    run.untilState(26, 5);
    run.let(keyDown);
    run.untilState(0, 5);
    run.tap(keyUp);
    // The attack is held back until the fall has begun, to get the change from 16 to 12.
    run.untilState(16, 100);
    run.hold(keyFire);
    run.untilState(12, 5);
    run.let(keyFire);
    run.untilState(0, 200);
}

// A ledge three cells up: grab it, let go, grab it again and climb up; once more and attack from it.
void ledges(ScriptRunner& run) {
    std::optional<Spot> ledge = findLedge();
    if (!ledge) {
        run.fail("a ledge in the level");
        return;
    }
    int32_t c = cellSize();
    // The player's half width of 15 puts it right against the wall: for column 20 and cells of 24
    // that is 465.
    int32_t standX = ledge->column * c - 15;
    run.placePlayer(standX, (ledge->row + 3) * c, true);
    run.tap(keyUp);
    run.untilState(35, 60);
    run.tap(keyDown);
    run.untilState(0, 100);
    run.tap(keyUp);
    run.untilState(35, 60);
    run.tap(keyUp);
    run.untilState(36, 5);
    run.untilState(0, 100);
    // Reaching state 0 could also mean a fall back to the ground, so the height is checked too.
    run.until(
        "on the ledge's top", [&] { return run.player().y == ledge->row * c; }, 1);
    // The player is on top of the ledge now and has to be put back at its foot for the second
    // grab.
    run.placePlayer(standX, (ledge->row + 3) * c, true);
    run.tap(keyUp);
    run.untilState(35, 60);
    run.tap(keyFire);
    run.untilState(37, 5);
    run.untilState(0, 100);
}

// Under a ceiling: hang, move along, let go; hang again and climb over it.
void ceilings(ScriptRunner& run) {
    std::optional<Spot> spot = findCeiling();
    if (!spot) {
        run.fail("a ceiling in the level");
        return;
    }
    int32_t c = cellSize();
    // Half a cell is added to stand under the middle of the bar's middle cell.
    run.placePlayer(spot->column * c + c / 2, spot->row * c, true);
    run.tap(keyUp);
    run.untilState(38, 40);
    run.hold(keyRight);
    run.untilState(39, 5);
    run.tick();
    run.let(keyRight);
    run.untilState(38, 5);
    run.tap(keyDown);
    run.untilState(0, 100);
    // Moving along the bar changed the player's x, so it is placed again to have the bar overhead.
    run.placePlayer(spot->column * c + c / 2, spot->row * c, true);
    run.tap(keyUp);
    run.untilState(38, 40);
    run.tap(keyUp);
    run.untilState(13, 5);
    run.untilState(0, 200);
}

// The level's first block: walk into it, push it, pull it back, let go.
void blocks(ScriptRunner& run) {
    if (n::blockCount < 1) {
        run.fail("a block in the level");
        return;
    }
    Ref<j2me::a> block = n::blocks.get()[0];
    int32_t c = cellSize();
    // One cell leads from the block's middle to its left edge, 15 more are half the player's
    // width, and the last cell is the run-up. For a block at 984 and cells of 24 that gives 921.
    run.placePlayer(block->x - c - 15 - c, block->y, true);
    run.hold(keyRight);
    run.untilState(28, 60);
    run.let(keyRight);
    run.tap(keyRight);
    run.untilState(29, 5);
    run.untilState(28, 60);
    run.tap(keyRight);
    // This push comes right after the last one and must be ignored, so the player has to be in 28
    // still.
    run.until(
        "paused", [&] { return run.player().state == 28; }, 1);
    // The pull would be ignored as well during the pause, so the script waits for it to reach 0.
    run.until(
        "the pause ends", [] { return n::pushPause == 0; }, 40);
    run.tap(keyLeft);
    run.untilState(30, 5);
    run.untilState(28, 60);
    run.tap(keyDown);
    run.untilState(0, 5);
}

void springboard(ScriptRunner& run) {
    std::optional<Spot> spot = findSpringboard();
    if (!spot) {
        run.fail("a springboard in the level");
        return;
    }
    int32_t c = cellSize();
    run.placePlayer(spot->column * c + c / 2, spot->row * c, true);
    run.tap(keyUp);
    run.untilState(15, 5);
    // Both conditions are needed, so that the section ends with the player landed and ready for
    // the next one.
    run.until(
        "after the spring", [&] { return run.player().grounded && run.player().state == 0; }, 300);
}

// Off the edge into a pit: the level is lost; retrying puts the player back at the start.
void pit(ScriptRunner& run) {
    std::optional<Spot> spot = findPit();
    if (!spot) {
        run.fail("a pit in the level");
        return;
    }
    int32_t c = cellSize();
    // The player stands at the left edge of the last column with ground, a full cell from the
    // drop.
    run.placePlayer(spot->column * c, spot->row * c, true);
    run.hold(keyRight);
    run.untilState(42, 60);
    run.let(keyRight);
    run.until(
        "the level lost", [&] { return run.rig.screen() == screenQuestion; }, 300);
    // The question gets a tick on screen before Fire answers it.
    run.tick();
    run.tap(keyFire);
    run.until(
        "play again", [&] { return run.rig.screen() == screenPlay; }, 60);
    // These ticks let the player be put back at its start, so that the last record shows it there.
    run.tick(2);
}

} // namespace

PlayerRun runPlayerScript() {
    ScriptRunner run;
    startFirstLevel(run);
    idleTurnAndRun(run);
    fight(run);
    ledges(run);
    ceilings(run);
    blocks(run);
    springboard(run);
    pit(run);
    return {std::move(run.ticks), std::move(run.finished)};
}

} // namespace veyratest
