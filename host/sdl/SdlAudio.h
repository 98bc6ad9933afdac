#pragma once
// The shipped sound device: one SDL audio stream into which a FluidSynth synthesiser renders the
// music, with the WAV sound mixed on top. The host opens the stream at start; the music engine's
// sequencer thread opens the synthesiser (loading a SoundFont takes a moment) and sends it short
// MIDI messages, while the host thread starts and stops WAV sounds.
//
// Without an audio device or a SoundFont nothing is heard, and the engine keeps time and state
// as if it played.

#include "runtime/media/music/MusicDevices.h"

#include <memory>
#include <string>
#include <vector>

namespace j2mehost {

// The SoundFont the synthesiser loads: the environment's VEYRAPLUS_SOUNDFONT when set and not
// empty, else "soundfont.sf2" in the save folder when that file exists, else the system's General
// MIDI SoundFont. `environmentValue` may be null.
std::string chooseSoundFont(const char* environmentValue, const std::string& saveDir,
                            bool (*fileExists)(const std::string& path));
// The same, from the process environment and the file system.
std::string chooseSoundFont(const std::string& saveDir);

// The messages the system's sound library (ALSA) reported since the last call, oldest first.
// They would go to standard error, where a player without a sound card need not see them; once a
// stream has been opened they are kept here for the log instead (at most a few hundred).
std::vector<std::string> takeSoundSystemMessages();

class SdlAudio final : public MidiDevice, public WaveOutput {
public:
    explicit SdlAudio(std::string soundFontPath);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // Opens the audio stream; fails with SDL's reason when there is no audio device.
    j2me::sys::Result<void> openStream();

    // MidiDevice, on the sequencer thread.
    j2me::sys::Result<void> open() override;
    void send(uint32_t message) override;
    void reset() override;
    void close() override;

    // WaveOutput, on the host thread. Without a stream a WAV that decodes is accepted and silent.
    bool playWave(std::span<const uint8_t> file) override;
    void stopWave() override;

private:
    struct Stream;
    std::string soundFontPath_;
    std::unique_ptr<Stream> stream_;
};

} // namespace j2mehost
