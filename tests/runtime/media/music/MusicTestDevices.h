/*
 * Lets tests see what an engine does to its outputs without real hardware. The MIDI double stamps
 * each message with the clock's time and keeps it under a mutex, so one thread can send while
 * another reads the record or holds sends back. The WAV double has no lock and keeps a copy of
 * each file plus the pointer it was given. The builder collects events at rising ticks into one
 * track, and endAt turns them into a file.
 */
#pragma once
// Test doubles for the music engine: a MIDI device and a WAV output that record what reaches
// them, and a builder of small Standard MIDI Files.

#include "runtime/media/music/MusicDevices.h"
#include "runtime/media/music/SequencerClock.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace j2mehost {

// The status goes in the low byte, so (0xB3, 7, 120) becomes 0x7807B3. Nothing is masked, so data
// bytes must stay within 0 to 127.
constexpr uint32_t shortMessage(uint32_t status, uint32_t data1, uint32_t data2 = 0) {
    return status | data1 << 8 | data2 << 16;
}

struct SentMessage {
    int64_t milliseconds; // clock time when sent
    uint32_t message;
    bool operator==(const SentMessage&) const = default;
};

class RecordingMidiDevice final : public MidiDevice {
public:
    explicit RecordingMidiDevice(SequencerClock& clock, bool opens = true) : clock_(clock), opens_(opens) {}

    j2me::sys::Result<void> open() override {
        std::lock_guard lock(mutex_);
        // Logged before the refusal, so a failed open shows in calls() too.
        log_.push_back("open");
        if (!opens_) {
            return j2me::sys::makeError("test device refused");
        }
        return {};
    }
    void send(uint32_t message) override {
        std::unique_lock lock(mutex_);
        sent_.push_back({clock_.nowNanoseconds() / 1000000, message});
        // Set under the lock after the message is recorded, so waitUntilASendBlocks returns with
        // that message already in the record. The wait below releases the mutex, which lets
        // setBlockSends in to end it.
        blocking_ = blockSends_;
        changed_.notify_all();
        changed_.wait(lock, [this] { return !blockSends_; });
        blocking_ = false;
    }
    void reset() override {
        std::lock_guard lock(mutex_);
        log_.push_back("reset");
    }
    void close() override {
        std::lock_guard lock(mutex_);
        log_.push_back("close");
    }

    // Every message sent so far, and forgets them.
    std::vector<SentMessage> takeSent() {
        std::lock_guard lock(mutex_);
        return std::exchange(sent_, {});
    }
    std::vector<uint32_t> takeMessages() {
        std::vector<uint32_t> messages;
        for (const SentMessage& sent : takeSent()) {
            messages.push_back(sent.message);
        }
        return messages;
    }
    std::vector<std::string> calls() {
        std::lock_guard lock(mutex_);
        return log_;
    }

    // While set, every send blocks until it is cleared.
    void setBlockSends(bool block) {
        std::lock_guard lock(mutex_);
        blockSends_ = block;
        changed_.notify_all();
    }
    void waitUntilASendBlocks() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return blocking_; });
    }

private:
    SequencerClock& clock_;
    const bool opens_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<SentMessage> sent_;
    std::vector<std::string> log_;
    bool blockSends_ = false;
    bool blocking_ = false;
};

class RecordingWaveOutput final : public WaveOutput {
public:
    bool playWave(std::span<const uint8_t> file) override {
        // Recorded whatever the answer, so a refused file also counts as handed over.
        played.emplace_back(file.begin(), file.end());
        playing = file.data();
        return accepts;
    }
    void stopWave() override {
        ++stops;
        playing = nullptr;
    }

    bool accepts = true;
    std::vector<std::vector<uint8_t>> played; // copies of what was handed over, as it was then
    const uint8_t* playing = nullptr;
    int stops = 0;
};

// A format 0 file with division 500, so that at the default tempo one tick is one millisecond.
class MidiFileBuilder {
public:
    // Ticks count from the start of the song and must not decrease, since the unsigned difference
    // would wrap round.
    MidiFileBuilder& event(uint32_t tick, std::vector<uint8_t> bytes) {
        writeDelta(tick);
        track_.insert(track_.end(), bytes.begin(), bytes.end());
        return *this;
    }
    // Adds the end of the track to the builder's own bytes, so call it once, last.
    std::vector<uint8_t> endAt(uint32_t tick) {
        writeDelta(tick);
        track_.insert(track_.end(), {0xFF, 0x2F, 0x00});
        std::vector<uint8_t> file = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0xF4};
        file.insert(file.end(), {'M', 'T', 'r', 'k'});
        const auto length = static_cast<uint32_t>(track_.size());
        file.insert(file.end(), {static_cast<uint8_t>(length >> 24), static_cast<uint8_t>(length >> 16),
                                 static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length)});
        file.insert(file.end(), track_.begin(), track_.end());
        return file;
    }

private:
    void writeDelta(uint32_t tick) {
        uint32_t delta = tick - tick_;
        tick_ = tick;
        // Seven bits go in each byte, highest group first, with the top bit set on all but the
        // last: 1235 = 9 × 128 + 83 gives 89 53. Four groups hold deltas below 2^28, and a delta
        // of 0 still writes one byte.
        uint8_t groups[4];
        int count = 0;
        do {
            groups[count++] = static_cast<uint8_t>(delta & 0x7F);
            delta >>= 7;
        } while (delta != 0);
        while (count > 1) {
            track_.push_back(static_cast<uint8_t>(groups[--count] | 0x80));
        }
        track_.push_back(groups[0]);
    }
    std::vector<uint8_t> track_;
    uint32_t tick_ = 0;
};

} // namespace j2mehost
