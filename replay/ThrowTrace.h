#pragma once
// Traces of thrown Java exceptions: for the first N throws, "[throw] " and the exception's class
// name, then up to ten frames of the native stack with their function names and, where the build
// has debug information, file and line.

#include "replay/Console.h"

#include <cstdint>
#include <string>
#include <vector>

namespace j2mehost {

// Watches the runtime's throws, writing to `console`, with `budget` traces to give; a budget
// of 0 or less removes it.
void traceThrows(Console& console, int32_t budget);
void stopTracingThrows();

// The report for one throw, given the captured return addresses (innermost first).
std::string describeThrow(const char* className, const std::vector<void*>& frames);

} // namespace j2mehost
