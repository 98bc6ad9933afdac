#pragma once
// Java threads as fibers on the host's one thread, driven by a virtual millisecond clock.
//
// The game thread runs on its own fiber; the host resumes it once per world tick (stepGame), and
// it hands control back at its next frame boundary: a paint through serviceRepaints, a sleep with
// a repaint pending, or 100 virtual milliseconds of sleeping. Every other started thread is a
// service thread that gets one turn per tick, running until it sleeps, yields or ends. Nothing
// reads real time once the game has started, so equal inputs at equal ticks replay identically.
//
// Calls from code on the host's own (main) fiber, such as startApp or a key event, never switch
// to the main fiber itself: there, sleep and yield only advance the clock, and serviceRepaints
// paints without ending the tick.

#include "runtime/lang/Object.h"

#include <functional>
#include <memory>
#include <vector>

namespace j2me {

namespace sys {
class Fiber;
}
class Canvas;
class Thread;

// How the scheduler reaches the game without knowing its classes.
struct SchedulerHooks {
    Canvas* (*currentCanvas)() = nullptr; // the current game canvas, or null
    void (*runRunnable)(Ref<Object> runnable) = nullptr;
    bool (*isGameThread)(Ref<Object> runnable) = nullptr;
    // Runs the game thread's runnable from where one pass of its main loop has ended (after a
    // restore); null when the game cannot be resumed so.
    void (*resumeRunnable)(Ref<Object> runnable) = nullptr;
};

struct ServiceThread {
    Ref<Object> runnable;
    std::unique_ptr<sys::Fiber> fiber; // null when its stack could not be reserved
    sys::Fiber* returnFiber = nullptr;
    bool finished = false;
};

struct SchedulerState {
    bool installed = false;
    SchedulerHooks hooks;
    sys::Fiber* mainFiber = nullptr;
    std::unique_ptr<sys::Fiber> gameFiber;
    Ref<Object> gameRunnable;
    bool gameThreadEnded = false;
    // The game fiber has been entered; until then a fresh fiber is where the game thread stands.
    bool gameFiberEntered = false;
    // The game fiber stands in serviceRepaints, which the game calls only where a pass of its main
    // loop ends: the one place a fresh fiber can take over from.
    bool gameInServiceRepaints = false;
    std::vector<std::unique_ptr<ServiceThread>> serviceThreads;
    ServiceThread* currentService = nullptr;
    int64_t clockNow = 1000000;
    int64_t clockReading = -1;
    int64_t lastFrameBoundary = 1000000;
    int64_t lastTickLength = 71;
    bool repaintPending = false;
    // stopThreads is unwinding the threads' stacks: a thread that resumes ends at once.
    bool stopping = false;
    // Paints a canvas into the screen; installed by the display layer.
    void (*paintCanvas)(Canvas* canvas) = nullptr;
};

inline constexpr std::size_t gameFiberStackReserve = 0x800000;
inline constexpr std::size_t serviceFiberStackReserve = 0x100000;

// The process-wide scheduler state.
SchedulerState& scheduler();

// Entry points of the Java side.
void startThread(Ref<Thread> thread);
void sleep(int64_t ms);
void yieldThread();
void serviceRepaints(Canvas* canvas);

// Entry points of the host bridge.
void installScheduler(const SchedulerHooks& hooks);
void createFibers();
bool stepGame();
// Ends every thread: the stack of each one that was suspended is unwound (its objects let go),
// the fibers are released and the scheduler is as before its installation. Only the main fiber
// can do it: called from a thread it does nothing and gives false.
bool stopThreads();
// Where the game thread stands at a tick boundary, as far as a fresh fiber can take its place.
enum class GameThreadStand : uint8_t { NotEntered = 0, PassEnd = 1, Elsewhere = 2, Ended = 3 };
GameThreadStand gameThreadStand();
// Whether service threads are running (their stacks cannot be saved either).
bool serviceThreadsRunning();
// Unwinds the game thread and every service thread, as stopThreads does, but keeps the scheduler's
// clock and hooks. Called on the main fiber.
void endGameThreads();
// After endGameThreads: gives the game thread a fresh fiber that starts where `stand` says (its
// runnable from the start, or the main loop where a pass has ended).
void startGameThreadAt(GameThreadStand stand);

// Runs a Java call on the main fiber; an escaping Java exception is logged as
// "uncaught in <name>: <exception>" and goes no further.
void deliverEvent(const char* name, const std::function<void()>& action);

} // namespace j2me
