#include "host/sdl/SdlSound.h"

#include "host/HostLog.h"
#include "host/Settings.h"
#include "host/sdl/SdlAudio.h"
#include "runtime/media/music/MusicEngine.h"
#include "runtime/media/music/SequencerClock.h"

namespace j2mehost {

SdlSound::SdlSound(HostLog& log, const HostSettings& settings) : log_(log), settings_(settings) {}

SdlSound::~SdlSound() {
    shutDown();
}

MusicEngine& SdlSound::engine() {
    if (!engine_) {
        audio_ = std::make_unique<SdlAudio>(chooseSoundFont(saveFolder_));
        // Without a stream the synthesiser cannot open either; the engine then logs its device
        // line and keeps time as if it played.
        (void)audio_->openStream();
        // What the sound library said while looking for a device belongs in the log, not on the
        // player's terminal.
        log_.appendWithoutLimit(takeSoundSystemMessages());
        clock_ = std::make_unique<SteadySequencerClock>();
        const int32_t volume = settings_.mute ? 0 : settings_.volume;
        // Music lines go straight into the log list, outside its limit, in the order they happen.
        engine_ = std::make_unique<MusicEngine>(
            *audio_, *audio_, *clock_, [this](std::string line) { log_.appendWithoutLimit({line}); }, volume);
    }
    return *engine_;
}

void SdlSound::setMusicVolume(int32_t volume) {
    engine().setMusicVolume(volume);
}

std::vector<std::string> SdlSound::shutDown() {
    if (engine_) {
        engine_->shutdownMusic();
        engine_->drainMusicMessages();
        engine_.reset();
    }
    return takeSoundSystemMessages();
}

void SdlSound::play(std::span<const uint8_t> data, int32_t kind, int32_t loopCount) {
    engine().play(data, kind, loopCount);
}

void SdlSound::playFrom(std::span<const uint8_t> data, int32_t kind, int32_t loopCount,
                        int64_t elapsedMillis) {
    engine().playFrom(data, kind, loopCount, elapsedMillis);
}

void SdlSound::stopMusic() {
    if (engine_) {
        engine_->stopMusic();
    }
}

bool SdlSound::isMusicPlaying() {
    return engine_ && engine_->isMusicPlaying();
}

} // namespace j2mehost
