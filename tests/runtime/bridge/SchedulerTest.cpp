// The scheduler driven through the bridge by a test game whose thread runs a real game loop on
// the game fiber.
#include "BridgeTestGame.h"

using namespace testgame;

namespace {

// Pins down when a tick ends, how far the game clock moves and which thread runs when, by giving
// threads scripted bodies and stepping them with runTick(). The clock is virtual: it starts at
// 1000000 and advances by what the game thread's sleeps and yields ask for, so the expected values
// are exact. A tick ends at a paint made by the game thread, or once 100 ms have passed without
// one, and service threads take their turns at that boundary. Bodies and hooks have to be in place
// before the thread or call that uses them runs.
class TickLength : public GameTest, public testing::WithParamInterface<int64_t> {};

TEST_P(TickLength, APaintEverySoManyMillisecondsMakesTicksThatLong) {
    loopPaintingEvery(GetParam());
    start();
    EXPECT_DOUBLE_EQ(tickSeconds(), 0.071); // before the first frame boundary
    for (int tick = 1; tick <= 3; ++tick) {
        runTick();
        EXPECT_EQ(canvas().paints, tick);
        EXPECT_DOUBLE_EQ(tickSeconds(), GetParam() / 1000.0);
        // The clock adds up whole frames with no drift: at 63 ms the three ticks read 1000063,
        // 1000126 and 1000189.
        EXPECT_EQ(System::currentTimeMillis(), 1000000 + tick * GetParam());
    }
}

INSTANTIATE_TEST_SUITE_P(Cadences, TickLength, testing::Values(20, 63));

TEST_F(GameTest, SleepsWithoutARepaintEndATickOnlyAfter100Milliseconds) {
    std::vector<int64_t> clock;
    canvas().body = [&] {
        Thread::sleep(30);
        clock.push_back(System::currentTimeMillis());
        Thread::sleep(40); // 70 ms since the boundary: returns at once
        clock.push_back(System::currentTimeMillis());
        Thread::sleep(40); // 110 ms: ends the tick
        clock.push_back(System::currentTimeMillis());
        Thread::sleep(0); // counts as 1 ms
        clock.push_back(System::currentTimeMillis());
        for (;;) {
            Thread::yield();
        }
    };
    start();
    runTick(); // the third sleep ends this tick; its caller goes on in the next one
    EXPECT_EQ(clock, (std::vector<int64_t>{1000030, 1000070}));
    // 30 + 40 + 40 ms: the tick takes in the whole sleep that crosses the limit and is not cut off
    // at 100.
    EXPECT_DOUBLE_EQ(tickSeconds(), 0.110);
    EXPECT_EQ(canvas().paints, 0);
    runTick(); // sleep(0), then 99 yields of 1 ms each
    EXPECT_EQ(clock, (std::vector<int64_t>{1000030, 1000070, 1000110, 1000111}));
    EXPECT_DOUBLE_EQ(tickSeconds(), 0.100);
}

TEST_F(GameTest, ARepaintRequestIsPaintedAtTheNextSleepAndEndsTheTick) {
    canvas().body = [] {
        for (;;) {
            // repaint() only leaves a request. No serviceRepaints follows, so the sleep has to do
            // the painting, and that ends the tick at 25 ms, well short of the 100 ms limit.
            world().canvas->repaint();
            Thread::sleep(25);
        }
    };
    start();
    runTick();
    runTick();
    EXPECT_EQ(canvas().paints, 2);
    EXPECT_DOUBLE_EQ(tickSeconds(), 0.025);
}

TEST_F(GameTest, TheClockReadsTheStartValueInStartAppAndOnTheGameThread) {
    std::vector<int64_t> readings;
    world().onStart = [&] {
        readings.push_back(System::currentTimeMillis());
    };
    canvas().body = [&] {
        readings.push_back(System::currentTimeMillis());
        for (;;) {
            // Nothing paints here, so the 100 ms limit ends the tick, and a single sleep of this
            // length reaches it.
            Thread::sleep(100);
        }
    };
    start();
    runTick();
    EXPECT_EQ(readings, (std::vector<int64_t>{1000000, 1000000}));
}

TEST_F(GameTest, ServiceThreadsTakeOneTurnPerTickAndTheirSleepsStopNoClock) {
    std::vector<std::string> turns;
    Ref<Helper> helper = make<Helper>();
    helper->body = [&] {
        for (int turn = 0;; ++turn) {
            turns.push_back("service " + std::to_string(turn) + " at " +
                            std::to_string(System::currentTimeMillis()));
            // On a service thread a sleep just gives up the turn, whatever its length. This one
            // runs again at the next boundary, 20 ms later, and adds nothing to the clock.
            Thread::sleep(1000);
        }
    };
    // A second thread of the game canvas class is a service thread too: the game thread is taken.
    Ref<TestCanvas> secondCanvas = make<TestCanvas>();
    secondCanvas->body = [&] {
        turns.push_back("second canvas thread ran");
    };
    // startApp starts the world's canvas before it calls onStart, so the game thread is already
    // claimed when the second canvas starts here. The two service threads then take their turns in
    // the order they were started.
    world().onStart = [&] {
        make<Thread>(helper)->start();
        make<Thread>(secondCanvas)->start();
    };
    loopPaintingEvery(20);
    start();
    EXPECT_TRUE(turns.empty()); // service threads first run at a frame boundary
    runTick();
    runTick();
    runTick();
    EXPECT_EQ(turns, (std::vector<std::string>{"service 0 at 1000020", "second canvas thread ran",
                                               "service 1 at 1000040", "service 2 at 1000060"}));
    EXPECT_EQ(System::currentTimeMillis(), 1000060);
}

TEST_F(GameTest, AServiceThreadStartedDuringATurnWaitsForTheNextTick) {
    std::vector<std::string> turns;
    Ref<Helper> late = make<Helper>();
    late->body = [&] {
        turns.push_back("late");
    };
    Ref<Helper> starter = make<Helper>();
    starter->body = [&] {
        turns.push_back("starter");
        // This thread is added while the service threads are having their turns. It is left out of
        // that round, which keeps threads that start others from stretching a tick.
        make<Thread>(late)->start();
    };
    world().onStart = [&] {
        make<Thread>(starter)->start();
    };
    loopPaintingEvery(20);
    start();
    runTick();
    EXPECT_EQ(turns, std::vector<std::string>{"starter"});
    runTick();
    EXPECT_EQ(turns, (std::vector<std::string>{"starter", "late"}));
}

TEST_F(GameTest, AGameThreadThatThrowsEndsTheGameAtItsTick) {
    canvas().body = [] {
        // 20 ms is below the 100 ms limit, so the sleep returns within the same tick and the throw
        // falls inside the first runTick().
        Thread::sleep(20);
        raise("java.lang.RuntimeException", "broken loop");
    };
    start();
    runTick();
    EXPECT_EQ(log(), std::vector<std::string>{"game thread ended: java.lang.RuntimeException: broken loop"});
    EXPECT_TRUE(gameFinished());
    runTick(); // ignored after the end
    EXPECT_TRUE(gameFinished());
    EXPECT_EQ(log().size(), 1u);
}

TEST_F(GameTest, AGameThreadThatReturnsEndsTheGame) {
    canvas().body = [] {
        Thread::sleep(20);
    };
    start();
    runTick();
    EXPECT_TRUE(gameFinished());
    // A plain return ends the game just as a throw does, but leaves no log line.
    EXPECT_TRUE(log().empty());
}

TEST_F(GameTest, WithoutAGameThreadTheFirstTickEndsTheGame) {
    world().startsThread = false;
    start();
    EXPECT_FALSE(gameFinished());
    runTick();
    EXPECT_TRUE(gameFinished());
}

TEST_F(GameTest, AServiceThreadThatThrowsEndsAloneAndTheOthersGoOn) {
    std::vector<std::string> turns;
    Ref<Helper> failing = make<Helper>();
    failing->body = [] {
        raise("java.lang.IllegalStateException", "closed player");
    };
    Ref<Helper> steady = make<Helper>();
    steady->body = [&] {
        for (;;) {
            turns.push_back("steady");
            // Ends this thread's turn. Without it the endless loop would never hand control back.
            Thread::yield();
        }
    };
    world().onStart = [&] {
        make<Thread>(failing)->start();
        make<Thread>(steady)->start();
    };
    loopPaintingEvery(20);
    start();
    runTick();
    runTick();
    // A single line after two ticks: the failed thread is not run again, while the one started
    // after it gets its turn in both.
    EXPECT_EQ(log(), std::vector<std::string>{
                         "service thread ended: java.lang.IllegalStateException: closed player"});
    EXPECT_EQ(turns, (std::vector<std::string>{"steady", "steady"}));
    EXPECT_FALSE(gameFinished());
}

TEST_F(GameTest, SleepYieldAndServiceRepaintsOnTheMainFiberNeverSwitch) {
    world().onStart = [] {
        Thread::sleep(30);
        Thread::yield();
        world().canvas->serviceRepaints(); // fibers do not exist yet
    };
    // Key handlers run on the caller's main fiber, outside any tick, so sleeping and painting here
    // must return directly and not switch.
    canvas().onKey = [](int32_t) {
        Thread::sleep(10);
        world().canvas->repaint();
        world().canvas->serviceRepaints();
    };
    loopPaintingEvery(20);
    start();
    // 30 ms from the sleep and 1 ms from the yield.
    EXPECT_EQ(System::currentTimeMillis(), 1000031);
    runTick();
    EXPECT_DOUBLE_EQ(tickSeconds(), 0.051); // the start-up sleeps belong to the first tick
    int paintsBefore = canvas().paints;
    deliverKeyPressed(-5);
    EXPECT_EQ(canvas().paints, paintsBefore + 1); // painted in place, without ending a tick
    runTick();
    // The handler's 10 ms sleep moved the clock between ticks and counts towards this one,
    // together with the loop's own 20 ms.
    EXPECT_DOUBLE_EQ(tickSeconds(), 0.030);
}

TEST_F(GameTest, AnExceptionHandledAcrossATickStaysWithItsFiber) {
    std::vector<std::string> seen;
    canvas().body = [&] {
        try {
            raise("java.lang.RuntimeException", "game side");
        } catch (JavaThrow& thrown) {
            // Sleeping here suspends the fiber with a caught exception still open. The key handler
            // then throws and is caught on the main fiber, and the C++ runtime tracks handled
            // exceptions per thread, not per fiber. The description read after the sleep must
            // still be this fiber's own.
            Thread::sleep(100); // the tick ends inside the handler
            seen.push_back(describe(thrown));
        }
        for (;;) {
            Thread::sleep(100);
        }
    };
    canvas().onKey = [](int32_t) {
        raise("java.lang.RuntimeException", "key side");
    };
    start();
    runTick();
    deliverKeyPressed(-1); // throws and is caught on the main fiber meanwhile
    runTick();
    EXPECT_EQ(seen, std::vector<std::string>{"java.lang.RuntimeException: game side"});
    EXPECT_EQ(log(),
              std::vector<std::string>{"uncaught in keyPressed: java.lang.RuntimeException: key side"});
}

} // namespace
