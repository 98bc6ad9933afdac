#pragma once
// What the replay checker reads and watches beside the game's pictures: the virtual clock, the
// metrics of the system font, the exceptions raised and the method trace.

#include <array>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace j2me {

// Virtual milliseconds since the game started (0 before).
int64_t virtualClockMillis();

// The metrics of the system font at one MIDP size and style: height, baseline and the advance of
// each character 0..255.
struct FaceMetrics {
    int32_t size = 0;
    int32_t style = 0;
    int32_t height = 0;
    int32_t baseline = 0;
    std::array<int32_t, 256> advances{};
};
// The small, medium and large sizes in that order, each in styles 0..3.
std::vector<FaceMetrics> systemFontMetrics();

// Called with the Java class name and message before each exception the runtime raises; null
// stops it.
using ThrowWatcher = void (*)(const char* className, const char* message);
void watchThrows(ThrowWatcher watcher);

// Writes the method trace of the game's classes to `stream` from now on; null stops it.
void traceMethodsTo(std::FILE* stream);

} // namespace j2me
