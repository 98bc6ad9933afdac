#pragma once
// What the music engine plays through: a MIDI synthesiser taking short messages, and a player
// for in-memory WAV files. The shipped pair renders both into one audio stream (host/sdl); tests
// record what reaches them.

#include "runtime/sys/Result.h"

#include <cstdint>
#include <span>
#include <string>

namespace j2mehost {

// Used only by the sequencer thread, one call at a time.
class MidiDevice {
public:
    virtual ~MidiDevice() = default;
    // Opens the synthesiser. Fails, with a short reason for the log, when there is none to play
    // through; the engine then keeps time and state without sending anything.
    virtual j2me::sys::Result<void> open() = 0;
    // A short message packed as status | data1 << 8 | data2 << 16.
    virtual void send(uint32_t message) = 0;
    // Every note off and every controller back to its default.
    virtual void reset() = 0;
    virtual void close() = 0;
};

// Used only by the host thread.
class WaveOutput {
public:
    virtual ~WaveOutput() = default;
    // Starts playing a RIFF WAVE file once and returns at once; false when it cannot be played.
    // The bytes stay valid and unchanged until stopWave or the next playWave.
    virtual bool playWave(std::span<const uint8_t> file) = 0;
    // Silences the WAV that is playing, if any, before returning.
    virtual void stopWave() = 0;
};

} // namespace j2mehost
