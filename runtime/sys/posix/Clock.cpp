/*
 * Reads the real-time clock in whole milliseconds: 1.5 seconds gives 1500.
 */
#include "runtime/sys/Clock.h"

#include <ctime>

namespace j2me::sys {

int64_t wallClockMillis() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

} // namespace j2me::sys
