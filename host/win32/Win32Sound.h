#pragma once
// The desktop's sound on Windows: music through the system's MIDI mapper (midiOut) driven by the
// music engine's sequencer thread, WAV sounds through the system's asynchronous sound player. The
// engine is made when the first sound or volume change needs it.

#include "host/Services.h"
#include "runtime/media/SoundOutput.h"
#include "runtime/media/music/MusicDevices.h"

#include <windows.h>

#include <memory>
#include <mmsystem.h>
#include <vector>

namespace j2mehost {

class HostLog;
struct HostSettings;
class MusicEngine;
class SteadySequencerClock;

// The MIDI mapper: whatever synthesiser the system plays MIDI through.
class MidiMapperDevice final : public MidiDevice {
public:
    ~MidiMapperDevice() override;
    j2me::sys::Result<void> open() override;
    void send(uint32_t message) override;
    void reset() override;
    void close() override;

private:
    HMIDIOUT handle_ = nullptr;
};

// PlaySoundW on a copy of the file's bytes, which the player reads while it plays.
class SystemWavePlayer final : public WaveOutput {
public:
    ~SystemWavePlayer() override;
    bool playWave(std::span<const uint8_t> file) override;
    void stopWave() override;

private:
    std::vector<uint8_t> playing_;
};

class Win32Sound final : public Sound, public j2me::SoundOutput {
public:
    Win32Sound(HostLog& log, const HostSettings& settings);
    ~Win32Sound() override;

    void setMusicVolume(int32_t volume) override;
    std::vector<std::string> shutDown() override;
    j2me::SoundOutput* gameSoundOutput() override { return this; }

    void play(std::span<const uint8_t> data, int32_t kind, int32_t loopCount) override;
    void playFrom(std::span<const uint8_t> data, int32_t kind, int32_t loopCount,
                  int64_t elapsedMillis) override;
    void stopMusic() override;
    bool isMusicPlaying() override;

private:
    MusicEngine& engine();

    HostLog& log_;
    const HostSettings& settings_;
    MidiMapperDevice midi_;
    SystemWavePlayer wave_;
    std::unique_ptr<SteadySequencerClock> clock_;
    std::unique_ptr<MusicEngine> engine_;
};

} // namespace j2mehost
