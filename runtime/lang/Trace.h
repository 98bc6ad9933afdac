#pragma once
// The method trace: when a trace stream is open, every translated game method writes one line
// on entry: class name, '.', method name and its Java descriptors ("s.k()V"). Only the replay
// checker opens a stream; otherwise tracing costs one test of a null pointer.

#include <cstdio>

namespace j2me {

extern std::FILE* traceStream;

void setTraceStream(std::FILE* stream);
void writeTraceLine(const char* signature);

inline void trace(const char* signature) {
    if (traceStream != nullptr) [[unlikely]] {
        writeTraceLine(signature);
    }
}

} // namespace j2me
