#pragma once
// A sequencer clock that moves only when the test says so. The test advances it, then waits until
// the sequencer thread has done everything due and sleeps again, so each check sees a settled
// state without sleeping on real time.

#include "runtime/media/music/SequencerClock.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <limits>
#include <mutex>

namespace j2mehost {

class ManualClock final : public SequencerClock {
public:
    int64_t nowNanoseconds() override {
        std::lock_guard lock(mutex_);
        return now_;
    }

    bool waitFor(std::unique_lock<std::mutex>& sequencerLock, int64_t milliseconds) override {
        {
            std::lock_guard lock(mutex_);
            sequencerMutex_ = sequencerLock.mutex();
            deadline_ =
                milliseconds < 0 ? std::numeric_limits<int64_t>::max() : now_ + milliseconds * 1000000;
            if (deadline_ <= now_) {
                return false;
            }
            asleep_ = true;
            settled_.notify_all();
        }
        wakeUp_.wait(sequencerLock);
        std::lock_guard lock(mutex_);
        asleep_ = false;
        return now_ < deadline_;
    }

    void wake() override {
        {
            std::lock_guard lock(mutex_);
            asleep_ = false;
        }
        wakeUp_.notify_all();
    }

    // Moves time on and wakes the sequencer so it looks at the clock again.
    void advanceMilliseconds(int64_t milliseconds) {
        std::mutex* sequencerMutex = nullptr;
        {
            std::lock_guard lock(mutex_);
            now_ += milliseconds * 1000000;
            asleep_ = false;
            sequencerMutex = sequencerMutex_;
        }
        if (sequencerMutex != nullptr) {
            std::lock_guard lock(*sequencerMutex);
            wakeUp_.notify_all();
        }
    }

    // Waits until the sequencer thread sleeps with nothing due; false if that takes more than a
    // few seconds of real time (a hung or spinning sequencer).
    bool waitUntilSettled() {
        std::unique_lock lock(mutex_);
        return settled_.wait_for(lock, std::chrono::seconds(5), [this] { return asleep_; });
    }

private:
    std::mutex mutex_;
    std::condition_variable settled_;
    std::condition_variable wakeUp_; // used with the sequencer's mutex
    std::mutex* sequencerMutex_ = nullptr;
    int64_t now_ = 1000000000;
    int64_t deadline_ = 0;
    bool asleep_ = false;
};

} // namespace j2mehost
