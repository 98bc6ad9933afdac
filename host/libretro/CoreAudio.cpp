#include "host/libretro/CoreAudio.h"
#include "host/libretro/StateBytes.h"

#include "host/FluidSynthMessages.h"
#include "runtime/media/music/MidiFile.h"
#include "runtime/media/music/MusicEngine.h"
#include "runtime/media/music/WaveFile.h"
#include "runtime/sys/Folder.h"

#include <dlfcn.h>
#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace j2mehost {

namespace {

constexpr int channels = 2;
// FluidSynth works in blocks of 64 frames; rendering whole blocks, with the song's messages sent
// before the block they fall in, leaves nothing half-rendered inside the synthesiser between two
// calls, so a reset synthesiser always starts a song the same way.
constexpr int64_t block = 64;
constexpr double synthGain = 0.5; // as the desktop's synthesiser
constexpr const char* systemSoundFonts[] = {"/usr/share/sounds/sf2/default-GM.sf2",
                                            "/usr/share/sounds/sf2/TimGM6mb.sf2"};

// FluidSynth's SoundFont library registers its types with GLib once per process; unloaded with
// the core and loaded again it waits for ever on that first registration. Kept loaded, a core that
// the frontend closes and opens again finds it ready.
void keepFluidSynthLoaded() {
    Dl_info library{};
    if (dladdr(reinterpret_cast<void*>(&new_fluid_synth), &library) != 0 && library.dli_fname != nullptr) {
        dlopen(library.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    }
}

int64_t samplesForMilliseconds(double milliseconds) {
    return static_cast<int64_t>(std::ceil(milliseconds * coreSampleRate / 1000.0));
}

int16_t scaled(int32_t sample, int32_t volume) {
    return static_cast<int16_t>(std::clamp(sample * volume / 100, -32768, 32767));
}

uint16_t read16(std::span<const uint8_t> b, std::size_t at) {
    return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}

uint32_t read32(std::span<const uint8_t> b, std::size_t at) {
    return static_cast<uint32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16) | static_cast<uint32_t>(b[at + 3])
                                                                                 << 24;
}

struct WaveFormat {
    uint16_t channels = 0;
    uint32_t rate = 0;
};

// The channel count and rate of the "fmt " chunk; false when there is none.
bool readWaveFormat(std::span<const uint8_t> file, WaveFormat& format) {
    std::size_t at = 12;
    while (at + 8 <= file.size()) {
        const uint32_t size = read32(file, at + 4);
        if (std::memcmp(file.data() + at, "fmt ", 4) == 0 && size >= 16 && at + 8 + 16 <= file.size()) {
            format.channels = read16(file, at + 10);
            format.rate = read32(file, at + 12);
            return format.channels >= 1 && format.channels <= 2 && format.rate >= 1000 &&
                   format.rate <= 192000;
        }
        at += 8 + size + (size & 1);
    }
    return false;
}

// 8- and 16-bit PCM WAV files as stereo frames at the output rate, resampled linearly in fixed
// point; other formats give nothing.
std::vector<int16_t> decodeWave(std::span<const uint8_t> file) {
    const j2me::sys::Result<WaveLayout> read = readWaveLayout(file);
    WaveFormat format;
    if (!read || !readWaveFormat(file, format) || read->formatTag != 1 ||
        (read->bitsPerSample != 8 && read->bitsPerSample != 16)) {
        return {};
    }
    const WaveLayout& layout = *read;
    const std::size_t bytesPerSample = layout.bitsPerSample / 8;
    const std::size_t frameBytes = bytesPerSample * format.channels;
    const std::size_t inputFrames = layout.dataLength / frameBytes;
    auto sampleAt = [&](std::size_t frame, int channel) -> int32_t {
        const std::size_t at =
            layout.dataOffset + frame * frameBytes +
            (format.channels == 2 ? static_cast<std::size_t>(channel) : 0) * bytesPerSample;
        if (bytesPerSample == 1) {
            return (static_cast<int32_t>(file[at]) - 128) << 8;
        }
        return static_cast<int16_t>(read16(file, at));
    };
    const std::size_t outputFrames = inputFrames * coreSampleRate / format.rate;
    std::vector<int16_t> out(outputFrames * channels);
    for (std::size_t i = 0; i < outputFrames; ++i) {
        const uint64_t source = static_cast<uint64_t>(i) * format.rate * 65536 / coreSampleRate;
        const std::size_t frame = static_cast<std::size_t>(source >> 16);
        const int32_t fraction = static_cast<int32_t>(source & 0xFFFF);
        const std::size_t next = std::min(frame + 1, inputFrames - 1);
        for (int c = 0; c < channels; ++c) {
            const int32_t a = sampleAt(frame, c);
            const int32_t b = sampleAt(next, c);
            out[i * channels + static_cast<std::size_t>(c)] = static_cast<int16_t>(
                a + static_cast<int32_t>((static_cast<int64_t>(b - a) * fraction) >> 16));
        }
    }
    return out;
}

} // namespace

std::string coreSoundFont(const std::string& saveFolder) {
    const char* environment = std::getenv("VEYRAPLUS_SOUNDFONT");
    if (environment != nullptr && *environment != '\0') {
        return environment;
    }
    const std::string inSaveFolder = (saveFolder.empty() ? std::string(".") : saveFolder) + "/soundfont.sf2";
    if (j2me::sys::isRegularFile(inSaveFolder)) {
        return inSaveFolder;
    }
    for (const char* path : systemSoundFonts) {
        if (j2me::sys::isRegularFile(path)) {
            return path;
        }
    }
    return systemSoundFonts[0];
}

// One synthesiser with the SoundFont loaded, without reverb and chorus (whose echoes would carry
// one song into the next), reset before each song it renders from the start.
struct CoreAudio::Synth {
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    std::string soundFont;
    uint64_t song = 0;         // the song it renders, 0 for none
    std::vector<float> buffer; // one block

    explicit Synth(const std::string& soundFontPath) : soundFont(soundFontPath) {
        keepFluidSynthLoaded();
        restart();
        buffer.resize(static_cast<std::size_t>(block * channels));
    }
    ~Synth() { close(); }

    void close() {
        if (synth != nullptr) {
            delete_fluid_synth(synth);
            synth = nullptr;
        }
        if (settings != nullptr) {
            delete_fluid_settings(settings);
            settings = nullptr;
        }
    }

    void restart() {
        close();
        for (int level : {FLUID_WARN, FLUID_INFO, FLUID_DBG}) {
            fluid_set_log_function(level, nullptr, nullptr);
        }
        settings = new_fluid_settings();
        fluid_settings_setnum(settings, "synth.sample-rate", coreSampleRate);
        fluid_settings_setnum(settings, "synth.gain", synthGain);
        fluid_settings_setint(settings, "synth.reverb.active", 0);
        fluid_settings_setint(settings, "synth.chorus.active", 0);
        fluid_settings_setint(settings, "synth.threadsafe-api", 0);
        synth = new_fluid_synth(settings);
        if (synth != nullptr && fluid_synth_sfload(synth, soundFont.c_str(), 1) == FLUID_FAILED) {
            delete_fluid_synth(synth);
            synth = nullptr;
        }
    }

    void send(uint32_t message) { sendToFluidSynth(synth, message); }

    // One block into `out`, converted with rounding (no dither: the same song gives the same
    // samples however often it is rendered).
    void renderBlock(int16_t* out) {
        float* samples = buffer.data();
        fluid_synth_write_float(synth, static_cast<int>(block), samples, 0, channels, samples, 1, channels);
        for (std::size_t i = 0; i < buffer.size(); ++i) {
            out[i] = static_cast<int16_t>(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
        }
    }
};

// A song, its samples rendered so far (first pass, then second), and where the synthesiser stands.
struct CoreAudio::Song {
    MidiSong midi;
    int64_t passLength = block; // frames, whole blocks
    std::vector<int16_t> samples;
    std::size_t nextEvent = 0; // in the pass being rendered
    int32_t passRendering = 0;
};

CoreAudio::CoreAudio(std::string soundFontPath) : synth_(std::make_unique<Synth>(soundFontPath)) {}

CoreAudio::~CoreAudio() = default;

bool CoreAudio::hasSynthesiser() const {
    return synth_->synth != nullptr;
}

uint64_t CoreAudio::learn(std::span<const uint8_t> data) {
    const uint64_t key = fnv1a64(data) | 1; // never 0, which stands for no sound
    if (songs_.contains(key) || waves_.contains(key)) {
        return key;
    }
    if (isWaveFile(data)) {
        waves_[key] = decodeWave(data);
        return key;
    }
    j2me::sys::Result<j2mehost::MidiSong> midi = readMidiFile(data);
    if (!midi.ok()) {
        return 0;
    }
    auto song = std::make_unique<Song>();
    song->midi = std::move(*midi);
    const int64_t frames = std::max<int64_t>(samplesForMilliseconds(song->midi.duration), 1);
    song->passLength = (frames + block - 1) / block * block;
    songs_[key] = std::move(song);
    return key;
}

void CoreAudio::play(std::span<const uint8_t> data, int32_t /*kind*/, int32_t loopCount) {
    const uint64_t key = learn(data);
    if (held_) {
        return;
    }
    if (kind_ == Kind::Song && key_ != key) {
        previousSong_ = key_;
    }
    key_ = key;
    kind_ = key == 0 ? Kind::None : songs_.contains(key) ? Kind::Song : Kind::Wave;
    loops_ = loopCount;
    position_ = 0;
    forgetOldSongs();
}

void CoreAudio::stopMusic() {
    if (held_) {
        return;
    }
    if (kind_ == Kind::Song) {
        previousSong_ = key_;
    }
    kind_ = Kind::None;
    key_ = 0;
    position_ = 0;
}

bool CoreAudio::isMusicPlaying() {
    switch (kind_) {
    case Kind::Song: {
        const Song& song = *songs_.at(key_);
        const int64_t passes = loops_ < 0 ? -1 : std::max(loops_, 1);
        return passes < 0 || position_ < passes * song.passLength;
    }
    case Kind::Wave:
        return position_ * channels < static_cast<int64_t>(waves_.at(key_).size());
    case Kind::None:
        break;
    }
    return false;
}

// Keeps the samples of the song that plays and the one before, so that a game that goes back
// and forth between two songs, or a rewind across a song change, renders neither again.
void CoreAudio::forgetOldSongs() {
    for (auto it = songs_.begin(); it != songs_.end(); ++it) {
        if (it->first != key_ && it->first != previousSong_ && !it->second->samples.empty()) {
            it->second->samples = {};
            it->second->samples.shrink_to_fit();
            it->second->nextEvent = 0;
            it->second->passRendering = 0;
            if (synth_->song == it->first) {
                synth_->song = 0;
            }
        }
    }
}

void CoreAudio::ensureRendered(Song& song, int64_t sampleEnd) {
    const uint64_t key = key_;
    if (synth_->synth == nullptr) {
        return;
    }
    auto rendered = [&] {
        return static_cast<int64_t>(song.samples.size() / channels);
    };
    if (rendered() >= sampleEnd) {
        return;
    }
    if (synth_->song != key) {
        // The synthesiser stands elsewhere: this song is rendered again from its start, on a
        // synthesiser made afresh (a reset one keeps counters that shift its voices).
        synth_->restart();
        song.samples.clear();
        song.nextEvent = 0;
        song.passRendering = 0;
        synth_->song = key;
    }
    song.samples.reserve(static_cast<std::size_t>(std::min(sampleEnd, 2 * song.passLength) * channels));
    while (rendered() < sampleEnd) {
        const int64_t blockStart = rendered();
        const int64_t passStart = song.passRendering * song.passLength;
        const std::vector<MidiEvent>& events = song.midi.events;
        while (song.nextEvent < events.size() &&
               passStart + samplesForMilliseconds(events[song.nextEvent].time) < blockStart + block) {
            synth_->send(events[song.nextEvent].message);
            ++song.nextEvent;
        }
        song.samples.resize(song.samples.size() + static_cast<std::size_t>(block * channels));
        synth_->renderBlock(song.samples.data() + blockStart * channels);
        if (rendered() == passStart + song.passLength) {
            ++song.passRendering;
            song.nextEvent = 0;
        }
    }
}

// The rendered frame for a position in the sound: the first pass, then the second for ever.
const int16_t* CoreAudio::songSamples(Song& song, int64_t position) {
    int64_t index = position;
    if (position >= song.passLength) {
        index = song.passLength + (position - song.passLength) % song.passLength;
    }
    ensureRendered(song, index + 1);
    if (static_cast<int64_t>(song.samples.size()) < (index + 1) * channels) {
        return nullptr;
    }
    return song.samples.data() + index * channels;
}

void CoreAudio::renderSong(Song& song, int16_t* out, std::size_t frames) {
    const int64_t passes = loops_ < 0 ? -1 : std::max(loops_, 1);
    for (std::size_t i = 0; i < frames; ++i) {
        if (passes >= 0 && position_ >= passes * song.passLength) {
            return;
        }
        const int16_t* frame = songSamples(song, position_);
        if (frame != nullptr) {
            out[i * channels] = scaled(frame[0], volume_);
            out[i * channels + 1] = scaled(frame[1], volume_);
        }
        ++position_;
    }
}

void CoreAudio::renderWave(const std::vector<int16_t>& wave, int16_t* out, std::size_t frames) {
    for (std::size_t i = 0; i < frames && position_ * channels < static_cast<int64_t>(wave.size()); ++i) {
        const std::size_t at = static_cast<std::size_t>(position_ * channels);
        out[i * channels] = scaled(wave[at], volume_);
        out[i * channels + 1] = scaled(wave[at + 1], volume_);
        ++position_;
    }
}

void CoreAudio::render(int16_t* out, std::size_t frames) {
    std::fill(out, out + frames * channels, int16_t{0});
    if (kind_ == Kind::Song) {
        renderSong(*songs_.at(key_), out, frames);
    } else if (kind_ == Kind::Wave) {
        renderWave(waves_.at(key_), out, frames);
    }
}

void CoreAudio::writeState(std::vector<uint8_t>& out) const {
    out.push_back(static_cast<uint8_t>(kind_));
    putNumber(out, key_, 8);
    putNumber(out, static_cast<uint32_t>(loops_), 4);
    putNumber(out, static_cast<uint64_t>(position_), 8);
    putNumber(out, previousSong_, 8);
}

void CoreAudio::readState(std::span<const uint8_t, stateSize> bytes) {
    StateReader reader(bytes);
    const auto kind = static_cast<Kind>(reader.number(1));
    const uint64_t key = reader.number(8);
    const auto loops = static_cast<int32_t>(reader.number(4));
    const auto position = static_cast<int64_t>(reader.number(8));
    const uint64_t previous = reader.number(8);
    const bool known =
        (kind == Kind::Song && songs_.contains(key)) || (kind == Kind::Wave && waves_.contains(key));
    kind_ = known && position >= 0 ? kind : Kind::None;
    key_ = kind_ == Kind::None ? 0 : key;
    loops_ = loops;
    position_ = kind_ == Kind::None ? 0 : position;
    previousSong_ = previous;
}

} // namespace j2mehost
