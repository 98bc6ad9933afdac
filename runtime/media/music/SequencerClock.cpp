/*
 * Implements the clock on the steady clock and a condition variable. Times count from an
 * unspecified epoch, so only differences between them mean anything.
 */
#include "runtime/media/music/SequencerClock.h"

#include <chrono>

namespace j2mehost {

int64_t SteadySequencerClock::nowNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool SteadySequencerClock::waitFor(std::unique_lock<std::mutex>& lock, int64_t milliseconds) {
    if (milliseconds < 0) {
        wakeUp_.wait(lock);
        return true;
    }
    // There is no predicate here, so the caller must check its own requests after each return.
    return wakeUp_.wait_for(lock, std::chrono::milliseconds(milliseconds)) == std::cv_status::no_timeout;
}

} // namespace j2mehost
