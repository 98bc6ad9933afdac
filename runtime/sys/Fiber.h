#pragma once
// Fibers: cooperatively switched execution contexts on one operating-system thread.
//
// The thread's own context becomes a fiber the first time it is asked for (threadFiber());
// further fibers run an entry function on a stack of their own. A fiber's entry must never
// return: the runtime's fiber bodies end by switching away forever. Switching is explicit and
// happens only in switchTo(), so code between two switches is never interrupted.

#include <cstddef>
#include <cstdint>
#include <memory>

namespace j2me::sys {

class Fiber {
public:
    using Entry = void (*)(void* argument);

    Fiber(const Fiber&) = delete;
    Fiber& operator=(const Fiber&) = delete;
    ~Fiber();

    // The fiber of the calling thread's own stack; made on first use and kept for the thread's life.
    static Fiber* threadFiber();
    // The fiber running now (the thread fiber before any switch).
    static Fiber* running();

    // A new fiber that will run entry(argument) when first switched to. The stack reserve is
    // rounded up to whole pages, with one inaccessible guard page below it so an overflow faults
    // instead of corrupting memory. Returns null when the stack cannot be reserved.
    static std::unique_ptr<Fiber> create(std::size_t stackReserve, Entry entry, void* argument);

    // Suspends the running fiber and resumes this one. Switching to the running fiber itself is
    // a no-op, so callers cannot corrupt their own saved context.
    void switchTo();

    std::size_t stackReserve() const { return stackSize_; }

    // Internal to the switch routine.
    static void runEntry(Fiber* self);
    const void* stackBottomForSanitizer() const { return stackBottom_; }
    void setStackForSanitizer(const void* bottom, std::size_t size) {
        stackBottom_ = bottom;
        stackSize_ = size;
    }

private:
    Fiber() = default;
    struct ExceptionState {
        void* caughtExceptions = nullptr;
        unsigned int uncaughtExceptions = 0;
    };

    void* savedStackPointer_ = nullptr;
    void* mapping_ = nullptr; // guard page plus stack; null for the thread fiber
    std::size_t mappingSize_ = 0;
    const void* stackBottom_ = nullptr; // lowest usable address, for the sanitizer
    std::size_t stackSize_ = 0;
    void* fakeStack_ = nullptr; // AddressSanitizer's per-fiber bookkeeping
    ExceptionState exceptions_; // the C++ runtime's caught-exception chain of this fiber
    Entry entry_ = nullptr;
    void* argument_ = nullptr;
};

} // namespace j2me::sys
