/*
 * Reports the first throws of a run through a hook in the runtime. traceThrows() stores the
 * console and the budget before it installs the hook, each reported throw takes one from the
 * budget, and stopTracingThrows() clears both. The console is kept as a pointer, so it must live
 * until tracing stops.
 */
#include "replay/ThrowTrace.h"

#include "runtime/bridge/Diagnostics.h"
#include "runtime/sys/Backtrace.h"

namespace j2mehost {

namespace {

constexpr int capturedFrames = 24;
constexpr std::size_t printedFrames = 10;
// The hook itself and the runtime's raiser that called it.
constexpr int hiddenFrames = 2;

struct ThrowTracer {
    Console* console = nullptr;
    int32_t budget = 0;
};

// The hook is a plain function with no context argument, so it reaches its state through this
// single instance.
ThrowTracer& tracer() {
    static ThrowTracer state;
    return state;
}

// Cuts at the last separator of either kind: "src/a/B.cpp" gives "B.cpp".
std::string baseName(const std::string& path) {
    std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void onThrow(const char* className, const char*) {
    ThrowTracer& state = tracer();
    // A spent budget leaves the hook installed; returning here spares later throws the stack
    // capture.
    if (state.budget <= 0 || state.console == nullptr) {
        return;
    }
    state.budget -= 1;
    std::vector<void*> frames = j2me::sys::captureStack(hiddenFrames, capturedFrames);
    state.console->err(describeThrow(className, frames));
}

} // namespace

void traceThrows(Console& console, int32_t budget) {
    tracer() = ThrowTracer{&console, budget};
    j2me::watchThrows(budget > 0 ? onThrow : nullptr);
}

void stopTracingThrows() {
    tracer() = ThrowTracer{};
    j2me::watchThrows(nullptr);
}

std::string describeThrow(const char* className, const std::vector<void*>& frames) {
    std::string text = "[throw] " + std::string(className != nullptr ? className : "") + "\n";
    for (std::size_t i = 0; i < frames.size() && i < printedFrames; ++i) {
        j2me::sys::StackFrameInfo info = j2me::sys::describeStackFrame(frames[i]);
        text += "    " + (info.function.empty() ? std::string("?") : info.function);
        if (!info.file.empty()) {
            text += " (" + baseName(info.file) + ":" + std::to_string(info.line) + ")";
        }
        text += "\n";
    }
    return text;
}

} // namespace j2mehost
