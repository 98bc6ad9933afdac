/*
 * Checks how a player moves between its states and what it passes to the sound output. The fixture
 * installs a recording output for the whole test, so calls made by the players arrive as lines of
 * text in one list. Most expectations compare that full list, which makes an extra or missing call
 * fail as surely as a wrong one. Influence also runs the other way: a started player reads the
 * output's playing flag to find out whether its sound has ended. The last test does without the
 * fixture and uses an output that is just such a flag.
 */
#include "runtime/media/Player.h"
#include "runtime/lang/Exceptions.h"
#include "runtime/media/SoundOutput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace j2me;

namespace {

// Records every call the players make; `playing` is what the output reports.
class RecordingOutput final : public SoundOutput {
public:
    // The bytes go into the line as text, so an expected call can be written as a literal: "song"
    // of kind 0 with loop count -1 gives "play song kind 0 loops -1".
    void play(std::span<const uint8_t> data, int32_t kind, int32_t loopCount) override {
        calls.push_back("play " + std::string(data.begin(), data.end()) + " kind " + std::to_string(kind) +
                        " loops " + std::to_string(loopCount));
        playing = true;
    }
    void stopMusic() override {
        calls.push_back("stop");
        playing = false;
    }
    // Not logged, so a test may read a player's state as often as it likes without changing the
    // list it compares.
    bool isMusicPlaying() override { return playing; }

    std::vector<std::string> calls;
    bool playing = false;
};

Ref<String> javaString(std::u16string_view text) {
    return make<String>(std::u16string(text));
}

// Goes through a signed Java byte array and a stream, as a game would: a byte 0xFF is stored as -1
// and has to come back as 0xFF in the player's data. A null type becomes a null Java string, not
// an empty one.
Ref<Player> playerOf(std::string_view bytes, const char16_t* type = u"audio/midi") {
    Arr<int8_t> array = newArray<int8_t>(static_cast<int32_t>(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), array->data());
    return Manager::createPlayer(make<ByteArrayInputStream>(array), type ? javaString(type) : nullptr);
}

class PlayerTest : public testing::Test {
protected:
    void SetUp() override { setSoundOutput(&output); }
    // The output is a member of the fixture and dies with it, so the global pointer has to be
    // cleared first.
    void TearDown() override { setSoundOutput(nullptr); }
    RecordingOutput output;
};

TEST_F(PlayerTest, CreatingReadsTheWholeStreamAndTellsWavByHeaderOrContentType) {
    struct Case {
        std::string_view bytes;
        const char16_t* type;
        int32_t kind;
    };
    // Four bytes "RIFF" are enough to make kind 1, even against a MIDI content type or with none;
    // "RIF" is too short. Without that header the type decides, and the comparison is
    // case-sensitive: "wav" counts and "audio/WAV" does not.
    const Case cases[] = {
        {"MThd\xff\x00 rest", u"audio/midi", 0},
        {"RIFF....WAVE", u"audio/midi", 1},
        {"RIFF", nullptr, 1},
        {"RIF", nullptr, 0},
        {"MThd", u"audio/x-wav", 1}, // the content type alone makes it WAV; the output still reads MIDI
        {"", u"wav", 1},
        {"", u"audio/WAV", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.bytes));
        Ref<Player> player = playerOf(c.bytes, c.type);
        EXPECT_EQ(std::string(player->data.begin(), player->data.end()), c.bytes);
        EXPECT_EQ(player->kind, c.kind);
        EXPECT_EQ(player->state, Player::UNREALIZED);
        EXPECT_EQ(player->loopCount, 1);
        EXPECT_EQ(player->volumeControl->level, 100);
        EXPECT_FALSE(player->volumeControl->muted);
    }
    // ADD_FAILURE records a failure without throwing, so reaching it means the call returned
    // normally.
    try {
        Manager::createPlayer(nullptr, javaString(u"audio/midi"));
        ADD_FAILURE() << "a null stream was accepted";
    } catch (const JavaThrow& thrown) {
        EXPECT_STREQ(thrown.exception->className, "java.lang.NullPointerException");
    }
}

TEST_F(PlayerTest, StartingHandsTheBytesToTheOutputFromAnyStateButClosed) {
    Ref<Player> player = playerOf("song", u"audio/midi");
    // Set directly on the player; -1 must reach the output unchanged.
    player->loopCount = -1;
    player->start();
    EXPECT_EQ(player->getState(), Player::STARTED);
    player->close();
    EXPECT_EQ(player->getState(), Player::CLOSED);
    try {
        player->start();
        ADD_FAILURE() << "a closed player started";
    } catch (const JavaThrow& thrown) {
        EXPECT_STREQ(thrown.exception->className, "java.lang.IllegalStateException");
        EXPECT_EQ(toUtf8(thrown.exception->getMessage()), "closed player");
    }
    // The refused start adds no line, so the list still ends with the stop that close() sent.
    EXPECT_EQ(output.calls, (std::vector<std::string>{"play song kind 0 loops -1", "stop"}));
    EXPECT_EQ(player->getState(), Player::CLOSED);
}

TEST_F(PlayerTest, StartingASecondPlayerDisplacesTheFirst) {
    Ref<Player> first = playerOf("first");
    Ref<Player> second = playerOf("second");
    first->start();
    second->start();
    // The output still reports playing here, but for the second player. The flag alone is
    // therefore not enough: a player counts as started only while the sound is its own.
    EXPECT_EQ(first->getState(), Player::PREFETCHED);
    EXPECT_EQ(second->getState(), Player::STARTED);
    // The displaced player no longer owns the sound: stopping or closing it leaves it playing.
    first->start();
    second->stop();
    second->close();
    // No "stop" appears between the plays, so a new start replaces the old sound by itself.
    EXPECT_EQ(output.calls,
              (std::vector<std::string>{"play first kind 0 loops 1", "play second kind 0 loops 1",
                                        "play first kind 0 loops 1"}));
    EXPECT_EQ(first->getState(), Player::STARTED);
}

TEST_F(PlayerTest, StopActsOnlyOnAStartedPlayer) {
    Ref<Player> player = playerOf("song");
    player->state = Player::REALIZED; // what the game's realize() does
    player->stop();
    EXPECT_EQ(player->state, Player::REALIZED);
    player->start();
    player->stop();
    EXPECT_EQ(player->state, Player::PREFETCHED);
    // The state is already PREFETCHED, so this second stop must not reach the output.
    player->stop();
    EXPECT_EQ(output.calls, (std::vector<std::string>{"play song kind 0 loops 1", "stop"}));
}

TEST_F(PlayerTest, ASoundThatEndedReadsAsPrefetched) {
    Ref<Player> player = playerOf("song");
    player->start();
    EXPECT_EQ(player->getState(), Player::STARTED);
    output.playing = false; // the song reached its end
    EXPECT_EQ(player->getState(), Player::PREFETCHED);
    // The end, once seen, is remembered: a flag that turns true again belongs to some other sound
    // and must not revive this player.
    output.playing = true;
    EXPECT_EQ(player->getState(), Player::PREFETCHED);
}

TEST_F(PlayerTest, ClosingStopsOnlyTheSoundItOwns) {
    // Never started, so closing it must send nothing.
    Ref<Player> idle = playerOf("idle");
    idle->close();
    EXPECT_TRUE(output.calls.empty());
    Ref<Player> playing = playerOf("song");
    playing->start();
    playing->close();
    EXPECT_EQ(output.calls, (std::vector<std::string>{"play song kind 0 loops 1", "stop"}));
}

TEST_F(PlayerTest, AnyNameContainingVolumeControlGivesThePlayersVolumeControl) {
    Ref<Player> player = playerOf("song");
    EXPECT_EQ(player->getControl(javaString(u"javax.microedition.media.control.VolumeControl")),
              player->volumeControl);
    EXPECT_EQ(player->getControl(javaString(u"VolumeControl")), player->volumeControl);
    // Another control's name, a name in the wrong case and a null name give null rather than an
    // exception.
    EXPECT_EQ(player->getControl(javaString(u"javax.microedition.media.control.ToneControl")), nullptr);
    EXPECT_EQ(player->getControl(javaString(u"volumecontrol")), nullptr);
    EXPECT_EQ(player->getControl(nullptr), nullptr);
}

TEST_F(PlayerTest, DestroyingTheCurrentPlayerLeavesItsSoundPlaying) {
    // The temporary reference is gone at the end of this statement, and the player with it.
    playerOf("song")->start();
    // A new player, perhaps at the same address, does not inherit the sound.
    Ref<Player> next = playerOf("next");
    // Forcing STARTED gets the player past the state check in stop(), so what holds the call back
    // is that the sound is not its own.
    next->state = Player::STARTED;
    next->stop();
    EXPECT_EQ(output.calls, (std::vector<std::string>{"play song kind 0 loops 1"}));
    EXPECT_TRUE(output.playing);
}

TEST(HeadlessSoundTest, ThePlayingFlagIsTheOnlyStateOfSound) {
    PlayingFlagOutput flag;
    setSoundOutput(&flag);
    // The bytes are not looked at when starting, so a player with meaningless data still counts as
    // playing.
    Ref<Player> player = playerOf("not even MIDI");
    player->start();
    EXPECT_TRUE(flag.musicPlaying);
    EXPECT_EQ(player->getState(), Player::STARTED);
    player->stop();
    EXPECT_FALSE(flag.musicPlaying);
    player->start();
    flag.musicPlaying = false;
    EXPECT_EQ(player->getState(), Player::PREFETCHED);
    // There is no fixture here to do this, and the flag is a local variable about to go out of
    // scope.
    setSoundOutput(nullptr);
}

} // namespace
