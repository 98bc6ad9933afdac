#pragma once
// The music output: plays a started player's sound, one at a time. Standard MIDI Files are read
// once into a cached MidiSong and played by the sequencer thread; RIFF WAVE files go, scaled by
// the volume, to the WAV output; anything else is refused with a diagnostic line. Every call is
// made on the host thread and returns without waiting for playback.
//
// Diagnostic lines go straight to the host's log-file list (not through the runtime log, so its
// line limit does not apply); the sequencer's own lines wait until drainMusicMessages.

#include "runtime/media/SoundOutput.h"
#include "runtime/media/music/MidiSong.h"
#include "runtime/media/music/MusicDevices.h"
#include "runtime/media/music/Sequencer.h"
#include "runtime/media/music/SequencerClock.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace j2mehost {

// 64-bit FNV-1a over all bytes: the song cache's key.
uint64_t fnv1a64(std::span<const uint8_t> bytes);

class MusicEngine final : public j2me::SoundOutput {
public:
    // Receives each diagnostic line, in order.
    using LogLineSink = std::function<void(std::string line)>;

    // `volume` is the user's volume setting, or 0 when sound is muted. The devices, the clock and
    // the sink must outlive the engine.
    MusicEngine(MidiDevice& midi, WaveOutput& wave, SequencerClock& clock, LogLineSink logLines,
                int32_t volume);
    ~MusicEngine() override; // shutdownMusic()

    void play(std::span<const uint8_t> data, int32_t kind, int32_t loopCount) override;
    void playFrom(std::span<const uint8_t> data, int32_t kind, int32_t loopCount,
                  int64_t elapsedMillis) override;
    void stopMusic() override;
    bool isMusicPlaying() override;

    // Called whenever the volume or mute setting changes; makes the sequencer when there is none.
    void setMusicVolume(int32_t volume);
    void drainMusicMessages();
    // Stops playback and joins the sequencer thread; later calls do nothing.
    void shutdownMusic();

private:
    void stopWave();
    void playWave(std::span<const uint8_t> file, int64_t elapsedMillis);
    std::shared_ptr<const MidiSong> songFor(std::span<const uint8_t> file);
    Sequencer& sequencer();

    MidiDevice& midi_;
    WaveOutput& wave_;
    SequencerClock& clock_;
    LogLineSink logLines_;
    int32_t volume_;

    std::unique_ptr<Sequencer> sequencer_;
    std::map<uint64_t, std::shared_ptr<const MidiSong>> songCache_;
    std::vector<uint8_t> waveBuffer_;
    int64_t waveEndTime_ = 0; // clock nanoseconds
    bool wavePlaying_ = false;
};

} // namespace j2mehost
