#include "runtime/media/music/Sequencer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace j2mehost {

namespace {

constexpr int channelCount = 16;
constexpr int64_t nanosecondsPerMillisecond = 1000000;
constexpr int64_t longestWaitMilliseconds = 86400000;

// Packs a control change in the layout the device takes: channel 2, controller 7 and value 100
// give 0x006407B2.
constexpr uint32_t controlChange(int channel, int controller, int value) {
    return 0xB0u | static_cast<uint32_t>(channel) | static_cast<uint32_t>(controller) << 8 |
           static_cast<uint32_t>(value) << 16;
}

constexpr int mainVolume = 7;
constexpr int expression = 11;
constexpr int sustain = 64;
constexpr int allSoundOff = 120;
constexpr int resetAllControllers = 121;
constexpr int allNotesOff = 123;

int64_t millisecondsToNanoseconds(double milliseconds) {
    return std::llround(milliseconds * static_cast<double>(nanosecondsPerMillisecond));
}

// The time one pass of a song takes: at least a millisecond, so an empty looping song cannot spin.
double passLength(const MidiSong& song) {
    return std::max(song.duration, 1.0);
}

// Whether a message sets up its channel (program, controller, channel pressure, pitch bend) rather
// than strike or shape one note: going on in the middle of a song sends these again.
bool setsUpChannel(uint32_t message) {
    const uint32_t kind = message & 0xF0;
    return kind == 0xB0 || kind == 0xC0 || kind == 0xD0 || kind == 0xE0;
}

// A channel's main volume under the user's volume scale, as the synthesiser gets it.
int scaledVolume(double scale, int32_t value) {
    // The clamp keeps the result a valid 7-bit data byte; scale 0.5 turns 90 into 45.
    return static_cast<int>(std::clamp<long>(std::lround(scale * value), 0, 127));
}

} // namespace

Sequencer::Sequencer(MidiDevice& device, SequencerClock& clock) : device_(device), clock_(clock) {
    thread_ = std::thread([this] { run(); });
}

Sequencer::~Sequencer() {
    shutdown();
}

void Sequencer::playSong(std::shared_ptr<const MidiSong> song, int32_t loops) {
    playSongFrom(std::move(song), loops, 0);
}

void Sequencer::playSongFrom(std::shared_ptr<const MidiSong> song, int32_t loops,
                             double elapsedMilliseconds) {
    const int32_t passes = loops == 0 ? 1 : loops;
    const double end = (passes - 1) * passLength(*song) + song->duration;
    if (passes > 0 && elapsedMilliseconds > 0 && elapsedMilliseconds >= end) {
        stop();
        return;
    }
    std::lock_guard lock(mutex_);
    pendingSong_ = std::move(song);
    pendingLoops_ = passes;
    pendingElapsed_ = std::max(elapsedMilliseconds, 0.0);
    stopRequest_ = false;
    playing_ = true;
    clock_.wake();
}

void Sequencer::stop() {
    std::lock_guard lock(mutex_);
    // Dropping the waiting song makes a play followed at once by a stop end in silence, whether or
    // not the thread ran in between.
    pendingSong_.reset();
    stopRequest_ = true;
    playing_ = false;
    clock_.wake();
}

void Sequencer::setVolume(int32_t volume) {
    std::lock_guard lock(mutex_);
    requestedVolume_ = volume;
    volumeRequest_ = true;
    clock_.wake();
}

std::vector<std::string> Sequencer::takeMessages() {
    std::lock_guard lock(mutex_);
    return std::exchange(messages_, {});
}

void Sequencer::shutdown() {
    {
        // The lock must be released before the join, because the thread needs the mutex to see
        // quit_ and leave its loop.
        std::lock_guard lock(mutex_);
        quit_ = true;
        clock_.wake();
    }
    if (thread_.joinable()) {
        thread_.join();
    }
}

void Sequencer::run() {
    std::unique_lock lock(mutex_);
    openDevice(lock);
    Batch batch;
    while (!quit_) {
        if (stopRequest_) {
            stopRequest_ = false;
            if (song_) {
                silence(batch);
                song_.reset();
            }
        }
        if (pendingSong_) {
            if (song_) {
                silence(batch);
            }
            startPendingSong(batch);
        }
        if (volumeRequest_) {
            volumeRequest_ = false;
            setScaleFromRequest();
            if (song_) {
                sendChannelVolumes(batch);
            }
        }
        std::optional<int64_t> wakeAt;
        if (song_) {
            // The lock has been held since pendingSong_ was looked at, so when a song ends here,
            // clearing playing_ cannot overwrite the true set by a newer playSong.
            wakeAt = advanceSong(batch, clock_.nowNanoseconds());
        }
        flush(batch, lock);
        // Requests posted while the lock was released for sending are served before any wait.
        if (!hasRequests()) {
            waitUntil(wakeAt, lock);
        }
    }
    if (song_) {
        silence(batch);
        song_.reset();
    }
    flush(batch, lock);
    lock.unlock();
    if (deviceOpen_) {
        device_.reset();
        device_.close();
    }
}

void Sequencer::openDevice(std::unique_lock<std::mutex>& lock) {
    lock.unlock();
    const j2me::sys::Result<void> opened = device_.open();
    lock.lock();
    deviceOpen_ = opened.ok();
    if (!opened) {
        messages_.push_back("music: no MIDI output device (" + opened.errorText() + ")");
    }
}

bool Sequencer::hasRequests() const {
    return quit_ || stopRequest_ || pendingSong_ || volumeRequest_;
}

void Sequencer::startPendingSong(Batch& batch) {
    song_ = std::move(pendingSong_);
    loopsLeft_ = pendingLoops_;
    nextEvent_ = 0;
    loopStart_ = clock_.nowNanoseconds();
    setScaleFromRequest();
    volumeRequest_ = false;
    for (int channel = 0; channel < channelCount; ++channel) {
        const auto status = static_cast<uint32_t>(channel);
        batch.push_back(controlChange(channel, resetAllControllers, 0));
        batch.push_back(0xC0u | status);             // program 0
        batch.push_back(0xE0u | status | 64u << 16); // pitch bend centre
        channelVolume_[channel] = 100;
        batch.push_back(controlChange(channel, mainVolume, scaledVolume(volumeScale_, 100)));
        batch.push_back(controlChange(channel, expression, 127));
    }
    goOnFrom(batch, std::exchange(pendingElapsed_, 0.0));
}

void Sequencer::goOnFrom(Batch& batch, double elapsedMilliseconds) {
    if (elapsedMilliseconds <= 0) {
        return;
    }
    const std::vector<MidiEvent>& events = song_->events;
    const double pass = passLength(*song_);
    const auto passesDone = static_cast<int64_t>(std::floor(elapsedMilliseconds / pass));
    if (passesDone > 0) {
        // Controllers carry over from pass to pass: what the passes before leave set is what one
        // whole pass sets. playSongFrom made sure that a pass is left to play.
        for (const MidiEvent& event : events) {
            if (setsUpChannel(event.message)) {
                sendEvent(batch, event.message);
            }
        }
        if (loopsLeft_ > 0) {
            loopsLeft_ = static_cast<int32_t>(std::max<int64_t>(loopsLeft_ - passesDone, 1));
        }
    }
    // Events of the very moment are left to come, so that its own notes are struck as they were
    // in the run that the snapshot was taken from.
    const double withinPass = elapsedMilliseconds - static_cast<double>(passesDone) * pass;
    while (nextEvent_ < events.size() && events[nextEvent_].time < withinPass) {
        if (setsUpChannel(events[nextEvent_].message)) {
            sendEvent(batch, events[nextEvent_].message);
        }
        ++nextEvent_;
    }
    loopStart_ -= millisecondsToNanoseconds(withinPass);
}

std::optional<int64_t> Sequencer::advanceSong(Batch& batch, int64_t now) {
    const std::vector<MidiEvent>& events = song_->events;
    const double elapsed = static_cast<double>(now - loopStart_) / nanosecondsPerMillisecond;
    // Events that are overdue are sent together in their order, so a late wake-up delays messages
    // but loses none.
    while (nextEvent_ < events.size() && events[nextEvent_].time <= elapsed) {
        sendEvent(batch, events[nextEvent_].message);
        ++nextEvent_;
    }
    if (nextEvent_ < events.size()) {
        return loopStart_ + millisecondsToNanoseconds(events[nextEvent_].time);
    }
    if (elapsed < song_->duration) {
        return loopStart_ + millisecondsToNanoseconds(song_->duration);
    }
    // A count of 3 goes to 2 and 1, starting the song again each time, and then to 0, which ends
    // it after three plays. A negative count is never decremented.
    if (loopsLeft_ < 0 || --loopsLeft_ > 0) {
        // At least a millisecond per loop, so an empty looping song cannot spin. Controllers
        // carry over from one loop to the next.
        loopStart_ += millisecondsToNanoseconds(std::max(song_->duration, 1.0));
        nextEvent_ = 0;
        // The new start is usually already past, so the wait returns at once and the next pass
        // sends the first events. Adding the duration to the old start, not to the current time,
        // keeps lateness from building up over the loops.
        return loopStart_;
    }
    silence(batch);
    song_.reset();
    playing_ = false;
    return std::nullopt;
}

void Sequencer::setScaleFromRequest() {
    // Setting 25 gives scale 0.5 and 100 gives 1. With a synthesiser whose amplitude follows the
    // square of the channel volume, loudness is then proportional to the setting.
    volumeScale_ = std::sqrt(std::clamp(requestedVolume_, 0, 100) / 100.0);
}

void Sequencer::sendChannelVolumes(Batch& batch) const {
    for (int channel = 0; channel < channelCount; ++channel) {
        batch.push_back(
            controlChange(channel, mainVolume, scaledVolume(volumeScale_, channelVolume_[channel])));
    }
}

void Sequencer::sendEvent(Batch& batch, uint32_t message) {
    const uint32_t status = message & 0xFF;
    const uint32_t controller = message >> 8 & 0xFF;
    if ((status & 0xF0) == 0xB0 && controller == mainVolume) {
        // The song's own main volume is remembered per channel and always sent scaled.
        const int channel = static_cast<int>(status & 0x0F);
        // The unscaled value is stored, so a later volume change starts from the song's own level
        // and does not scale twice.
        channelVolume_[channel] = static_cast<int32_t>(message >> 16 & 0xFF);
        batch.push_back(
            controlChange(channel, mainVolume, scaledVolume(volumeScale_, channelVolume_[channel])));
        return;
    }
    batch.push_back(message);
}

void Sequencer::silence(Batch& batch) const {
    for (int channel = 0; channel < channelCount; ++channel) {
        // The pedal is released first, since notes it holds would keep sounding after the
        // note-off; the last message also cuts release tails.
        batch.push_back(controlChange(channel, sustain, 0));
        batch.push_back(controlChange(channel, allNotesOff, 0));
        batch.push_back(controlChange(channel, allSoundOff, 0));
    }
}

void Sequencer::flush(Batch& batch, std::unique_lock<std::mutex>& lock) {
    if (batch.empty()) {
        return;
    }
    if (deviceOpen_) {
        lock.unlock();
        for (uint32_t message : batch) {
            device_.send(message);
        }
        lock.lock();
    }
    batch.clear();
}

void Sequencer::waitUntil(std::optional<int64_t> deadline, std::unique_lock<std::mutex>& lock) {
    if (!deadline) {
        clock_.waitFor(lock, -1);
        return;
    }
    // Whole-millisecond waits, re-reading the clock after each; a wake ends the wait.
    for (;;) {
        const int64_t remaining = *deadline - clock_.nowNanoseconds();
        if (remaining <= 0) {
            return;
        }
        // Rounding up turns 1500000 ns into 2 ms. Rounding down would make a remainder below a
        // millisecond a wait of zero and spin.
        const int64_t milliseconds = std::min(
            (remaining + nanosecondsPerMillisecond - 1) / nanosecondsPerMillisecond, longestWaitMilliseconds);
        if (clock_.waitFor(lock, milliseconds)) {
            return;
        }
    }
}

} // namespace j2mehost
