#pragma once
// The core's sound: the game's one sound at a time (a MIDI song rendered by FluidSynth, or a WAV)
// turned into the frontend's audio batches. Everything is rendered on the frontend's thread when a
// frame asks for its samples, so the samples of a frame depend only on what the game started and
// how many samples have played since: a state keeps that position, and a restored state plays on
// with the very samples the saved one played.
//
// A song's picture in samples is fixed once rendered: its first pass from a reset synthesiser,
// then a second pass that goes on from the first, and every later pass repeats the second. The
// rendered samples are kept for the song that plays (and the one before), so going back in time
// within it costs nothing.

#include "runtime/media/SoundOutput.h"

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace j2mehost {

inline constexpr int32_t coreSampleRate = 44100;

// The SoundFont the synthesiser loads: VEYRAPLUS_SOUNDFONT when set, else "soundfont.sf2" in the
// save folder when it exists, else the system's General MIDI SoundFont.
std::string coreSoundFont(const std::string& saveFolder);

class CoreAudio final : public j2me::SoundOutput {
public:
    explicit CoreAudio(std::string soundFontPath);
    ~CoreAudio() override;
    CoreAudio(const CoreAudio&) = delete;
    CoreAudio& operator=(const CoreAudio&) = delete;

    void play(std::span<const uint8_t> data, int32_t kind, int32_t loopCount) override;
    void stopMusic() override;
    bool isMusicPlaying() override;

    // 0..100, applied to the samples as they are mixed.
    void setVolume(int32_t percent) { volume_ = percent; }
    // Fills `frames` interleaved stereo frames and moves the sound on by as many.
    void render(int16_t* out, std::size_t frames);

    // What plays and where, for a state: stateSize bytes. Reading replaces it; a sound this output
    // was never handed (a damaged state) is silence.
    static constexpr std::size_t stateSize = 1 + 8 + 4 + 8 + 8;
    void writeState(std::vector<uint8_t>& out) const;
    void readState(std::span<const uint8_t, stateSize> bytes);
    // While held, play and stop from the runtime only make the sound known (a restore hands over
    // the sound that played) and the position stays what the state says.
    void holdPlayback(bool held) { held_ = held; }

    // Whether the synthesiser could be made (the SoundFont loaded); without it songs are silent.
    bool hasSynthesiser() const;

private:
    struct Song;
    struct Synth;
    enum class Kind : uint8_t { None = 0, Song = 1, Wave = 2 };

    uint64_t learn(std::span<const uint8_t> data);
    void renderSong(Song& song, int16_t* out, std::size_t frames);
    void renderWave(const std::vector<int16_t>& wave, int16_t* out, std::size_t frames);
    void ensureRendered(Song& song, int64_t sampleEnd);
    const int16_t* songSamples(Song& song, int64_t position);
    void forgetOldSongs();

    std::unique_ptr<Synth> synth_;
    std::map<uint64_t, std::unique_ptr<Song>> songs_;
    std::map<uint64_t, std::vector<int16_t>> waves_;
    int32_t volume_ = 80;
    bool held_ = false;

    // What plays: a state holds these.
    Kind kind_ = Kind::None;
    uint64_t key_ = 0;
    int32_t loops_ = 0;
    int64_t position_ = 0; // stereo frames since the sound started
    uint64_t previousSong_ = 0;
};

} // namespace j2mehost
