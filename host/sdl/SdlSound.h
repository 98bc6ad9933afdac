#pragma once
// The desktop's sound: the game's players play through the music engine, which drives FluidSynth
// and the WAV mixer of one SDL audio stream. The engine is made when the first sound or volume
// change needs it, so it takes the settings and save folder that start-up settled on.

#include "host/Services.h"
#include "runtime/media/SoundOutput.h"

#include <memory>
#include <string>

namespace j2mehost {

class HostLog;
struct HostSettings;
class MusicEngine;
class SdlAudio;
class SteadySequencerClock;

class SdlSound final : public Sound, public j2me::SoundOutput {
public:
    // The engine, made at the first sound, takes the volume from the settings and the SoundFont from
    // the save folder as start-up settled them; its lines go into the log outside the log's limit.
    SdlSound(HostLog& log, const HostSettings& settings);
    ~SdlSound() override;

    // Sound, for the host.
    void setMusicVolume(int32_t volume) override;
    std::vector<std::string> shutDown() override;
    j2me::SoundOutput* gameSoundOutput() override { return this; }
    void useSaveFolder(const std::string& folder) override { saveFolder_ = folder; }

    // SoundOutput, for the game's players.
    void play(std::span<const uint8_t> data, int32_t kind, int32_t loopCount) override;
    void playFrom(std::span<const uint8_t> data, int32_t kind, int32_t loopCount,
                  int64_t elapsedMillis) override;
    void stopMusic() override;
    bool isMusicPlaying() override;

private:
    MusicEngine& engine();

    HostLog& log_;
    const HostSettings& settings_;
    std::string saveFolder_;
    std::unique_ptr<SdlAudio> audio_;
    std::unique_ptr<SteadySequencerClock> clock_;
    std::unique_ptr<MusicEngine> engine_;
};

} // namespace j2mehost
