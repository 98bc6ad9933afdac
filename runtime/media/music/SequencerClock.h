#pragma once
// Time for the music engine: a monotonic clock and the one wait of the sequencer thread. The real
// clock waits on a condition variable in real time; tests substitute a clock they move by hand,
// so no test sleeps.

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace j2mehost {

class SequencerClock {
public:
    virtual ~SequencerClock() = default;
    virtual int64_t nowNanoseconds() = 0;
    // Called with `lock` (the sequencer's mutex) held: releases it until wake() is called or
    // `milliseconds` have passed (no limit when negative), then takes it again. True when woken,
    // false when the time ran out; a spurious return counts as woken.
    virtual bool waitFor(std::unique_lock<std::mutex>& lock, int64_t milliseconds) = 0;
    // Called with the sequencer's mutex held: ends the current wait early. The sequencer looks at
    // its requests under the same mutex before every wait, so a wake with no waiter may be lost.
    virtual void wake() = 0;
};

class SteadySequencerClock final : public SequencerClock {
public:
    int64_t nowNanoseconds() override;
    bool waitFor(std::unique_lock<std::mutex>& lock, int64_t milliseconds) override;
    void wake() override { wakeUp_.notify_all(); }

private:
    std::condition_variable wakeUp_;
};

} // namespace j2mehost
