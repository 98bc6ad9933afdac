/*
 * Reads the system's wall clock as milliseconds since 1970-01-01 UTC.
 */
#include "runtime/sys/Clock.h"

#include <windows.h>

namespace j2me::sys {

int64_t wallClockMillis() {
    FILETIME now{};
    GetSystemTimePreciseAsFileTime(&now);
    const int64_t ticks =
        static_cast<int64_t>((static_cast<uint64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime);
    // File times count 100-nanosecond ticks from 1601-01-01.
    constexpr int64_t ticksFrom1601To1970 = 116444736000000000LL;
    // 10000 ticks of 100 ns make one millisecond; the division drops the remainder.
    return (ticks - ticksFrom1601To1970) / 10000;
}

} // namespace j2me::sys
