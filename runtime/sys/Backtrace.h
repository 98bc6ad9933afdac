#pragma once
// The calling stack as return addresses, and what the debug information says about each: the
// function's name and, where the build carries line tables, its source file and line. Used to show
// where a Java exception was raised.

#include <string>
#include <vector>

namespace j2me::sys {

// Up to `maxFrames` return addresses of the calling stack, innermost first, leaving out the frame
// of this function itself and the `skip` frames above it.
std::vector<void*> captureStack(int skip, int maxFrames);

struct StackFrameInfo {
    std::string function;   // the function's name without its parameter list; empty when unknown
    std::string file;       // the source file's path; empty when the position is unknown
    unsigned long line = 0; // the source line within `file`
};

StackFrameInfo describeStackFrame(void* returnAddress);

} // namespace j2me::sys
