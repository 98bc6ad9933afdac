/*
 * Routes log lines through one process-wide sink pointer, looked up afresh on each call.
 */
#include "runtime/lang/Log.h"

#include <cstdio>

namespace j2me {

namespace {
LogSink* installedSink = nullptr;
}

void setLogSink(LogSink* sink) {
    installedSink = sink;
}

void logLine(std::string_view text) {
    if (installedSink != nullptr) {
        installedSink->logLine(text);
        return;
    }
    // The explicit length is needed because a string_view may lack a terminating zero.
    std::fprintf(stderr, "[j2me] %.*s\n", static_cast<int>(text.size()), text.data());
}

} // namespace j2me
