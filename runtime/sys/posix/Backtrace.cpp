#include "runtime/sys/Backtrace.h"
#include "runtime/sys/SymbolName.h"

#include <algorithm>
#include <cstdint>
#include <dlfcn.h>
#include <execinfo.h>

#if VP_HAVE_LIBBACKTRACE
// GCC's libbacktrace (shipped with the compiler's own libraries, without an installed header):
// it reads the program's DWARF line tables and symbol table.
extern "C" {
struct backtrace_state;
using backtrace_error_callback = void (*)(void* data, const char* message, int errorNumber);
using backtrace_full_callback = int (*)(void* data, uintptr_t pc, const char* file, int line,
                                        const char* function);
using backtrace_syminfo_callback = void (*)(void* data, uintptr_t pc, const char* symbol, uintptr_t value,
                                            uintptr_t size);
backtrace_state* backtrace_create_state(const char* file, int threaded, backtrace_error_callback onError,
                                        void* data);
int backtrace_pcinfo(backtrace_state* state, uintptr_t pc, backtrace_full_callback onFrame,
                     backtrace_error_callback onError, void* data);
int backtrace_syminfo(backtrace_state* state, uintptr_t pc, backtrace_syminfo_callback onSymbol,
                      backtrace_error_callback onError, void* data);
}
#endif

namespace j2me::sys {

namespace {

#if VP_HAVE_LIBBACKTRACE
void ignoreError(void*, const char*, int) {}

backtrace_state* debugInformation() {
    // Opened once for the program's own file and kept for the process.
    static backtrace_state* state = backtrace_create_state(nullptr, 0, ignoreError, nullptr);
    return state;
}

// Keeps the first answer only: the innermost function when calls were inlined into this address.
int takeFirstFrame(void* data, uintptr_t, const char* file, int line, const char* function) {
    auto* info = static_cast<StackFrameInfo*>(data);
    info->function = readableSymbolName(function);
    if (file != nullptr && line > 0) {
        info->file = file;
        info->line = static_cast<unsigned long>(line);
    }
    return 1;
}

void takeSymbol(void* data, uintptr_t, const char* symbol, uintptr_t, uintptr_t) {
    static_cast<StackFrameInfo*>(data)->function = readableSymbolName(symbol);
}

void describeFromDebugInformation(uintptr_t pc, StackFrameInfo& info) {
    backtrace_state* state = debugInformation();
    if (state == nullptr) {
        return;
    }
    backtrace_pcinfo(state, pc, takeFirstFrame, ignoreError, &info);
    if (info.function.empty()) {
        backtrace_syminfo(state, pc, takeSymbol, ignoreError, &info);
    }
}
#else
void describeFromDebugInformation(uintptr_t, StackFrameInfo&) {}
#endif

} // namespace

std::vector<void*> captureStack(int skip, int maxFrames) {
    if (skip < 0 || maxFrames <= 0) {
        return {};
    }
    // Room for this function's frame and one more that a sanitizer's wrapper of backtrace() adds.
    std::vector<void*> frames(static_cast<std::size_t>(skip + 2 + maxFrames));
    int count = ::backtrace(frames.data(), static_cast<int>(frames.size()));
    // The caller's frame comes after this function's own (and the wrapper's, if any); then the
    // ones asked to be skipped.
    void* const intoCaller = __builtin_return_address(0);
    int callerFrame = 1;
    for (int i = 0; i < count && i < 3; ++i) {
        if (frames[static_cast<std::size_t>(i)] == intoCaller) {
            callerFrame = i;
            break;
        }
    }
    int first = callerFrame + skip;
    count = std::min(count, first + maxFrames);
    if (count <= first) {
        return {};
    }
    return std::vector<void*>(frames.begin() + first, frames.begin() + count);
}

StackFrameInfo describeStackFrame(void* returnAddress) {
    StackFrameInfo info;
    // A return address points just past its call; the call itself is one byte earlier.
    uintptr_t pc = reinterpret_cast<uintptr_t>(returnAddress) - 1;
    describeFromDebugInformation(pc, info);
    if (info.function.empty()) {
        Dl_info symbol{};
        if (::dladdr(reinterpret_cast<void*>(pc), &symbol) != 0) {
            info.function = readableSymbolName(symbol.dli_sname);
        }
    }
    return info;
}

} // namespace j2me::sys
