#pragma once
// Standard MIDI Files, formats 0 and 1 with metrical timing. A track is a list of messages at
// absolute ticks; the writer orders them (stably), turns the ticks into deltas, uses running
// status between channel messages and closes the track with its end-of-track event.

#include "tools/datakit/Bytes.h"
#include "tools/datakit/Errors.h"

#include <cstdint>
#include <vector>

namespace datakit {

struct TimedMessage {
    uint32_t tick = 0;
    // A channel message (status and data bytes), a meta event (0xFF, type, then the data without
    // its length) or a system-exclusive message (0xF0 followed by its data, without the length).
    Bytes bytes;
};

struct MidiTrack {
    std::vector<TimedMessage> messages;
    uint32_t endTick = 0; // the end-of-track event comes at this tick or after the last message

    void add(uint32_t tick, Bytes bytes) { messages.push_back({tick, std::move(bytes)}); }
    void noteOn(uint32_t tick, int channel, int key, int velocity);
    void noteOff(uint32_t tick, int channel, int key);
    void programChange(uint32_t tick, int channel, int program);
    void controlChange(uint32_t tick, int channel, int controller, int value);
    void tempo(uint32_t tick, uint32_t microsecondsPerQuarter);
    void trackName(uint32_t tick, std::string_view name);
};

enum class RunningStatus { Use, Avoid };

// Format 0 requires exactly one track.
Result<Bytes> encodeMidiFile(int format, uint16_t division, const std::vector<MidiTrack>& tracks,
                             RunningStatus runningStatus = RunningStatus::Use);

// RIFF WAVE with 16-bit PCM samples (interleaved when there are several channels).
Result<Bytes> encodeWave(const std::vector<int16_t>& samples, int channels, int sampleRate);

} // namespace datakit
