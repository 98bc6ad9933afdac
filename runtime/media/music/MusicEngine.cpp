/*
 * Turns a play request into sound on one of two paths, chosen from the bytes and not from the kind
 * argument. WAVE data is copied, cut to the part still to come, scaled and handed to the WAV
 * output, and its end is timed by the clock; other data is parsed as MIDI, cached by hash and
 * posted to the sequencer. Both paths are stopped before either starts, so data that cannot be
 * read still ends the previous sound. The sequencer, and with it its thread, is made when a parsed
 * song or a volume change first needs it.
 */
#include "runtime/media/music/MusicEngine.h"

#include "runtime/media/music/MidiFile.h"
#include "runtime/media/music/WaveFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace j2mehost {

namespace {

std::string trackLine(const MidiSong& song) {
    char line[80];
    std::snprintf(line, sizeof line, "music: track of %.1f s, %zu events", song.duration / 1000.0,
                  song.events.size());
    return line;
}

} // namespace

uint64_t fnv1a64(std::span<const uint8_t> bytes) {
    uint64_t hash = 0xcbf29ce484222325u;
    for (uint8_t byte : bytes) {
        // The XOR comes before the multiplication, which wraps modulo 2^64; swapping them gives a
        // different hash. Empty input returns the starting value.
        hash ^= byte;
        hash *= 0x100000001b3u;
    }
    return hash;
}

MusicEngine::MusicEngine(MidiDevice& midi, WaveOutput& wave, SequencerClock& clock, LogLineSink logLines,
                         int32_t volume)
    : midi_(midi), wave_(wave), clock_(clock), logLines_(std::move(logLines)), volume_(volume) {}

MusicEngine::~MusicEngine() {
    shutdownMusic();
}

void MusicEngine::play(std::span<const uint8_t> data, int32_t kind, int32_t loopCount) {
    playFrom(data, kind, loopCount, 0);
}

void MusicEngine::playFrom(std::span<const uint8_t> data, int32_t, int32_t loopCount, int64_t elapsedMillis) {
    if (sequencer_) {
        sequencer_->stop();
    }
    // The output reads waveBuffer_ in place, so a playing WAV must be silenced before playWave
    // refills the buffer.
    stopWave();
    if (isWaveFile(data)) {
        playWave(data, elapsedMillis);
        return;
    }
    std::shared_ptr<const MidiSong> song = songFor(data);
    if (!song) {
        return;
    }
    sequencer().playSongFrom(std::move(song), loopCount, static_cast<double>(elapsedMillis));
    drainMusicMessages();
}

void MusicEngine::stopMusic() {
    if (sequencer_) {
        sequencer_->stop();
    }
    stopWave();
}

bool MusicEngine::isMusicPlaying() {
    if (wavePlaying_) {
        // The end of a WAV is judged by time alone, since the output has no call that reports it.
        if (clock_.nowNanoseconds() < waveEndTime_) {
            return true;
        }
        wavePlaying_ = false;
    }
    return sequencer_ && sequencer_->isPlaying();
}

void MusicEngine::setMusicVolume(int32_t volume) {
    volume_ = volume;
    // Reaches a MIDI song that is already playing, while a WAV takes volume_ only at its next
    // start.
    sequencer().setVolume(volume);
}

void MusicEngine::drainMusicMessages() {
    if (!sequencer_) {
        return;
    }
    for (std::string& line : sequencer_->takeMessages()) {
        logLines_(std::move(line));
    }
}

void MusicEngine::shutdownMusic() {
    if (!sequencer_) {
        stopWave();
        return;
    }
    sequencer_->stop();
    // Comes before shutdown, which joins the thread and may have to wait for a device call to
    // return.
    stopWave();
    sequencer_->shutdown();
}

void MusicEngine::stopWave() {
    if (wavePlaying_) {
        wave_.stopWave();
        wavePlaying_ = false;
    }
}

void MusicEngine::playWave(std::span<const uint8_t> file, int64_t elapsedMillis) {
    const j2me::sys::Result<WaveLayout> read = readWaveLayout(file);
    if (!read) {
        logLines_("music: unreadable WAV");
        return;
    }
    WaveLayout layout = *read;
    // A byte rate of zero gives no usable length, so the sound counts as over as soon as it
    // starts. Otherwise 44100 data bytes at 22050 bytes per second make 2 seconds.
    const double seconds = layout.averageBytesPerSecond == 0
                               ? 0.0
                               : static_cast<double>(layout.dataLength) / layout.averageBytesPerSecond;
    const double playedSeconds = static_cast<double>(std::max<int64_t>(elapsedMillis, 0)) / 1000.0;
    if (elapsedMillis > 0) {
        // A sound that goes on where a restored state stood: its end has passed, or the rest plays.
        if (playedSeconds >= seconds) {
            return;
        }
        waveBuffer_ = waveRemainder(file, layout, playedSeconds);
        // The cut file has a shorter data chunk, so the old layout would make the scaling run past
        // its end.
        const j2me::sys::Result<WaveLayout> rest = readWaveLayout(waveBuffer_);
        if (!rest) {
            logLines_("music: unreadable WAV");
            return;
        }
        layout = *rest;
    } else {
        waveBuffer_.assign(file.begin(), file.end());
    }
    // The sound keeps the volume it starts with.
    scaleWaveSamples(waveBuffer_, layout, volume_ / 100.0);
    // A 2-second sound resumed at 500 ms ends 1.5 seconds, or 1500000000 ns, from now.
    waveEndTime_ = clock_.nowNanoseconds() + std::llround(std::max(seconds - playedSeconds, 0.0) * 1e9);
    wavePlaying_ = wave_.playWave(waveBuffer_);
}

std::shared_ptr<const MidiSong> MusicEngine::songFor(std::span<const uint8_t> file) {
    const uint64_t hash = fnv1a64(file);
    if (auto cached = songCache_.find(hash); cached != songCache_.end()) {
        return cached->second;
    }
    j2me::sys::Result<MidiSong> read = readMidiFile(file);
    // A file that fails is not cached: it is read and reported again on every play.
    if (!read) {
        logLines_("music: " + read.errorText());
        return nullptr;
    }
    auto song = std::make_shared<const MidiSong>(std::move(read).value());
    logLines_(trackLine(*song));
    // The cache and the sequencer share one immutable song, so replaying it needs no copy.
    songCache_.emplace(hash, song);
    return song;
}

Sequencer& MusicEngine::sequencer() {
    if (!sequencer_) {
        sequencer_ = std::make_unique<Sequencer>(midi_, clock_);
        // A new Sequencer starts with a default volume of its own, so the current setting must
        // reach it before any song does.
        sequencer_->setVolume(volume_);
    }
    return *sequencer_;
}

} // namespace j2mehost
