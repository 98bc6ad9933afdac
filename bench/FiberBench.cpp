// Costs of the scheduler's hot paths: one fiber switch there and back, and a Java sleep that ends
// no tick (which must not switch at all).
#include "runtime/lang/Scheduler.h"
#include "runtime/sys/Fiber.h"

#include <benchmark/benchmark.h>

using j2me::sys::Fiber;

namespace {

void bounceBack(void* home) {
    for (;;) {
        static_cast<Fiber*>(home)->switchTo();
    }
}

void BM_FiberSwitchPair(benchmark::State& state) {
    auto fiber = Fiber::create(1 << 20, bounceBack, Fiber::threadFiber());
    for (auto _ : state) {
        fiber->switchTo();
    }
}
BENCHMARK(BM_FiberSwitchPair);

struct SleepLoop {
    benchmark::State* state;
    Fiber* home;
};

void sleepLoopOnGameFiber(void* argument) {
    auto* loop = static_cast<SleepLoop*>(argument);
    j2me::SchedulerState& s = j2me::scheduler();
    for (auto _ : *loop->state) {
        // Keep the clock below the 100 ms boundary so every sleep returns at once.
        s.lastFrameBoundary = s.clockNow;
        j2me::sleep(20);
    }
    for (;;) {
        loop->home->switchTo();
    }
}

// Runs on a fiber standing in for the game fiber: a sleep that switched to the main fiber would
// stall the loop, so the figure also shows that none happens.
void BM_SleepWithinATick(benchmark::State& state) {
    j2me::installScheduler({});
    j2me::scheduler().mainFiber = Fiber::threadFiber();
    SleepLoop loop{&state, Fiber::threadFiber()};
    auto fiber = Fiber::create(1 << 20, sleepLoopOnGameFiber, &loop);
    fiber->switchTo();
}
BENCHMARK(BM_SleepWithinATick);

} // namespace
