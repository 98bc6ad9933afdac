#include "runtime/sys/Fiber.h"

#include <cstdlib>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VP_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(VP_ASAN)
#define VP_ASAN 1
#endif

#ifdef VP_ASAN
#include <sanitizer/asan_interface.h>
#include <sanitizer/common_interface_defs.h>
#include <sanitizer/lsan_interface.h>
#endif

#if !defined(__x86_64__)
#error "the fiber switch routine is written for x86-64; add one for this architecture"
#endif

// The C++ runtime keeps, per thread, the chain of exceptions being handled. A fiber that
// switches away inside a catch block would otherwise leave its exception on the chain of
// whatever fiber runs next, so each fiber carries its own copy across switches.
namespace __cxxabiv1 {
struct __cxa_eh_globals;
extern "C" __cxa_eh_globals* __cxa_get_globals() noexcept;
} // namespace __cxxabiv1

// vp_fiber_switch(void** save, void* load): pushes the callee-saved registers and the SSE and
// x87 control words, stores the stack pointer in *save, loads `load` and pops the same frame.
// vp_fiber_trampoline is where a new fiber's first switch returns to; r12 holds the entry
// function and r13 its argument. Its undefined return address ends every unwind and backtrace.
extern "C" void vp_fiber_switch(void** save, void* load);
extern "C" void vp_fiber_trampoline();
asm(R"(
    .text
    .globl vp_fiber_switch
    .type vp_fiber_switch, @function
vp_fiber_switch:
    .cfi_startproc
    pushq %rbp
    pushq %rbx
    pushq %r12
    pushq %r13
    pushq %r14
    pushq %r15
    subq $8, %rsp
    stmxcsr (%rsp)
    fnstcw 4(%rsp)
    movq %rsp, (%rdi)
    movq %rsi, %rsp
    ldmxcsr (%rsp)
    fldcw 4(%rsp)
    addq $8, %rsp
    popq %r15
    popq %r14
    popq %r13
    popq %r12
    popq %rbx
    popq %rbp
    ret
    .cfi_endproc
    .size vp_fiber_switch, .-vp_fiber_switch

    .globl vp_fiber_trampoline
    .type vp_fiber_trampoline, @function
vp_fiber_trampoline:
    .cfi_startproc
    .cfi_undefined rip
    movq %r13, %rdi
    callq *%r12
    ud2
    .cfi_endproc
    .size vp_fiber_trampoline, .-vp_fiber_trampoline
)");

namespace j2me::sys {

namespace {

thread_local Fiber* runningFiber = nullptr;
thread_local Fiber* ownThreadFiber = nullptr;
thread_local Fiber* switchingFrom = nullptr;

struct EhGlobalsLayout {
    void* caughtExceptions;
    unsigned int uncaughtExceptions;
};

EhGlobalsLayout* ehGlobals() {
    return reinterpret_cast<EhGlobalsLayout*>(__cxxabiv1::__cxa_get_globals());
}

std::size_t pageSize() {
    static const std::size_t size = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    return size;
}

// Called on a fiber right after a switch into it: completes the sanitizer's switch and learns
// the bounds of the stack we came from (the thread fiber's bounds are known only this way).
void finishSwitch([[maybe_unused]] void* fakeStack) {
#ifdef VP_ASAN
    const void* fromBottom = nullptr;
    std::size_t fromSize = 0;
    __sanitizer_finish_switch_fiber(fakeStack, &fromBottom, &fromSize);
    if (switchingFrom != nullptr && switchingFrom->stackBottomForSanitizer() == nullptr) {
        switchingFrom->setStackForSanitizer(fromBottom, fromSize);
    }
#endif
}

} // namespace

extern "C" void vpFiberEntry(void* self) noexcept {
    finishSwitch(nullptr);
    Fiber::runEntry(static_cast<Fiber*>(self));
    // An entry that returns has nowhere to go.
    std::abort();
}

Fiber::~Fiber() {
    if (mapping_ == nullptr) {
        return;
    }
#ifdef VP_ASAN
    __lsan_unregister_root_region(const_cast<void*>(stackBottom_), stackSize_);
    // Frames suspended on this stack leave poisoned shadow behind; clear it before the pages go
    // back so that a later mapping at the same address starts clean.
    __asan_unpoison_memory_region(const_cast<void*>(stackBottom_), stackSize_);
#endif
    munmap(mapping_, mappingSize_);
}

Fiber* Fiber::threadFiber() {
    if (ownThreadFiber == nullptr) {
        // Kept for the thread's life: fibers may switch back to it until the process ends.
        ownThreadFiber = new Fiber();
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
    const std::size_t mappingSize = stackSize + page;
    void* mapping = mmap(nullptr, mappingSize, PROT_READ | PROT_WRITE,
                         MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_STACK, -1, 0);
    if (mapping == MAP_FAILED) {
        return nullptr;
    }
    if (mprotect(mapping, page, PROT_NONE) != 0) {
        munmap(mapping, mappingSize);
        return nullptr;
    }
    std::unique_ptr<Fiber> fiber(new Fiber());
    fiber->mapping_ = mapping;
    fiber->mappingSize_ = mappingSize;
    fiber->stackBottom_ = static_cast<char*>(mapping) + page;
    fiber->stackSize_ = stackSize;
    fiber->entry_ = entry;
    fiber->argument_ = argument;
#ifdef VP_ASAN
    // Objects referred to only from a suspended fiber's frames are alive, not leaked.
    __lsan_register_root_region(const_cast<void*>(fiber->stackBottom_), stackSize);
#endif

    // The frame vp_fiber_switch pops: control words, r15..rbp, then the return address into the
    // trampoline; after that return the stack pointer is 16-byte aligned, as a call expects.
    auto* top = reinterpret_cast<std::uintptr_t*>(static_cast<char*>(mapping) + mappingSize);
    std::uintptr_t* frame = top - 10;
    std::memset(frame, 0, 10 * sizeof(std::uintptr_t));
    frame[0] = 0x1F80 | (std::uintptr_t{0x037F} << 32);                // default MXCSR and x87 control word
    frame[3] = reinterpret_cast<std::uintptr_t>(fiber.get());          // r13: argument
    frame[4] = reinterpret_cast<std::uintptr_t>(&vpFiberEntry);        // r12: entry
    frame[7] = reinterpret_cast<std::uintptr_t>(&vp_fiber_trampoline); // return address
    fiber->savedStackPointer_ = frame;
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
    EhGlobalsLayout* globals = ehGlobals();
    from->exceptions_ = {globals->caughtExceptions, globals->uncaughtExceptions};
    globals->caughtExceptions = exceptions_.caughtExceptions;
    globals->uncaughtExceptions = exceptions_.uncaughtExceptions;

    switchingFrom = from;
    runningFiber = this;
#ifdef VP_ASAN
    __sanitizer_start_switch_fiber(&from->fakeStack_, stackBottom_, stackSize_);
#endif
    vp_fiber_switch(&from->savedStackPointer_, savedStackPointer_);
    // Resumed: some fiber has switched back to `from`.
    finishSwitch(from->fakeStack_);
}

} // namespace j2me::sys
