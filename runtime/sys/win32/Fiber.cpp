#include "runtime/sys/Fiber.h"

#include <cstdlib>
#include <windows.h>

// The C++ runtime keeps, per thread, the chain of exceptions being handled. A fiber that
// switches away inside a catch block would otherwise leave its exception on the chain of
// whatever fiber runs next, so each fiber carries its own copy across switches.
namespace __cxxabiv1 {
struct __cxa_eh_globals;
extern "C" __cxa_eh_globals* __cxa_get_globals() noexcept;
} // namespace __cxxabiv1

// Here the system switches fibers: `savedStackPointer_` holds the fiber handle and `mapping_`
// the same handle for fibers this class created (and must delete).
namespace j2me::sys {

namespace {

thread_local Fiber* runningFiber = nullptr;
thread_local Fiber* ownThreadFiber = nullptr;

struct EhGlobalsLayout {
    void* caughtExceptions;
    unsigned int uncaughtExceptions;
};

EhGlobalsLayout* ehGlobals() {
    return reinterpret_cast<EhGlobalsLayout*>(__cxxabiv1::__cxa_get_globals());
}

std::size_t pageSize() {
    SYSTEM_INFO info{};
    GetSystemInfo(&info);
    return info.dwPageSize;
}

// GCC 12 takes the segment-register read inside GetCurrentFiber for an access to an empty array.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
void* currentFiberHandle() {
    return GetCurrentFiber();
}
#pragma GCC diagnostic pop

void WINAPI fiberStart(void* self) {
    Fiber::runEntry(static_cast<Fiber*>(self));
    // An entry that returns has nowhere to go: returning would end the thread.
    std::abort();
}

} // namespace

Fiber::~Fiber() {
    if (mapping_ != nullptr) {
        DeleteFiber(mapping_);
    }
}

Fiber* Fiber::threadFiber() {
    if (ownThreadFiber == nullptr) {
        // Kept for the thread's life: fibers may switch back to it until the process ends. A
        // thread that some other code already made a fiber keeps its current fiber.
        ownThreadFiber = new Fiber();
        ownThreadFiber->savedStackPointer_ =
            IsThreadAFiber() ? currentFiberHandle() : ConvertThreadToFiber(nullptr);
        if (runningFiber == nullptr) {
            runningFiber = ownThreadFiber;
        }
    }
    return ownThreadFiber;
}

Fiber* Fiber::running() {
    if (runningFiber == nullptr) {
        threadFiber();
    }
    return runningFiber;
}

std::unique_ptr<Fiber> Fiber::create(std::size_t stackReserve, Entry entry, void* argument) {
    const std::size_t page = pageSize();
    const std::size_t stackSize = (stackReserve + page - 1) / page * page;
    std::unique_ptr<Fiber> fiber(new Fiber());
    fiber->entry_ = entry;
    fiber->argument_ = argument;
    // The system reserves the stack with a guard page below it that faults on overflow; only the
    // first page is committed until the stack grows. The floating-point control words travel
    // with each fiber.
    void* handle = CreateFiberEx(page, stackSize, FIBER_FLAG_FLOAT_SWITCH, fiberStart, fiber.get());
    if (handle == nullptr) {
        return nullptr;
    }
    fiber->savedStackPointer_ = handle;
    fiber->mapping_ = handle;
    fiber->stackSize_ = stackSize;
    return fiber;
}

void Fiber::runEntry(Fiber* self) {
    self->entry_(self->argument_);
}

void Fiber::switchTo() {
    Fiber* from = running();
    if (from == this) {
        return;
    }
    // Make sure the thread is a fiber before the first switch away from it.
    threadFiber();
    EhGlobalsLayout* globals = ehGlobals();
    from->exceptions_ = {globals->caughtExceptions, globals->uncaughtExceptions};
    globals->caughtExceptions = exceptions_.caughtExceptions;
    globals->uncaughtExceptions = exceptions_.uncaughtExceptions;

    runningFiber = this;
    SwitchToFiber(savedStackPointer_);
}

} // namespace j2me::sys
