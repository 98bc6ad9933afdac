#pragma once
// The MIDI sequencer: a thread of its own that sends a song's messages to the MIDI device when
// their time comes, loops it, scales its channel volumes, and silences it when it ends or is
// replaced. Callers only post requests under the lock and wake the thread; they never wait for
// playback, and the thread sends to the device with the lock released, so even a device that
// blocks cannot hold a caller up.

#include "runtime/media/music/MidiSong.h"
#include "runtime/media/music/MusicDevices.h"
#include "runtime/media/music/SequencerClock.h"

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace j2mehost {

class Sequencer {
public:
    // Starts the thread, which opens the device first.
    Sequencer(MidiDevice& device, SequencerClock& clock);
    ~Sequencer(); // shutdown()
    Sequencer(const Sequencer&) = delete;
    Sequencer& operator=(const Sequencer&) = delete;

    // Replaces whatever is playing. Loops: 0 and 1 play once, n plays n times, negative repeats
    // until stopped.
    void playSong(std::shared_ptr<const MidiSong> song, int32_t loops);
    // The same, for a song that started `elapsedMilliseconds` ago: it goes on from there (a
    // restored state). Its channels get the programs, controllers and pitch bends the song had set
    // by then, the notes struck before stay silent, and the rest comes at its time. A song whose
    // passes have all ended by then is a stop.
    void playSongFrom(std::shared_ptr<const MidiSong> song, int32_t loops, double elapsedMilliseconds);
    void stop();
    // 0..100: the user's volume, or 0 when sound is muted.
    void setVolume(int32_t volume);
    // Read without the lock.
    bool isPlaying() const { return playing_.load(); }
    // Moves the thread's diagnostic lines out.
    std::vector<std::string> takeMessages();
    // Silences the song, resets and closes the device and joins the thread; later calls do nothing.
    void shutdown();

private:
    using Batch = std::vector<uint32_t>;

    void run();
    void openDevice(std::unique_lock<std::mutex>& lock);
    bool hasRequests() const;
    void startPendingSong(Batch& batch);
    void goOnFrom(Batch& batch, double elapsedMilliseconds);
    // Sends what is due; returns the time to wake up at, or nothing when the song has ended.
    std::optional<int64_t> advanceSong(Batch& batch, int64_t now);
    void setScaleFromRequest();
    void sendChannelVolumes(Batch& batch) const;
    void sendEvent(Batch& batch, uint32_t message);
    void silence(Batch& batch) const;
    void flush(Batch& batch, std::unique_lock<std::mutex>& lock);
    void waitUntil(std::optional<int64_t> deadline, std::unique_lock<std::mutex>& lock);

    MidiDevice& device_;
    SequencerClock& clock_;

    // Guarded by mutex_.
    std::mutex mutex_;
    bool quit_ = false;
    bool stopRequest_ = false;
    std::shared_ptr<const MidiSong> pendingSong_;
    int32_t pendingLoops_ = 1;
    double pendingElapsed_ = 0; // milliseconds since the pending song's start
    bool volumeRequest_ = true;
    int32_t requestedVolume_ = 80;
    std::vector<std::string> messages_;

    // Used by the thread alone.
    bool deviceOpen_ = false;
    std::shared_ptr<const MidiSong> song_;
    std::size_t nextEvent_ = 0;
    int32_t loopsLeft_ = 0;
    int64_t loopStart_ = 0; // clock time in nanoseconds
    std::array<int32_t, 16> channelVolume_{};
    double volumeScale_ = 1.0;

    std::atomic<bool> playing_{false};
    std::thread thread_;
};

} // namespace j2mehost
