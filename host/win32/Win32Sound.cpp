/*
 * Sends the game's music through a MusicEngine to the MIDI mapper and WAV bytes to PlaySoundW. The
 * engine is built by engine() on the first play or volume change and works on the devices and
 * clock that Win32Sound owns, so these must outlive it. Stopping and asking whether music plays
 * never build one. shutDown takes the engine down first and then silences the wave player.
 */
#include "host/win32/Win32Sound.h"

#include "host/HostLog.h"
#include "host/Settings.h"
#include "runtime/media/music/MusicEngine.h"
#include "runtime/media/music/SequencerClock.h"

namespace j2mehost {

MidiMapperDevice::~MidiMapperDevice() {
    close();
}

j2me::sys::Result<void> MidiMapperDevice::open() {
    if (handle_ != nullptr) {
        return {};
    }
    const MMRESULT result = midiOutOpen(&handle_, MIDI_MAPPER, 0, 0, CALLBACK_NULL);
    if (result != MMSYSERR_NOERROR) {
        // A null handle is what the other methods read as "closed", so they do nothing after a
        // failed open.
        handle_ = nullptr;
        char text[MAXERRORLENGTH] = {};
        midiOutGetErrorTextA(result, text, MAXERRORLENGTH);
        return j2me::sys::makeError("the MIDI mapper cannot be opened: " + std::string(text));
    }
    return {};
}

void MidiMapperDevice::send(uint32_t message) {
    if (handle_ != nullptr) {
        midiOutShortMsg(handle_, message);
    }
}

void MidiMapperDevice::reset() {
    if (handle_ != nullptr) {
        midiOutReset(handle_);
    }
}

void MidiMapperDevice::close() {
    if (handle_ != nullptr) {
        // The reset silences notes still sounding before the device goes away.
        midiOutReset(handle_);
        midiOutClose(handle_);
        handle_ = nullptr;
    }
}

SystemWavePlayer::~SystemWavePlayer() {
    stopWave();
}

// With SND_ASYNC and SND_MEMORY the system goes on reading playing_ after this returns, so the old
// sound must stop before the bytes are replaced. SND_NODEFAULT gives silence instead of the
// system's default sound on failure.
bool SystemWavePlayer::playWave(std::span<const uint8_t> file) {
    stopWave();
    playing_.assign(file.begin(), file.end());
    return PlaySoundW(reinterpret_cast<LPCWSTR>(playing_.data()), nullptr,
                      SND_MEMORY | SND_ASYNC | SND_NODEFAULT) != FALSE;
}

void SystemWavePlayer::stopWave() {
    // Returns once the player has let go of the bytes.
    PlaySoundW(nullptr, nullptr, 0);
    playing_.clear();
}

Win32Sound::Win32Sound(HostLog& log, const HostSettings& settings) : log_(log), settings_(settings) {}

Win32Sound::~Win32Sound() {
    shutDown();
}

MusicEngine& Win32Sound::engine() {
    if (!engine_) {
        // The engine holds on to the clock, so the clock is made first; being declared before
        // engine_, it is also destroyed after it.
        clock_ = std::make_unique<SteadySequencerClock>();
        const int32_t volume = settings_.mute ? 0 : settings_.volume;
        // Music lines go straight into the log list, outside its limit, in the order they happen.
        engine_ = std::make_unique<MusicEngine>(
            midi_, wave_, *clock_, [this](std::string line) { log_.appendWithoutLimit({line}); }, volume);
    }
    return *engine_;
}

void Win32Sound::setMusicVolume(int32_t volume) {
    engine().setMusicVolume(volume);
}

// The list is always empty because the engine's lines already went to the log through its
// callback. A second call, such as the destructor's, finds no engine and only stops the wave
// player.
std::vector<std::string> Win32Sound::shutDown() {
    if (engine_) {
        engine_->shutdownMusic();
        engine_->drainMusicMessages();
        engine_.reset();
    }
    wave_.stopWave();
    return {};
}

void Win32Sound::play(std::span<const uint8_t> data, int32_t kind, int32_t loopCount) {
    engine().play(data, kind, loopCount);
}

void Win32Sound::playFrom(std::span<const uint8_t> data, int32_t kind, int32_t loopCount,
                          int64_t elapsedMillis) {
    engine().playFrom(data, kind, loopCount, elapsedMillis);
}

void Win32Sound::stopMusic() {
    if (engine_) {
        engine_->stopMusic();
    }
}

bool Win32Sound::isMusicPlaying() {
    return engine_ && engine_->isMusicPlaying();
}

} // namespace j2mehost
