#include "runtime/sys/Backtrace.h"
#include "runtime/sys/SymbolName.h"

#include <algorithm>
#include <cstdint>
#include <windows.h>

// The debug help header needs the Windows types declared first.
#include <dbghelp.h>

namespace j2me::sys {

namespace {

// The symbol handler is set up once for the process, on first use, and kept.
bool symbolsReady() {
    static const bool ready = [] {
        SymSetOptions(SYMOPT_LOAD_LINES | SYMOPT_DEFERRED_LOADS | SYMOPT_FAIL_CRITICAL_ERRORS);
        return SymInitialize(GetCurrentProcess(), nullptr, TRUE) != 0;
    }();
    return ready;
}

} // namespace

std::vector<void*> captureStack(int skip, int maxFrames) {
    if (skip < 0 || maxFrames <= 0) {
        return {};
    }
    std::vector<void*> frames(static_cast<std::size_t>(maxFrames));
    // The call can take at most 62 frames at a time; skip this function's own frame too.
    const DWORD wanted = static_cast<DWORD>(std::min(maxFrames, 62));
    const USHORT count =
        RtlCaptureStackBackTrace(static_cast<DWORD>(skip + 1), wanted, frames.data(), nullptr);
    frames.resize(count);
    return frames;
}

StackFrameInfo describeStackFrame(void* returnAddress) {
    StackFrameInfo info;
    if (!symbolsReady()) {
        return info;
    }
    // A return address points just past its call; the call itself is one byte earlier.
    const DWORD64 pc = reinterpret_cast<uintptr_t>(returnAddress) - 1;
    HANDLE process = GetCurrentProcess();

    alignas(SYMBOL_INFO) char buffer[sizeof(SYMBOL_INFO) + MAX_SYM_NAME];
    auto* symbol = reinterpret_cast<SYMBOL_INFO*>(buffer);
    symbol->SizeOfStruct = sizeof(SYMBOL_INFO);
    symbol->MaxNameLen = MAX_SYM_NAME;
    DWORD64 symbolOffset = 0;
    if (SymFromAddr(process, pc, &symbolOffset, symbol) != 0) {
        info.function = readableSymbolName(symbol->Name);
    }

    IMAGEHLP_LINE64 line{};
    line.SizeOfStruct = sizeof(line);
    DWORD lineOffset = 0;
    if (SymGetLineFromAddr64(process, pc, &lineOffset, &line) != 0 && line.FileName != nullptr) {
        info.file = line.FileName;
        info.line = line.LineNumber;
    }
    return info;
}

} // namespace j2me::sys
