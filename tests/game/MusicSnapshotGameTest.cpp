// The music of the running game across snapshots: a restore goes on with the tune where it stood
// on the virtual clock, and rewinding keeps it quiet until the game plays forward again.
#include "runtime/bridge/Bridge.h"
#include "runtime/lang/Scheduler.h"
#include "runtime/media/SoundOutput.h"
#include "tests/game/GameRig.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <span>
#include <string>
#include <vector>

namespace {

// What reaches the sound output, with the virtual clock of each call; plays as a playing flag.
class RecordingSound final : public j2me::SoundOutput {
public:
    struct Call {
        std::string what;
        std::size_t bytes = 0;
        int32_t loops = 0;
        int64_t elapsed = 0; // playFrom only
        int64_t clock = 0;
        bool operator==(const Call&) const = default;
        friend void PrintTo(const Call& call, std::ostream* out) {
            *out << call.what << " of " << call.bytes << " bytes, loops " << call.loops << ", elapsed "
                 << call.elapsed << " ms at " << call.clock;
        }
    };

    void play(std::span<const uint8_t> data, int32_t, int32_t loopCount) override {
        calls.push_back({"play", data.size(), loopCount, 0, j2me::scheduler().clockNow});
        playing = true;
    }
    void playFrom(std::span<const uint8_t> data, int32_t, int32_t loopCount, int64_t elapsedMillis) override {
        calls.push_back({"playFrom", data.size(), loopCount, elapsedMillis, j2me::scheduler().clockNow});
        playing = true;
    }
    void stopMusic() override {
        calls.push_back({"stop", 0, 0, 0, j2me::scheduler().clockNow});
        playing = false;
    }
    bool isMusicPlaying() override { return playing; }

    std::vector<Call> calls;
    bool playing = false;
};

// The game with its main menu's music playing through `sound`; the start of that music.
RecordingSound::Call reachTheMenusMusic(veyratest::GameRig& rig, RecordingSound& sound) {
    rig.prefillProgress(veyratest::ProgressRecord{});
    rig.start();
    j2me::setSoundOutput(&sound);
    rig.reachMainMenuFromSavedRecord();
    for (int32_t tick = 0; tick < 200 && !sound.playing; ++tick) {
        rig.tick();
    }
    EXPECT_TRUE(sound.playing);
    EXPECT_FALSE(sound.calls.empty());
    return sound.calls.empty() ? RecordingSound::Call{} : sound.calls.back();
}

// The snapshot is restored into a game started afresh, whose output never played the tune.
TEST(GameMusicSnapshot, ARestoreGoesOnWithTheTuneWhereItStoodAtTheSnapshot) {
    RecordingSound::Call started;
    int64_t clockAtSnapshot = 0;
    std::vector<uint8_t> snapshot;
    {
        veyratest::GameRig rig;
        RecordingSound sound;
        started = reachTheMenusMusic(rig, sound);
        ASSERT_EQ(started.what, "play");
        rig.tick(37);
        clockAtSnapshot = j2me::scheduler().clockNow;
        j2me::sys::Result<std::vector<uint8_t>> taken = j2me::takeSnapshot();
        ASSERT_TRUE(taken.ok()) << taken.errorText();
        snapshot = std::move(taken).value();
    }
    veyratest::GameRig rig;
    RecordingSound sound;
    rig.prefillProgress(veyratest::ProgressRecord{});
    rig.start();
    j2me::setSoundOutput(&sound);
    rig.tick(3);
    ASSERT_TRUE(j2me::restoreSnapshot(snapshot).ok());
    const int64_t elapsed = clockAtSnapshot - started.clock;
    EXPECT_GT(elapsed, 37 * 15);
    EXPECT_EQ(sound.calls, (std::vector<RecordingSound::Call>{
                               {"playFrom", started.bytes, started.loops, elapsed, clockAtSnapshot}}));

    // Where the tune stands is part of the moment: the restored game gives the same snapshot.
    const j2me::sys::Result<std::vector<uint8_t>> again = j2me::takeSnapshot();
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(*again, snapshot);
}

// Each rewind step restores a keyframe and plays ticks again; the tune put back tick by tick would
// stutter, so it is silenced once and goes on, from where the rewind stopped, at the next tick
// played forward.
TEST(GameMusicSnapshot, RewindingKeepsTheTuneQuietAndGoesOnFromWhereItStopped) {
    veyratest::GameRig rig;
    RecordingSound sound;
    j2me::enableRewind(8, 200, std::size_t(64) << 20);
    const RecordingSound::Call started = reachTheMenusMusic(rig, sound);
    ASSERT_EQ(started.what, "play");
    rig.tick(60);

    sound.calls.clear();
    for (int step = 0; step < 20; ++step) {
        ASSERT_TRUE(j2me::rewindOneTick());
    }
    ASSERT_EQ(sound.calls.size(), 1u);
    EXPECT_EQ(sound.calls[0].what, "stop");
    const int64_t clockAfterRewind = j2me::scheduler().clockNow;

    sound.calls.clear();
    rig.tick();
    ASSERT_FALSE(sound.calls.empty());
    EXPECT_EQ(sound.calls[0], (RecordingSound::Call{"playFrom", started.bytes, started.loops,
                                                    clockAfterRewind - started.clock, clockAfterRewind}));
    j2me::disableRewind();
}

} // namespace
