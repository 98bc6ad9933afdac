/*
 * Passes control between the host's main fiber, the game fiber and the service fibers, over a
 * clock that moves only when code sleeps. stepGame enters the game fiber, which runs until
 * frameBoundary gives the service threads a turn and switches back to the main fiber. Everything
 * meets in the single SchedulerState: flags set on one fiber tell the others where a thread
 * stands. installScheduler must come before startThread, which otherwise ignores the thread, and
 * createFibers before stepGame. To stop, a flag is raised and each suspended thread is resumed
 * once, so that an exception unwinds its stack.
 */
#include "runtime/lang/Scheduler.h"

#include "runtime/lang/Exceptions.h"
#include "runtime/lang/Log.h"
#include "runtime/lang/System.h"
#include "runtime/sys/Fiber.h"

#include <algorithm>

namespace j2me {

SchedulerState& scheduler() {
    // Never destroyed: fibers may still hold references into it while the process exits.
    static SchedulerState* state = new SchedulerState();
    return *state;
}

namespace {

// Before createFibers has recorded a main fiber, all code counts as running on it, so early sleeps
// only move the clock.
bool onMainFiber() {
    SchedulerState& s = scheduler();
    return s.mainFiber == nullptr || sys::Fiber::running() == s.mainFiber;
}

// Unwinds a thread's stack when the scheduler stops: not a Java exception, so no Java handler
// catches it, and the thread's body ends where it began.
struct ThreadStop {};

// Belongs after each switch that suspends a thread: without it, a thread resumed for unwinding
// would go on running Java code.
void endIfStopping() {
    if (scheduler().stopping) {
        throw ThreadStop{};
    }
}

// A thread first entered while the scheduler is stopping returns here before its runnable starts,
// so there is nothing to unwind.
void runJava(const Ref<Object>& runnable, const char* endedPrefix) {
    if (scheduler().stopping) {
        return;
    }
    try {
        if (scheduler().hooks.runRunnable != nullptr) {
            scheduler().hooks.runRunnable(runnable);
        }
    } catch (JavaThrow& thrown) {
        logLine(std::string(endedPrefix) + describe(thrown));
    } catch (ThreadStop&) {
    }
}

void gameFiberBody(void*) {
    SchedulerState& s = scheduler();
    s.gameFiberEntered = true;
    if (s.gameRunnable) {
        runJava(s.gameRunnable, "game thread ended: ");
    }
    s.gameThreadEnded = true;
    // A fiber body must not return, so an ended thread hands control back each time it is entered.
    for (;;) {
        s.mainFiber->switchTo();
    }
}

// The game thread taken over after a restore: it goes on from the end of a pass of its main loop.
void resumedGameFiberBody(void*) {
    SchedulerState& s = scheduler();
    s.gameFiberEntered = true;
    s.gameInServiceRepaints = false;
    if (s.gameRunnable && s.hooks.resumeRunnable != nullptr && !s.stopping) {
        try {
            s.hooks.resumeRunnable(s.gameRunnable);
        } catch (JavaThrow& thrown) {
            logLine(std::string("game thread ended: ") + describe(thrown));
        } catch (ThreadStop&) {
        }
    }
    s.gameThreadEnded = true;
    for (;;) {
        s.mainFiber->switchTo();
    }
}

void serviceFiberBody(void* argument) {
    auto* record = static_cast<ServiceThread*>(argument);
    runJava(record->runnable, "service thread ended: ");
    record->finished = true;
    for (;;) {
        record->returnFiber->switchTo();
    }
}

// Gives every service thread that existed when the tick ended one turn, in start order.
void runServiceThreads() {
    SchedulerState& s = scheduler();
    // The count is taken first, so a thread started during these turns waits for the next tick.
    // Indexing also survives the vector growing under the loop, and the records themselves stay in
    // place on the heap.
    std::size_t count = s.serviceThreads.size();
    for (std::size_t i = 0; i < count; ++i) {
        ServiceThread* record = s.serviceThreads[i].get();
        if (record->finished) {
            continue;
        }
        ServiceThread* previous = s.currentService;
        record->returnFiber = sys::Fiber::running();
        s.currentService = record;
        record->fiber->switchTo();
        s.currentService = previous;
    }
}

// Ends the world tick; runs on the game fiber and returns when the host starts the next tick.
void frameBoundary() {
    SchedulerState& s = scheduler();
    runServiceThreads();
    s.lastTickLength = s.clockNow - s.lastFrameBoundary;
    s.lastFrameBoundary = s.clockNow;
    // The game thread is suspended inside this call. The main fiber may move the clock meanwhile,
    // so the reading is taken again afterwards.
    s.mainFiber->switchTo();
    endIfStopping();
    s.clockReading = s.clockNow;
}

void paint(Canvas* canvas) {
    SchedulerState& s = scheduler();
    if (s.paintCanvas != nullptr) {
        s.paintCanvas(canvas);
    } else {
        // With no painter to call, the request is dropped here; left pending, it would end the
        // tick at each later sleep while there is a current canvas.
        s.repaintPending = false;
    }
}

// A pending repaint with a current canvas ends the tick at once; otherwise 100 ms must have
// gathered. With sleeps of 40 ms, the elapsed time is 40, 80, then 120, and the third sleep ends
// the tick. The extra 20 ms are not carried over, as the boundary moves to the current clock.
void afterTimeAdvance() {
    SchedulerState& s = scheduler();
    if (onMainFiber()) {
        return;
    }
    Canvas* canvas = nullptr;
    if (s.repaintPending && s.hooks.currentCanvas != nullptr) {
        canvas = s.hooks.currentCanvas();
    }
    if (canvas != nullptr) {
        paint(canvas);
        frameBoundary();
    } else if (s.clockNow - s.lastFrameBoundary >= 100) {
        frameBoundary();
    }
}

bool onServiceFiber() {
    SchedulerState& s = scheduler();
    return s.currentService != nullptr && s.currentService->fiber &&
           sys::Fiber::running() == s.currentService->fiber.get();
}

void advanceClock(int64_t ms) {
    SchedulerState& s = scheduler();
    // Even a sleep of zero or less moves the clock by 1 ms, so a loop of such sleeps still reaches
    // the 100 ms limit and gives control back.
    s.clockNow += std::max<int64_t>(ms, 1);
    s.clockReading = s.clockNow;
    afterTimeAdvance();
}

} // namespace

// The first runnable that the hook accepts, or simply the first when there is no hook, becomes the
// game thread. It is only stored here, and the game fiber picks it up when first entered. Later
// ones become service threads, even if the hook would accept them.
void startThread(Ref<Thread> thread) {
    SchedulerState& s = scheduler();
    if (!s.installed) {
        return;
    }
    Ref<Object> runnable = thread->target;
    if (!s.gameRunnable && (s.hooks.isGameThread == nullptr || s.hooks.isGameThread(runnable))) {
        s.gameRunnable = runnable;
        return;
    }
    auto record = std::make_unique<ServiceThread>();
    record->runnable = runnable;
    record->fiber = sys::Fiber::create(serviceFiberStackReserve, serviceFiberBody, record.get());
    if (!record->fiber) {
        // Never switched to: a thread without a stack simply does not run.
        record->finished = true;
        logLine("service thread not started: no memory for its stack");
    }
    s.serviceThreads.push_back(std::move(record));
}

void sleep(int64_t ms) {
    SchedulerState& s = scheduler();
    if (!s.installed) {
        return;
    }
    if (onServiceFiber()) {
        // A service thread's sleep ends its turn; it runs again at the next frame boundary.
        s.currentService->returnFiber->switchTo();
        endIfStopping();
        return;
    }
    advanceClock(ms);
}

void yieldThread() {
    sleep(1);
}

// Paints at once on whichever fiber calls it. A service thread then ends its turn, while the game
// thread ends the whole tick.
void serviceRepaints(Canvas* canvas) {
    SchedulerState& s = scheduler();
    if (!s.installed) {
        return;
    }
    paint(canvas);
    if (onServiceFiber()) {
        s.currentService->returnFiber->switchTo();
        endIfStopping();
    } else if (!onMainFiber()) {
        // Raised only while the game thread is suspended at this boundary, so gameThreadStand on
        // the main fiber can report PassEnd.
        s.gameInServiceRepaints = true;
        frameBoundary();
        s.gameInServiceRepaints = false;
    }
}

void installScheduler(const SchedulerHooks& hooks) {
    SchedulerState& s = scheduler();
    s.installed = true;
    s.hooks = hooks;
    s.clockNow = 1000000;
    s.clockReading = 1000000;
    s.lastFrameBoundary = 1000000;
}

void createFibers() {
    SchedulerState& s = scheduler();
    // Must run on the host's own fiber: whichever fiber is running now is the one that threads
    // switch back to.
    s.mainFiber = sys::Fiber::running();
    s.gameFiber = sys::Fiber::create(gameFiberStackReserve, gameFiberBody, nullptr);
    if (!s.gameFiber) {
        logLine("game thread not started: no memory for its stack");
    }
}

// Gives false when there is no game fiber, when the thread has already ended, and also when it
// ends during this very step.
bool stepGame() {
    SchedulerState& s = scheduler();
    if (!s.gameFiber) {
        return false;
    }
    s.clockReading = s.clockNow;
    if (s.gameThreadEnded) {
        return false;
    }
    s.gameFiber->switchTo();
    return !s.gameThreadEnded;
}

namespace {

// Resumes each unfinished thread once with stopping set. endIfStopping then throws ThreadStop, the
// fiber body catches it, marks the thread as ended and switches back here.
void unwindThreads() {
    SchedulerState& s = scheduler();
    s.stopping = true;
    if (s.gameFiber && !s.gameThreadEnded) {
        s.gameFiber->switchTo();
    }
    for (const std::unique_ptr<ServiceThread>& record : s.serviceThreads) {
        if (record->fiber && !record->finished) {
            // The stored fiber may be the game fiber, which ran the last turn, or null if there
            // was no turn yet; control has to come back to this loop.
            record->returnFiber = s.mainFiber;
            s.currentService = record.get();
            record->fiber->switchTo();
            s.currentService = nullptr;
        }
    }
}

} // namespace

bool stopThreads() {
    if (!onMainFiber()) {
        return false;
    }
    unwindThreads();
    // Assigned only after unwinding, since this releases the fibers and their stacks. It also
    // drops the hooks and the painter, and clears installed.
    scheduler() = SchedulerState{};
    return true;
}

GameThreadStand gameThreadStand() {
    const SchedulerState& s = scheduler();
    // Tested first, because the entered flag stays set after the thread has ended.
    if (s.gameThreadEnded) {
        return GameThreadStand::Ended;
    }
    if (!s.gameFiberEntered) {
        return GameThreadStand::NotEntered;
    }
    return s.gameInServiceRepaints ? GameThreadStand::PassEnd : GameThreadStand::Elsewhere;
}

bool serviceThreadsRunning() {
    const SchedulerState& s = scheduler();
    return std::any_of(s.serviceThreads.begin(), s.serviceThreads.end(),
                       [](const std::unique_ptr<ServiceThread>& record) { return !record->finished; });
}

// Keeps gameRunnable, which startGameThreadAt needs for the new fiber. The flags are cleared
// because a stopping flag left set would make that fiber skip its runnable, and an ended flag
// would keep stepGame from entering it.
void endGameThreads() {
    SchedulerState& s = scheduler();
    if (!onMainFiber() || s.mainFiber == nullptr) {
        return;
    }
    unwindThreads();
    s.gameFiber.reset();
    s.serviceThreads.clear();
    s.currentService = nullptr;
    s.stopping = false;
    s.gameThreadEnded = false;
    s.gameFiberEntered = false;
    s.gameInServiceRepaints = false;
}

// Does nothing while a game fiber still exists. Any stand other than PassEnd runs the runnable
// from its start.
void startGameThreadAt(GameThreadStand stand) {
    SchedulerState& s = scheduler();
    if (!onMainFiber() || s.mainFiber == nullptr || s.gameFiber) {
        return;
    }
    void (*body)(void*) = stand == GameThreadStand::PassEnd ? resumedGameFiberBody : gameFiberBody;
    s.gameFiber = sys::Fiber::create(gameFiberStackReserve, body, nullptr);
    if (!s.gameFiber) {
        logLine("game thread not started: no memory for its stack");
    }
    if (stand == GameThreadStand::PassEnd) {
        // The fiber takes over from a thread that stood in serviceRepaints.
        s.gameFiberEntered = true;
        s.gameInServiceRepaints = true;
    }
}

void deliverEvent(const char* name, const std::function<void()>& action) {
    SchedulerState& s = scheduler();
    s.clockReading = s.clockNow;
    try {
        action();
    } catch (JavaThrow& thrown) {
        logLine(std::string("uncaught in ") + name + ": " + describe(thrown));
    }
}

} // namespace j2me
