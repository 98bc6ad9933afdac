/*
 * Keeps one static string whose emptiness means no stall; report fills it only while it is empty,
 * and clear reopens it.
 */
#include "game/StallNote.h"

#include "runtime/lang/Log.h"

namespace j2me::stallnote {

namespace {

std::string& known() {
    static std::string text;
    return text;
}

} // namespace

void report(std::string_view cause) {
    if (!known().empty() || cause.empty()) {
        return;
    }
    known() = cause;
    logLine(cause);
}

const std::string& cause() {
    return known();
}

void clear() {
    known().clear();
}

} // namespace j2me::stallnote
