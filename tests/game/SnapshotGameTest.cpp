// Snapshots of the running game in one process: a restore goes back to the snapshot's tick and the
// ticks after it repeat digest for digest and picture for picture, also for a snapshot taken
// before the first tick; a snapshot that cannot be read leaves the game running as it was.
#include "game/GameDigest.h"
#include "runtime/bridge/Bridge.h"
#include "tests/game/GameRig.h"
#include "tests/support/ResultChecks.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

namespace {

using vptest::failed;
using vptest::failedWith;
using vptest::succeeded;

struct Moment {
    uint64_t digest = 0;
    std::vector<uint32_t> picture;

    bool operator==(const Moment&) const = default;
};

Moment now() {
    const j2me::PictureView screen = j2me::screenPicture();
    return {j2me::takeGameDigest(nullptr),
            std::vector<uint32_t>(screen.pixels, screen.pixels + std::size_t(screen.width) * screen.height)};
}

// The splash screens skipped, the main menu reached and a menu entry stepped through: ticks that
// change the screens, the menus and the music.
// `from` counts the steps played before, so that a run in parts presses where a whole run does.
void play(veyratest::GameRig& rig, std::vector<Moment>& moments, int32_t steps, int32_t from = 0) {
    for (int32_t i = from; i < from + steps; ++i) {
        if (i % 37 == 5) {
            rig.tap(j2me::Canvas::FIRE_KEY);
        } else {
            rig.tick();
        }
        moments.push_back(now());
    }
}

TEST(GameSnapshot, ARestoreRepeatsTheTicksThatFollowedTheSnapshot) {
    for (const int32_t ticksBefore : {0, 150}) {
        SCOPED_TRACE(ticksBefore);
        veyratest::GameRig rig;
        // A state does not hold the game's save record, which the first tick reads: the record is
        // there from the start, as the game leaves it.
        rig.prefillProgress(veyratest::ProgressRecord{});
        rig.start();
        std::vector<Moment> ignored;
        play(rig, ignored, ticksBefore);
        const Moment atSnapshot = now();
        for (const auto use : {j2me::SnapshotUse::InProcess, j2me::SnapshotUse::File}) {
            const j2me::sys::Result<std::vector<uint8_t>> snapshot = j2me::takeSnapshot(use);
            ASSERT_TRUE(snapshot.ok()) << snapshot.errorText();
            std::vector<Moment> first, second;
            play(rig, first, 200, ticksBefore);
            ASSERT_TRUE(succeeded(j2me::restoreSnapshot(*snapshot)));
            EXPECT_TRUE(now() == atSnapshot) << "the restored game is the saved one";
            play(rig, second, 200, ticksBefore);
            for (std::size_t tick = 0; tick < first.size(); ++tick) {
                ASSERT_TRUE(first[tick] == second[tick]) << "tick " << tick << " after the snapshot";
            }
            ASSERT_TRUE(succeeded(j2me::restoreSnapshot(*snapshot)));
        }
    }
}

TEST(GameSnapshot, ASnapshotThatCannotBeReadLeavesTheGameRunningAsItWas) {
    std::vector<Moment> expected;
    {
        veyratest::GameRig rig;
        rig.start();
        play(rig, expected, 300);
    }
    veyratest::GameRig rig;
    rig.start();
    std::vector<Moment> played;
    play(rig, played, 150);
    const j2me::sys::Result<std::vector<uint8_t>> snapshot = j2me::takeSnapshot(j2me::SnapshotUse::File);
    ASSERT_TRUE(snapshot.ok()) << snapshot.errorText();
    const std::vector<uint8_t>& bytes = *snapshot;
    std::vector<uint8_t> roots = bytes;
    roots.pop_back();
    j2me::sys::Result<std::vector<uint8_t>> inProcess = j2me::takeSnapshot(j2me::SnapshotUse::InProcess);
    ASSERT_TRUE(inProcess.ok()) << inProcess.errorText();
    std::vector<uint8_t> otherRun = std::move(inProcess).value();
    otherRun[12] ^= 1;
    const std::vector<std::vector<uint8_t>> damaged = {
        {},
        std::vector<uint8_t>(bytes.begin(), bytes.begin() + std::ptrdiff_t(bytes.size() / 2)),
        roots,
        otherRun,
    };
    for (const std::vector<uint8_t>& snapshotBytes : damaged) {
        EXPECT_TRUE(failed(j2me::restoreSnapshot(snapshotBytes)));
    }
    play(rig, played, 150, 150);
    ASSERT_EQ(played.size(), expected.size());
    for (std::size_t tick = 0; tick < played.size(); ++tick) {
        ASSERT_TRUE(played[tick] == expected[tick]) << "tick " << tick;
    }
}

TEST(GameSnapshot, NothingIsTakenBeforeTheGameStarts) {
    const j2me::sys::Result<void, j2me::SnapshotRefusal> possible = j2me::checkSnapshotPossible();
    ASSERT_FALSE(possible.ok());
    EXPECT_EQ(possible.errorText(), "the game has not started");
    EXPECT_FALSE(possible.error().waitsForPassEnd);
    const j2me::sys::Result<std::vector<uint8_t>> snapshot = j2me::takeSnapshot();
    ASSERT_FALSE(snapshot.ok());
    EXPECT_EQ(snapshot.errorText(), "the game has not started");
    EXPECT_TRUE(failedWith(j2me::restoreSnapshot(std::vector<uint8_t>(64, 0)), "the game has not started"));
}

} // namespace

namespace {

// Rewinding goes back tick by tick through the pictures and digests the game had, the keys of the
// ticks played again included, and stops at the oldest keyframe it keeps.
TEST(GameRewind, EachStepGoesBackOneTickToTheMomentTheGameHadThere) {
    veyratest::GameRig rig;
    rig.start();
    j2me::enableRewind(8, 200, std::size_t(64) << 20);
    std::vector<Moment> moments;
    for (int32_t tick = 0; tick < 300; ++tick) {
        if (tick % 23 == 5) {
            j2me::deliverKeyPressed(j2me::Canvas::FIRE_KEY);
        } else if (tick % 23 == 6) {
            j2me::deliverKeyReleased(j2me::Canvas::FIRE_KEY);
        }
        rig.tick();
        ASSERT_EQ(j2me::ticksRun(), tick + 1);
        moments.push_back(now());
    }
    EXPECT_GT(j2me::rewindMemory(), 0u);
    int32_t steps = 0;
    while (j2me::rewindOneTick()) {
        ++steps;
        const int64_t standsAfter = j2me::ticksRun() - 1;
        ASSERT_EQ(standsAfter, 299 - steps);
        ASSERT_TRUE(now() == moments[std::size_t(standsAfter)]) << "after tick " << standsAfter;
    }
    // The reach is 200 ticks back from the newest keyframe, which lies at most 7 ticks back.
    EXPECT_GE(steps, 190);
    EXPECT_LE(steps, 210);
    j2me::disableRewind();
    EXPECT_FALSE(j2me::rewindOneTick());
}

} // namespace

namespace {

// A state file loaded while rewinding is on: the ticks count on from the state's, and the course
// played before the load is not rewound into.
TEST(GameRewind, ALoadedStateCountsOnFromItsTickAndStartsRewindingAfresh) {
    const std::string path = testing::TempDir() + "vp-rewind-load-" + std::to_string(::getpid()) + ".vpstate";
    veyratest::GameRig rig;
    rig.start();
    j2me::enableRewind(8, 200, std::size_t(64) << 20);
    rig.tick(40);
    const j2me::Sha256Digest data{};
    const j2me::sys::Result<void> written = j2me::saveGameState(path, data, j2me::ticksRun() - 1, 0);
    ASSERT_TRUE(written.ok()) << written.errorText();
    const Moment saved = now();
    rig.tick(60);
    ASSERT_TRUE(j2me::rewindOneTick());
    const j2me::sys::Result<j2me::SavedMoment> read = j2me::loadGameState(path, data);
    ASSERT_TRUE(read.ok()) << read.errorText();
    EXPECT_EQ(read->tick, 39);
    EXPECT_EQ(j2me::ticksRun(), 40);
    EXPECT_TRUE(now() == saved);
    EXPECT_FALSE(j2me::rewindOneTick());
    j2me::disableRewind();
    std::remove(path.c_str());
}

} // namespace

namespace {

// Fire taps through the splash screens and the menus, then walking right with jumps and attacks.
struct KeyEvent {
    int32_t tick;
    bool press;
    int32_t code;
};

void deliverKeysOf(int32_t tick, const std::vector<KeyEvent>& events) {
    for (const KeyEvent& event : events) {
        if (event.tick == tick) {
            event.press ? j2me::deliverKeyPressed(event.code) : j2me::deliverKeyReleased(event.code);
        }
    }
}

// The campaign's keys through the menus into the first level, then walking right with jumps
// and attacks.
std::vector<KeyEvent> campaignStart() {
    std::vector<KeyEvent> events;
    for (const int32_t tick : {7, 14, 21, 28, 67, 74, 86}) {
        events.push_back({tick, true, veyratest::keyFire});
        events.push_back({tick + 1, false, veyratest::keyFire});
    }
    events.push_back({125, true, veyratest::keyRightSoft});
    events.push_back({126, false, veyratest::keyRightSoft});
    events.push_back({126, true, veyratest::keyRight});
    for (int32_t tick = 164; tick < 600; tick += 25) {
        events.push_back({tick, true, veyratest::keyFire});
        events.push_back({tick + 1, false, veyratest::keyFire});
    }
    for (int32_t tick = 180; tick < 600; tick += 20) {
        events.push_back({tick, true, veyratest::keyUp});
        events.push_back({tick + 1, false, veyratest::keyUp});
    }
    return events;
}

// Plays `tick` with its keys and puts the game back to the moment before it.
void playTickThenUndoIt(veyratest::GameRig& rig, int32_t tick, const std::vector<KeyEvent>& events) {
    const j2me::sys::Result<std::vector<uint8_t>> snapshot = j2me::takeSnapshot(j2me::SnapshotUse::InProcess);
    ASSERT_TRUE(snapshot.ok()) << snapshot.errorText();
    deliverKeysOf(tick, events);
    rig.tick();
    const j2me::sys::Result<void> restored = j2me::restoreSnapshot(*snapshot);
    ASSERT_TRUE(restored.ok()) << restored.errorText();
}

// A tick played, undone by a restore and played again ends where the plain tick did: the snapshot
// holds everything a tick changes, the drawn-into images included, not only what a restore straight
// after the snapshot would show.
TEST(GameSnapshot, ATickPlayedAgainAfterARestoreEndsWhereThePlainTickDid) {
    constexpr int32_t width = 1120, ticks = 600;
    const std::vector<KeyEvent> events = campaignStart();
    std::vector<Moment> plain;
    {
        veyratest::GameRig rig;
        rig.start(width, false);
        for (int32_t tick = 0; tick < ticks; ++tick) {
            deliverKeysOf(tick, events);
            rig.tick();
            plain.push_back(now());
        }
    }
    veyratest::GameRig rig;
    rig.start(width, false);
    for (int32_t tick = 0; tick < ticks; ++tick) {
        // The first tick writes the game's save record, which a state does not hold.
        if (tick > 0) {
            ASSERT_NO_FATAL_FAILURE(playTickThenUndoIt(rig, tick, events));
        }
        deliverKeysOf(tick, events);
        rig.tick();
        const Moment again = now();
        ASSERT_EQ(again.digest, plain[std::size_t(tick)].digest) << "tick " << tick;
        ASSERT_TRUE(again.picture == plain[std::size_t(tick)].picture) << "picture of tick " << tick;
    }
}

} // namespace

namespace {

// With in-between pictures on, the picture right after a restore and the one after the tick played
// again are the plain run's: the snapshot keeps the recorded paints the next picture moves from.
TEST(GameSnapshot, TheInBetweenPictureAfterARestoreIsThePlainRunsOne) {
    constexpr int32_t width = 1120, ticks = 600;
    auto inBetweenPicture = [] {
        j2me::drawInBetween(0.5);
        const j2me::PictureView shown = j2me::currentPicture();
        return std::vector<uint32_t>(shown.pixels, shown.pixels + std::size_t(shown.width) * shown.height);
    };
    // Into the first level: the only screen whose paints are recorded.
    const std::vector<KeyEvent> events = campaignStart();
    std::vector<std::vector<uint32_t>> plain;
    {
        veyratest::GameRig rig;
        rig.interpolation = true;
        rig.start(width, false);
        for (int32_t tick = 0; tick < ticks; ++tick) {
            deliverKeysOf(tick, events);
            rig.tick();
            plain.push_back(inBetweenPicture());
        }
    }
    veyratest::GameRig rig;
    rig.interpolation = true;
    rig.start(width, false);
    for (int32_t tick = 0; tick < ticks; ++tick) {
        if (tick > 0) {
            ASSERT_NO_FATAL_FAILURE(playTickThenUndoIt(rig, tick, events));
            ASSERT_TRUE(inBetweenPicture() == plain[std::size_t(tick - 1)])
                << "in-between picture right after the restore to tick " << tick - 1;
        }
        deliverKeysOf(tick, events);
        rig.tick();
        ASSERT_TRUE(inBetweenPicture() == plain[std::size_t(tick)])
            << "in-between picture after tick " << tick;
    }
}

} // namespace
