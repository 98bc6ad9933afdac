/*
 * Runs the game loop tick by tick through the runtime bridge, with the probe canvas in the real
 * game's place, and reads back the events, frame times and key states it holds, and the digest of
 * the game's statics. A test starts the game, runs at least one tick and only then fetches the
 * canvas. Pauses, keys and the quit event are given between ticks, and the tests look for their
 * effect after the next one.
 */
#include "game/GameDigest.h"
#include "game/s.h"
#include "runtime/bridge/Bridge.h"
#include "runtime/lang/System.h"
#include "tests/game/ProbeCanvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace j2me::testing {
namespace {

// Every test here starts the game once and stops it at its end.
class RunLoop : public ::testing::Test {
protected:
    // A failed ASSERT leaves only the test's body, so stopping in the destructor still happens and
    // the next test can start its own game.
    ~RunLoop() override { stopGame(); }
};

std::vector<int32_t> eventsOf(const ProbeCanvas& canvas) {
    std::vector<int32_t> events;
    for (const auto& event : canvas.events) {
        events.push_back(event.event);
    }
    return events;
}

TEST_F(RunLoop, EachTickLastsTwentyVirtualMilliseconds) {
    startGame(probeBinding(), {});
    for (int tick = 0; tick < 6; ++tick) {
        runTick();
    }
    ProbeCanvas* canvas = probeCanvas();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(eventsOf(*canvas), (std::vector<int32_t>{2, 0})) << "shown before the loop, then started";
    ASSERT_EQ(canvas->frameTimes.size(), 6u);
    // Counting starts at 2, so four gaps are checked and the one between frames 0 and 1 is left
    // out.
    for (std::size_t k = 2; k < canvas->frameTimes.size(); ++k) {
        EXPECT_EQ(canvas->frameTimes[k] - canvas->frameTimes[k - 1], 20) << "frame " << k;
    }
    EXPECT_DOUBLE_EQ(tickSeconds(), 0.020);
    EXPECT_EQ(canvas->b_i(), 20);
    EXPECT_TRUE(canvas->n_z);
}

TEST_F(RunLoop, HiddenThenShownWaits750MillisecondsBeforeResuming) {
    startGame(probeBinding(), {});
    for (int tick = 0; tick < 3; ++tick) {
        runTick();
    }
    ProbeCanvas* canvas = probeCanvas();
    canvas->events.clear();
    std::size_t framesBefore = canvas->frameTimes.size();

    pauseGame();
    resumeGame();
    // The wait is measured from this field, read right after resumeGame and before a tick can move
    // the clock on.
    int64_t shownAt = canvas->d_j;
    runTick();
    ASSERT_EQ(eventsOf(*canvas), std::vector<int32_t>{1}) << "told hidden at the next frame";
    while (canvas->events.size() < 3) {
        runTick();
        ASSERT_LT(System::currentTimeMillis() - shownAt, 2000) << "never resumed";
    }
    EXPECT_EQ(eventsOf(*canvas), (std::vector<int32_t>{1, 2, 5}));
    int64_t resumedAfter = canvas->events[1].time - shownAt;
    EXPECT_GE(resumedAfter, 750);
    EXPECT_LT(resumedAfter, 1000);
    EXPECT_EQ(canvas->events[2].time, canvas->events[1].time);
    // The single new frame comes after the resume, as its time shows below, so the tick that told
    // event 1 ran no frame either.
    ASSERT_EQ(canvas->frameTimes.size(), framesBefore + 1) << "no frame runs while waiting";
    EXPECT_GE(canvas->frameTimes.back(), canvas->events[2].time);
    EXPECT_EQ(canvas->p_i, 2);
}

TEST_F(RunLoop, QuitEventEndsTheLoopAndTheGame) {
    startGame(probeBinding(), {});
    runTick();
    ProbeCanvas* canvas = probeCanvas();
    canvas->l(3);
    EXPECT_TRUE(canvas->o_z);
    runTick();
    EXPECT_TRUE(gameFinished());
}

TEST_F(RunLoop, KeysReachTheSnapshotAtTheNextFrame) {
    startGame(probeBinding(), {});
    runTick();
    deliverKeyPressed(-5);
    runTick();
    ProbeCanvas* canvas = probeCanvas();
    EXPECT_TRUE(canvas->a_z(int8_t{8}));
    runTick();
    EXPECT_FALSE(canvas->a_z(int8_t{8})) << "a press counts in one frame only";
    // No release was delivered for -5, so b still answers true after a_z has gone back to false.
    EXPECT_TRUE(canvas->b(int8_t{8}));
}

class GameDigest : public RunLoop {};

TEST_F(GameDigest, CoversStaticsInClassOrderAndRepeatsExactly) {
    startGame(probeBinding(), {});
    runTick();
    std::vector<std::string> lines;
    uint64_t withLines = takeGameDigest(&lines);
    EXPECT_EQ(takeGameDigest(nullptr), withLines);
    auto indexOf = [&](const std::string& prefix) {
        auto at = std::find_if(lines.begin(), lines.end(),
                               [&](const std::string& line) { return line.rfind(prefix, 0) == 0; });
        // A missing line gives -1, which would pass the order checks below as the smaller index,
        // so presence is asserted first.
        return at == lines.end() ? -1 : static_cast<int>(at - lines.begin());
    };
    ASSERT_GE(indexOf("l.volume=70"), 0);
    ASSERT_GE(indexOf("r.currentPack="), 0);
    ASSERT_GE(indexOf("s.keySlots="), 0);
    EXPECT_LT(indexOf("l.volume="), indexOf("r.currentPack="));
    EXPECT_LT(indexOf("r.currentPack="), indexOf("s.keySlots="));
    EXPECT_GE(indexOf("s.idleThreshold=0"), 0);
    // The current canvas follows n's statics under n's prefix.
    int canvasAt = indexOf("n.c_j=");
    ASSERT_GE(canvasAt, 0);
    EXPECT_LT(canvasAt, indexOf("r.currentPack="));
    // The number is 2^64 - 1: a field holding -1 appears in the digest's lines as an unsigned
    // 64-bit value.
    EXPECT_GE(indexOf("n.o_i=18446744073709551615"), 0);
    EXPECT_GE(indexOf("n.i_i=20"), 0);
}

} // namespace
} // namespace j2me::testing
