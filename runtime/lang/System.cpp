/*
 * Forwards Java's clock and thread calls to the runtime scheduler and implements the 48-bit linear
 * congruential generator of java.util.Random, which takes its first seed from that clock.
 */
#include "runtime/lang/System.h"

#include "runtime/lang/Scheduler.h"
#include "runtime/lang/Streams.h"
#include "runtime/sys/Clock.h"

namespace j2me {

int64_t System::currentTimeMillis() {
    int64_t reading = scheduler().clockReading;
    return reading == -1 ? sys::wallClockMillis() : reading;
}

Ref<PrintStream> System::out() {
    static Static<Ref<PrintStream>> stream;
    if (!stream.get()) {
        stream = make<PrintStream>();
    }
    return stream;
}

namespace {
constexpr uint64_t multiplier = 0x5DEECE66DULL;
constexpr uint64_t mask48 = (1ULL << 48) - 1;
} // namespace

Random::Random() {
    uint64_t t = static_cast<uint64_t>(System::currentTimeMillis());
    seed = static_cast<int64_t>((t & mask48) ^ multiplier);
}

int32_t Random::next(int bits) {
    // The state advances modulo 2^48 and the result is its top bits: next(32) shifts right by 16.
    // Values of bits from 0 to 32 fit the result.
    uint64_t s = (static_cast<uint64_t>(seed) * multiplier + 0xB) & mask48;
    seed = static_cast<int64_t>(s);
    return static_cast<int32_t>(static_cast<uint32_t>(s >> (48 - bits)));
}

void Thread::start() {
    startThread(Ref<Thread>::retain(this));
}
void Thread::sleep(int64_t ms) {
    j2me::sleep(ms);
}
void Thread::yield() {
    yieldThread();
}

} // namespace j2me
