#pragma once
// Where started players send their sound. It plays one sound at a time: starting a sound stops
// the previous one. The desktop plays through the music engine; the replay checker keeps only a
// playing flag. Every call comes from the host thread and returns at once: playback never makes
// the caller wait.

#include <cstdint>
#include <span>

namespace j2me {

class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    // `kind` is 1 for sounds the player took for WAV data, else 0; the output recognises WAV data
    // by its own header. A loop count of -1 repeats until stopped.
    virtual void play(std::span<const uint8_t> data, int32_t kind, int32_t loopCount) = 0;
    // Starts a sound as if it had been started `elapsedMillis` ago with this loop count, so that a
    // restored state goes on where its sound stood: notes struck before that moment stay silent,
    // the channels are set as the song had set them, and what follows comes at its time. A sound
    // whose time has all passed plays nothing. An output that keeps no position starts it afresh.
    virtual void playFrom(std::span<const uint8_t> data, int32_t kind, int32_t loopCount,
                          int64_t elapsedMillis) {
        (void)elapsedMillis;
        play(data, kind, loopCount);
    }
    virtual void stopMusic() = 0;
    virtual bool isMusicPlaying() = 0;
};

// Sound reduced to its state: starting sets `musicPlaying`, stopping clears it.
class PlayingFlagOutput final : public SoundOutput {
public:
    void play(std::span<const uint8_t>, int32_t, int32_t) override { musicPlaying = true; }
    void stopMusic() override { musicPlaying = false; }
    bool isMusicPlaying() override { return musicPlaying; }

    bool musicPlaying = false;
};

// The output players use. The installed object stays owned by the caller and must outlive its
// use; null restores the default, a process-wide PlayingFlagOutput.
void setSoundOutput(SoundOutput* output);
SoundOutput& soundOutput();

} // namespace j2me
