#pragma once
// javax.microedition.media: Manager, Player, Control and VolumeControl. A player only holds its
// sound bytes and a little state; starting it hands the bytes to the sound output, which plays
// one sound at a time. The game writes `state` (realize), `loopCount` (setLoopCount) and the
// volume control's `level` directly.

#include "runtime/lang/Object.h"
#include "runtime/lang/Streams.h"
#include "runtime/lang/String.h"

#include <vector>

namespace j2me {

class Control : public Object {};

class VolumeControl final : public Control {
public:
    int32_t level = 100; // 0..100, clamped by the game
    bool muted = false;
};

class Player final : public Object {
public:
    static constexpr int32_t CLOSED = 0;
    static constexpr int32_t UNREALIZED = 100;
    static constexpr int32_t REALIZED = 200;
    static constexpr int32_t PREFETCHED = 300;
    static constexpr int32_t STARTED = 400;

    Player();
    ~Player() override;

    void start();
    void stop();
    void close();
    int32_t getState();
    // The volume control when `type` names it (the short name anywhere in it), else null.
    Ref<Control> getControl(Ref<String> type);

    std::vector<uint8_t> data;
    int32_t kind = 0; // 1 for WAV data (by header or content type), else 0
    int32_t state = UNREALIZED;
    int32_t loopCount = 1; // -1 loops without end
    Ref<VolumeControl> volumeControl;

private:
    bool isCurrent() const;
};

// The player whose sound the output plays or last played, or null; a snapshot keeps it and a
// restore puts it back.
Player* playerOfOutput();
void setPlayerOfOutput(Player* player);

// When the output's sound was started, on the virtual clock (milliseconds), and with which loop
// count: with the clock they give where the sound stands, which a snapshot keeps so that a restore
// goes on from there. Only the virtual clock counts, never the audio device's own time, so equal
// moments of the game give equal snapshots.
struct SoundStart {
    int64_t clockMillis = 0;
    int32_t loopCount = 1;
};
SoundStart soundStartOfOutput();
void setSoundStartOfOutput(SoundStart start);

class Manager {
public:
    // Reads the whole stream into a new player; nothing is decoded yet.
    static Ref<Player> createPlayer(Ref<InputStream> stream, Ref<String> type);
};

} // namespace j2me
