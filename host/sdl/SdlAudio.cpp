#include "host/sdl/SdlAudio.h"

#include "host/FluidSynthMessages.h"
#include "runtime/sys/Folder.h"

#include <SDL.h>
#include <fluidsynth.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <span>
#include <utility>
#include <vector>

#if defined(__linux__)
#include <dlfcn.h>
#endif

namespace j2mehost {

namespace {

// The synthesiser, the WAV converter and the device all use this rate and channel count, which is
// what lets render add their samples one to one.
constexpr int sampleRate = 44100;
constexpr int outputChannels = 2;
// FluidSynth's default gain of 0.2 leaves a single General MIDI voice near -34 dBFS; the game's
// songs have few voices, so more of the range is used.
constexpr double synthGain = 0.5;
// Tried in this order; the first is also the answer when neither exists.
constexpr const char* systemSoundFonts[] = {"/usr/share/sounds/sf2/default-GM.sf2",
                                            "/usr/share/sounds/sf2/TimGM6mb.sf2"};

// FluidSynth's warnings about SoundFont details are not ours to show; errors still go to stderr.
void quietenFluidSynth() {
    for (int level : {FLUID_WARN, FLUID_INFO, FLUID_DBG}) {
        // A null function makes FluidSynth drop messages of that level.
        fluid_set_log_function(level, nullptr, nullptr);
    }
}

// The sound library's messages, from whichever thread it reports on.
struct SoundSystemMessages {
    // Once this many lines wait, further ones are dropped until takeSoundSystemMessages empties
    // the list.
    static constexpr std::size_t kept = 300;
    std::mutex mutex;
    std::vector<std::string> lines;
};

SoundSystemMessages& soundSystemMessages() {
    // Never destroyed: the sound library may report while the process exits.
    static SoundSystemMessages* messages = new SoundSystemMessages();
    return *messages;
}

// Its signature must match Handler in routeSoundSystemMessages, because the library calls it
// through that pointer type. It is used only in the Linux branch, hence maybe_unused.
[[maybe_unused]] void keepSoundSystemMessage(const char* file, int line, const char* function, int error,
                                             const char* format, ...) {
    char text[512];
    va_list arguments;
    va_start(arguments, format);
    // Longer messages are cut to 511 characters plus the terminator.
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    std::string message = "ALSA: ";
    message += text;
    if (error != 0) {
        message += ": ";
        // ALSA reports errors as negative errno values, while strerror wants them positive: -2
        // becomes 2.
        message += std::strerror(error < 0 ? -error : error);
    }
    message += " (" + std::string(file != nullptr ? file : "?") + ":" + std::to_string(line) + ", " +
               (function != nullptr ? function : "?") + ")";
    // The text is complete before the lock is taken, so other reporting threads wait only for the
    // append.
    SoundSystemMessages& messages = soundSystemMessages();
    std::lock_guard<std::mutex> lock(messages.mutex);
    if (messages.lines.size() < SoundSystemMessages::kept) {
        messages.lines.push_back(std::move(message));
    }
}

// SDL loads ALSA itself when it opens the stream; loading it first, and for good, lets its error
// handler be set before SDL's first call, and keeps it set for the rest of the process.
void routeSoundSystemMessages() {
#if defined(__linux__)
    static std::once_flag once;
    std::call_once(once, [] {
        void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) {
            return; // no ALSA: SDL will use another driver or none
        }
        using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
        using SetHandler = int (*)(Handler);
        // Looking the function up at run time lets the program start on systems without ALSA.
        auto setHandler = reinterpret_cast<SetHandler>(dlsym(library, "snd_lib_error_set_handler"));
        if (setHandler != nullptr) {
            setHandler(&keepSoundSystemMessage);
        }
    });
#endif
}

// Decodes a WAV (PCM, IMA or MS ADPCM, as SDL's loader reads them) into interleaved stereo floats
// at the stream's rate. False when SDL cannot read it.
bool decodeWave(std::span<const uint8_t> file, std::vector<float>& samples) {
    SDL_AudioSpec spec{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    SDL_RWops* source = SDL_RWFromConstMem(file.data(), static_cast<int>(file.size()));
    // The argument 1 makes SDL close the source even when loading fails, so this early return has
    // nothing left to free.
    if (source == nullptr || SDL_LoadWAV_RW(source, 1, &spec, &buffer, &length) == nullptr) {
        return false;
    }
    // Changes sample format, channel count and rate in one pass. One second of mono at 22050 Hz
    // ends up as roughly 88200 floats.
    SDL_AudioStream* converter =
        SDL_NewAudioStream(spec.format, spec.channels, spec.freq, AUDIO_F32SYS, outputChannels, sampleRate);
    // The flush makes the converter release the samples it holds back for resampling; without it
    // the end of the sound could be missing.
    bool ok = converter != nullptr && SDL_AudioStreamPut(converter, buffer, static_cast<int>(length)) == 0 &&
              SDL_AudioStreamFlush(converter) == 0;
    if (ok) {
        samples.resize(static_cast<std::size_t>(SDL_AudioStreamAvailable(converter)) / sizeof(float));
        const int bytes = static_cast<int>(samples.size() * sizeof(float));
        // A short read counts as failure, so the caller never gets a partly filled buffer.
        ok = SDL_AudioStreamGet(converter, samples.data(), bytes) == bytes;
    }
    if (converter != nullptr) {
        SDL_FreeAudioStream(converter);
    }
    SDL_FreeWAV(buffer);
    return ok;
}

} // namespace

std::vector<std::string> takeSoundSystemMessages() {
    SoundSystemMessages& messages = soundSystemMessages();
    std::lock_guard<std::mutex> lock(messages.mutex);
    // Leaves an empty list behind, so each message is handed out once and there is room for new
    // ones.
    return std::exchange(messages.lines, {});
}

std::string chooseSoundFont(const char* environmentValue, const std::string& saveDir,
                            bool (*fileExists)(const std::string& path)) {
    if (environmentValue != nullptr && *environmentValue != '\0') {
        // Returned without asking fileExists, so a wrong path shows up later as open's failure
        // reason instead of being replaced by another font.
        return environmentValue;
    }
    // An empty save folder means the current one, giving "./soundfont.sf2".
    const std::string inSaveFolder = (saveDir.empty() ? std::string(".") : saveDir) + "/soundfont.sf2";
    if (fileExists(inSaveFolder)) {
        return inSaveFolder;
    }
    for (const char* path : systemSoundFonts) {
        if (fileExists(path)) {
            return path;
        }
    }
    // A path is returned even when no file was found, so that open has a name to report.
    return systemSoundFonts[0];
}

std::string chooseSoundFont(const std::string& saveDir) {
    return chooseSoundFont(std::getenv("VEYRAPLUS_SOUNDFONT"), saveDir, &j2me::sys::isRegularFile);
}

// The SDL side. The audio callback reads `synth` and the WAV samples while SDL holds the device
// lock, so every change to them is made under SDL_LockAudioDevice.
struct SdlAudio::Stream {
    // 0 means no device is open, since SDL numbers opened devices from above 0.
    SDL_AudioDeviceID device = 0;
    bool audioInitialised = false;
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    std::vector<float> wave;
    // Counts floats, not frames, and never exceeds wave.size().
    std::size_t wavePosition = 0;

    // SDL passes the length in bytes: 1024 stereo frames are 8192 bytes, so render gets a count of
    // 2048.
    static void SDLCALL fill(void* self, Uint8* bytes, int length) {
        static_cast<Stream*>(self)->render(reinterpret_cast<float*>(bytes),
                                           static_cast<std::size_t>(length) / sizeof(float));
    }

    void render(float* out, std::size_t count) {
        if (synth != nullptr) {
            const int frames = static_cast<int>(count / outputChannels);
            // Both channels write to the same buffer, left from index 0 and right from index 1,
            // each advancing by 2, which interleaves them.
            fluid_synth_write_float(synth, frames, out, 0, outputChannels, out, 1, outputChannels);
        } else {
            // SDL does not clear the buffer, so without a synthesiser the silence must be written
            // before the WAV is added.
            std::fill(out, out + count, 0.0f);
        }
        // Becomes 0 once the sound has been played, so it is heard once and then adds nothing. The
        // subtraction cannot wrap, because the samples and the position are replaced together
        // under the lock.
        const std::size_t mixed = std::min(count, wave.size() - wavePosition);
        for (std::size_t i = 0; i < mixed; ++i) {
            // Music at 0.8 plus a sample of 0.5 would be 1.3 and is held at 1.0.
            out[i] = std::clamp(out[i] + wave[wavePosition + i], -1.0f, 1.0f);
        }
        wavePosition += mixed;
    }

    // Runs `change` with the callback kept out.
    template <class Change> void whileLocked(Change change) {
        // Without a device there is no callback to keep out, so the change runs directly.
        if (device != 0) {
            SDL_LockAudioDevice(device);
        }
        change();
        if (device != 0) {
            SDL_UnlockAudioDevice(device);
        }
    }
};

SdlAudio::SdlAudio(std::string soundFontPath)
    : soundFontPath_(std::move(soundFontPath)), stream_(std::make_unique<Stream>()) {}

SdlAudio::~SdlAudio() {
    // The synthesiser goes first, then the device, whose closing ends the callbacks that use
    // stream_, and then the audio subsystem.
    close();
    if (stream_->device != 0) {
        SDL_CloseAudioDevice(stream_->device);
    }
    if (stream_->audioInitialised) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

j2me::sys::Result<void> SdlAudio::openStream() {
    routeSoundSystemMessages();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return j2me::sys::makeError(SDL_GetError());
    }
    stream_->audioInitialised = true;
    SDL_AudioSpec wanted{};
    wanted.freq = sampleRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = outputChannels;
    wanted.samples = 1024;
    wanted.callback = &Stream::fill;
    wanted.userdata = stream_.get();
    // No changes allowed: SDL converts to whatever the device wants.
    stream_->device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (stream_->device == 0) {
        return j2me::sys::makeError(SDL_GetError());
    }
    SDL_PauseAudioDevice(stream_->device, 0);
    return {};
}

j2me::sys::Result<void> SdlAudio::open() {
    if (stream_->device == 0) {
        return j2me::sys::makeError("no audio output");
    }
    quietenFluidSynth();
    fluid_settings_t* settings = new_fluid_settings();
    fluid_settings_setnum(settings, "synth.sample-rate", sampleRate);
    fluid_settings_setnum(settings, "synth.gain", synthGain);
    fluid_synth_t* synth = new_fluid_synth(settings);
    if (synth == nullptr || fluid_synth_sfload(synth, soundFontPath_.c_str(), 1) == FLUID_FAILED) {
        if (synth != nullptr) {
            delete_fluid_synth(synth);
        }
        delete_fluid_settings(settings);
        return j2me::sys::makeError("SoundFont not loaded: " + soundFontPath_);
    }
    stream_->whileLocked([&] {
        stream_->settings = settings;
        stream_->synth = synth;
    });
    return {};
}

void SdlAudio::send(uint32_t message) {
    if (stream_->synth != nullptr) {
        sendToFluidSynth(stream_->synth, message);
    }
}

void SdlAudio::reset() {
    if (stream_->synth != nullptr) {
        fluid_synth_system_reset(stream_->synth);
    }
}

void SdlAudio::close() {
    fluid_synth_t* synth = nullptr;
    fluid_settings_t* settings = nullptr;
    stream_->whileLocked([&] {
        // Once exchanged for null the callback can no longer reach the synthesiser, so it is
        // deleted outside the lock. A second close finds null and does nothing.
        synth = std::exchange(stream_->synth, nullptr);
        settings = std::exchange(stream_->settings, nullptr);
    });
    if (synth != nullptr) {
        // Deleted before its settings, which it still refers to.
        delete_fluid_synth(synth);
    }
    if (settings != nullptr) {
        delete_fluid_settings(settings);
    }
}

bool SdlAudio::playWave(std::span<const uint8_t> file) {
    std::vector<float> samples;
    if (!decodeWave(file, samples)) {
        // A file that cannot be decoded leaves the current sound playing.
        return false;
    }
    stream_->whileLocked([&] {
        // Replaces any sound still playing, as there is room for only one.
        stream_->wave = std::move(samples);
        stream_->wavePosition = 0;
    });
    return true;
}

void SdlAudio::stopWave() {
    std::vector<float> released;
    stream_->whileLocked([&] {
        // Swapping takes the samples out under the lock and leaves their memory to be freed after
        // it is released.
        released.swap(stream_->wave);
        stream_->wavePosition = 0;
    });
}

} // namespace j2mehost
