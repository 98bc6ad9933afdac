#include "host/Pacer.h"
#include "host/Settings.h"
#include "tests/host/support/TestPlatform.h"

#include <gtest/gtest.h>

namespace j2mehost {
namespace {

using testing::TempFolder;
using testing::TestPlatform;

class FakeLoop final : public PacedLoop {
public:
    double tickSeconds() override { return tickLength; }
    void runTick() override {
        ++ticks;
        if (onTick) {
            onTick();
        }
    }
    bool drawInBetween(double alpha) override {
        alphas.push_back(alpha);
        return inBetweenChanges;
    }
    void paint() override { ++paints; }
    bool rewinding() override { return rewind; }
    bool stepBack() override {
        ++stepsBack;
        return somethingToGoBackTo;
    }

    double tickLength = 0.0625; // exact in binary, so sums of ticks compare exactly
    std::function<void()> onTick;
    bool inBetweenChanges = false;
    bool rewind = false;
    bool somethingToGoBackTo = true;
    int ticks = 0;
    int paints = 0;
    int stepsBack = 0;
    std::vector<double> alphas;
};

// A pacer over a test platform whose clock starts at 0 and a loop that counts what it is asked.
struct PacerRig {
    PacerRig() { platform.clock = 0; }

    TempFolder folder;
    TestPlatform platform{folder.path()};
    HostSettings settings;
    bool focusRunning = true;
    FakeLoop loop;
    // Must stay last, because it is built from the members above. Tests change settings and
    // focusRunning after that, and the pacer sees the new values.
    Pacer pacer{platform, settings, focusRunning, loop};
};

class PacerTest : public ::testing::Test, protected PacerRig {
protected:
    // Starts the pacer, then lets `seconds` pass before the first pass.
    int firstPassAfter(double seconds) {
        pacer.start();
        platform.clock += seconds;
        return pacer.pass();
    }
};

TEST_F(PacerTest, AStallAddsAQuarterSecondAndRunsAtMostThreeTicks) {
    loop.tickLength = 0.05;
    // The 2 s are cut to 0.25 s, which is five ticks of 0.05 s, and three of them run.
    EXPECT_EQ(firstPassAfter(2.0), 3);
    EXPECT_EQ(loop.ticks, 3);
    EXPECT_EQ(pacer.accumulated(), 0.0); // the other two due ticks are dropped
}

TEST_F(PacerTest, TickCountsForAccumulatedTime) {
    const std::pair<double, int> cases[] = {
        {0.0, 0}, {0.0625, 1}, {0.125 + 0.03125, 2}, {0.1875, 3}, {0.25, 3}};
    for (const auto& [seconds, ticks] : cases) {
        FakeLoop caseLoop;
        // The clock runs on from case to case, but a new pacer counts only from its own start().
        Pacer casePacer(platform, settings, focusRunning, caseLoop);
        casePacer.start();
        platform.clock += seconds;
        EXPECT_EQ(casePacer.pass(), ticks) << seconds;
        // 0.15625 s runs two ticks and keeps 0.03125 s. At three ticks nothing is left: 0.1875 s
        // is used up exactly, and from 0.25 s the fourth tick is dropped.
        const double left = ticks == 3 ? 0.0 : seconds - ticks * 0.0625;
        EXPECT_EQ(casePacer.accumulated(), left) << seconds;
    }
}

TEST_F(PacerTest, ANewTickLengthAppliesFromTheNextTickOfTheSamePass) {
    loop.tickLength = 0.125;
    loop.onTick = [&] {
        loop.tickLength = 0.03125;
    };
    // With the old length kept for the whole pass, 0.1875 s would give one tick only. The 0.0625 s
    // left after it make two ticks of the new length.
    EXPECT_EQ(firstPassAfter(0.1875), 3); // 0.125, then 0.03125 twice
    EXPECT_EQ(pacer.tickLength(), 0.03125);
}

TEST_F(PacerTest, ATickLengthThatIsNotPositiveCountsAsOneMillisecond) {
    loop.tickLength = 0;
    pacer.start();
    // The length is already read and corrected in start(), before any pass.
    EXPECT_EQ(pacer.tickLength(), 0.001);
}

TEST_F(PacerTest, AlphaFollowsTheTimeTowardTheNextTick) {
    firstPassAfter(0.03125);
    ASSERT_EQ(loop.alphas.size(), 1u);
    // 0.03125 s of a 0.0625 s tick is half the way. The direct calls below show the limits: 0.05 /
    // 0.02 = 2.5 is held at 1, and a negative time gives 0.
    EXPECT_EQ(loop.alphas[0], 0.5);
    EXPECT_EQ(inBetweenAlpha(0.0, 0.02), 0.0);
    EXPECT_EQ(inBetweenAlpha(0.05, 0.02), 1.0);
    EXPECT_EQ(inBetweenAlpha(-0.01, 0.02), 0.0);
}

TEST_F(PacerTest, AlphaIsZeroAfterThreeTicksDroppedTheRest) {
    // Four ticks are due and three run. Had the fourth been kept, alpha would be 1 and the picture
    // would stand a whole tick ahead.
    firstPassAfter(0.25);
    ASSERT_EQ(loop.alphas.size(), 1u);
    EXPECT_EQ(loop.alphas[0], 0.0);
}

TEST_F(PacerTest, PaintsWhenATickRanOrAnInBetweenPictureChanged) {
    settings.interpolation = true;
    firstPassAfter(0);
    EXPECT_EQ(loop.paints, 1); // the start-up picture
    platform.clock += 0.001;
    pacer.pass();
    // No tick ran and drawInBetween() returned false, so the pass leaves the old picture up.
    EXPECT_EQ(loop.paints, 1);
    loop.inBetweenChanges = true;
    pacer.pass();
    EXPECT_EQ(loop.paints, 2);
    EXPECT_FALSE(pacer.paintPending());
}

TEST_F(PacerTest, NativeFrameRateTurnsInterpolationOff) {
    settings.interpolation = true;
    settings.fps = 50;
    loop.inBetweenChanges = true;
    firstPassAfter(0.03125);
    platform.clock += 0.0625;
    pacer.pass();
    EXPECT_TRUE(loop.alphas.empty());
    EXPECT_EQ(loop.ticks, 1);
    // The start-up picture and the one tick make two paints; drawInBetween() is not even asked,
    // though it would report a change.
    EXPECT_EQ(loop.paints, 2);
}

TEST_F(PacerTest, NoInterpolationMeansOnePicturePerTick) {
    settings.interpolation = false;
    loop.inBetweenChanges = true;
    firstPassAfter(0.0);
    // The test does not touch the clock here, so the ticks come from the time the pacer itself
    // spends waiting.
    for (int pass = 0; pass < 40; ++pass) {
        pacer.pass();
    }
    EXPECT_TRUE(loop.alphas.empty());
    EXPECT_GT(loop.ticks, 0);
    // The extra paint is the start-up picture, which needs no tick.
    EXPECT_EQ(loop.paints, loop.ticks + 1);
}

TEST_F(PacerTest, WithoutFocusNothingAdvancesAndEachPassSleeps49Milliseconds) {
    focusRunning = false;
    loop.inBetweenChanges = true;
    firstPassAfter(0.5);
    // Half a second before each pass would be enough for several ticks, but time without focus is
    // not stored for later.
    platform.clock += 0.5;
    pacer.pass();
    EXPECT_EQ(loop.ticks, 0);
    EXPECT_EQ(pacer.accumulated(), 0.0);
    EXPECT_TRUE(loop.alphas.empty());
    EXPECT_EQ(platform.sleeps, (std::vector<int32_t>{49, 49}));
    EXPECT_EQ(platform.spins, 0);
}

TEST_F(PacerTest, ResumingCountsAtMostAQuarterSecondOfThePause) {
    loop.tickLength = 0.05;
    focusRunning = false;
    firstPassAfter(0.0);
    platform.clock += 10.0;
    focusRunning = true;
    // The 10 s away count as 0.25 s, and of those five ticks three run, so the game does not race
    // to catch up.
    EXPECT_EQ(pacer.pass(), 3);
}

TEST_F(PacerTest, SleepsToTheFrameDeadlineThenSpins) {
    settings.interpolation = true;
    settings.fps = 100;
    // The first tick is due at 20 ms, after the frame deadline, so the frame alone decides the
    // wait.
    loop.tickLength = 0.02;
    firstPassAfter(0.0);
    // The deadline is 10 ms away: sleep 9 ms (a millisecond short), spin the rest.
    EXPECT_EQ(pacer.nextFrame(), 0.01);
    EXPECT_EQ(platform.sleeps, std::vector<int32_t>{9});
    EXPECT_GT(platform.spins, 0);
    EXPECT_GE(platform.clock, 0.01);
    // The last spin may overshoot the deadline, so the clock is checked against a small margin and
    // not for equality.
    EXPECT_LT(platform.clock, 0.01 + 2 * platform.spinStep);
}

TEST_F(PacerTest, SpinningStopsAtTheNextTickWhenItComesFirst) {
    settings.interpolation = true;
    settings.fps = 10;
    loop.tickLength = 0.0625;
    firstPassAfter(0.05); // 12.5 ms to the next tick, 100 ms to the next frame
    // 12.5 ms less the millisecond left for spinning is 11.5, cut to 11 whole milliseconds.
    EXPECT_EQ(platform.sleeps, std::vector<int32_t>{11});
    EXPECT_GE(platform.clock, 0.0625);
    EXPECT_LT(platform.clock, 0.0625 + 2 * platform.spinStep);
}

TEST_F(PacerTest, WaitsPerFrameRateSetting) {
    struct WaitCase {
        int32_t fps;
        bool interpolation;
        int32_t refreshRate;
        std::vector<int32_t> sleeps;
        bool spins;
    };
    const WaitCase cases[] = {
        {-1, true, 0, {15}, true},   // display refresh unreadable: 60 Hz
        {-1, true, 1, {15}, true},   // "default" refresh rate: 60 Hz
        {-1, true, 50, {19}, true},  // display at 50 Hz
        {-1, false, 250, {3}, true}, // without in-between pictures, at most every 4 ms
        {0, true, 60, {0}, false},   // unlimited with in-between pictures: only a yield
        {0, false, 60, {3}, false},  // unlimited without: wake every 4 ms, no spin
        {50, true, 60, {3}, false},  // native: as without in-between pictures, no frame rate
    };
    for (const WaitCase& entry : cases) {
        PacerRig rig;
        rig.platform.refreshRate = entry.refreshRate;
        rig.settings.fps = entry.fps;
        rig.settings.interpolation = entry.interpolation;
        rig.loop.tickLength = 0.0625;
        rig.pacer.start();
        rig.pacer.pass();
        EXPECT_EQ(rig.platform.sleeps, entry.sleeps) << entry.fps << " " << entry.interpolation;
        EXPECT_EQ(rig.platform.spins > 0, entry.spins) << entry.fps << " " << entry.interpolation;
    }
}

TEST_F(PacerTest, ADeadlineFarInThePastIsNotChased) {
    settings.interpolation = true;
    settings.fps = 60;
    loop.tickLength = 10.0; // no tick interferes
    firstPassAfter(0.0);
    platform.clock += 1.0;
    // Drops the sleep of the first pass, so the list shows only what the late pass does.
    platform.sleeps.clear();
    pacer.pass();
    // The deadline moves up to the present instead of staying a second behind, which at 60 fps
    // would mean some 60 frames without a wait. The values match exactly because this pass did not
    // wait.
    EXPECT_EQ(pacer.nextFrame(), platform.clock);
    EXPECT_TRUE(platform.sleeps.empty());
}

TEST_F(PacerTest, MeasuresTheFrameRateEveryHalfSecond) {
    settings.interpolation = false;
    settings.fps = 50;
    loop.tickLength = 0.02;
    firstPassAfter(0.0);
    // No half second has passed yet, so there is no measurement to show.
    EXPECT_EQ(pacer.measuredFps(), 0.0);
    while (platform.clock < 1.2) {
        pacer.pass();
        platform.clock += 0.0002; // the pass itself takes time
    }
    // One frame more or less within half a second changes the result by 2 fps, and the tolerance
    // of 3 allows for that.
    EXPECT_NEAR(pacer.measuredFps(), 50.0, 3.0);
}

// Held for a second, rewind goes back one tick for every picture shown: a frame of the chosen rate
// with smooth motion, a tick where the pictures follow the ticks.
TEST_F(PacerTest, RewindingStepsBackOncePerPictureShown) {
    struct StepCase {
        int32_t fps;
        bool interpolation;
        int32_t refreshRate;
        int steps;
    };
    const StepCase cases[] = {
        {-1, true, 60, 60},   {-1, true, 144, 144},
        {-1, true, 0, 60}, // unreadable refresh: 60 Hz
        {30, true, 144, 30},  {240, true, 60, 240},
        {0, true, 75, 75},    // unlimited: one step per display refresh, not per turn of the loop
        {50, true, 144, 50},  // native: a picture per tick
        {-1, false, 144, 50}, // without in-between pictures the pictures follow the ticks
    };
    for (const StepCase& entry : cases) {
        SCOPED_TRACE(::testing::Message() << entry.fps << " fps, interpolation " << entry.interpolation
                                          << ", display " << entry.refreshRate << " Hz");
        PacerRig rig;
        rig.platform.refreshRate = entry.refreshRate;
        rig.settings.fps = entry.fps;
        rig.settings.interpolation = entry.interpolation;
        rig.loop.tickLength = 0.02;
        rig.loop.rewind = true;
        rig.loop.inBetweenChanges = true;
        rig.pacer.start();
        while (rig.platform.clock < 1.0) {
            rig.pacer.pass();
            rig.platform.clock += 0.0002; // the pass itself takes time
        }
        EXPECT_NEAR(rig.loop.stepsBack, entry.steps, 1);
        EXPECT_EQ(rig.loop.paints, rig.loop.stepsBack + 1); // each step shown once, after the first picture
        EXPECT_EQ(rig.loop.ticks, 0);
        EXPECT_TRUE(rig.loop.alphas.empty()); // in-between pictures would move forward
    }
}

TEST_F(PacerTest, AfterARewindPlayGoesOnFromTheTimeItHeld) {
    settings.interpolation = true;
    settings.fps = 60;
    firstPassAfter(0.03125);
    loop.rewind = true;
    loop.alphas.clear();
    platform.clock += 0.5; // a stall while rewinding gives one step, not a burst
    EXPECT_EQ(pacer.pass(), 0);
    EXPECT_EQ(loop.stepsBack, 1);
    EXPECT_EQ(pacer.accumulated(), 0.03125);

    loop.rewind = false;
    platform.clock += 0.03125;
    EXPECT_EQ(pacer.pass(), 1);
    EXPECT_EQ(loop.stepsBack, 1);
    EXPECT_FALSE(loop.alphas.empty());
}

TEST_F(PacerTest, RewindingWithNothingLeftOrWithoutFocusShowsNoNewPicture) {
    settings.interpolation = true;
    loop.rewind = true;
    loop.somethingToGoBackTo = false;
    firstPassAfter(0.0);
    for (int pass = 0; pass < 20; ++pass) {
        pacer.pass();
    }
    EXPECT_GT(loop.stepsBack, 5);
    EXPECT_EQ(loop.paints, 1); // the start-up picture only

    const int steps = loop.stepsBack;
    focusRunning = false;
    for (int pass = 0; pass < 5; ++pass) {
        pacer.pass();
    }
    EXPECT_EQ(loop.stepsBack, steps);
}

TEST(RefreshRateTest, SystemDefaultsAndFailuresGiveSixty) {
    TempFolder folder;
    TestPlatform platform(folder.path());
    // The values below 2 all give 60; 2 is the lowest one here that is taken as reported.
    const std::pair<int32_t, int32_t> cases[] = {{0, 60}, {1, 60}, {-3, 60}, {2, 2}, {75, 75}, {144, 144}};
    for (const auto& [reported, used] : cases) {
        platform.refreshRate = reported;
        EXPECT_EQ(refreshRateOr60(platform), used) << reported;
    }
}

} // namespace
} // namespace j2mehost
