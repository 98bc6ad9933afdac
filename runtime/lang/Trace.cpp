/*
 * Holds the trace stream without ever closing it, and writes each signature as a line.
 */
#include "runtime/lang/Trace.h"

namespace j2me {

std::FILE* traceStream = nullptr;

void setTraceStream(std::FILE* stream) {
    traceStream = stream;
}

// Needs an open stream; trace() tests for null first.
void writeTraceLine(const char* signature) {
    std::fputs(signature, traceStream);
    std::fputc('\n', traceStream);
}

} // namespace j2me
