/*
 * Checks the SDL sound back end from choosing a SoundFont to playing a song to its end. The choice
 * is tested with a made-up set of existing files, so it does not depend on what is installed. The
 * playback test sends a small MIDI file through a player, the global sound output and a
 * MusicEngine into SdlAudio, then waits for the player's state to change. The other tests cover
 * the sound library's messages, WAV decoding and a SoundFont that cannot be loaded. SDL picks its
 * driver from the environment, so the variables must be set before a stream is opened.
 */
#include "host/sdl/SdlAudio.h"
#include "runtime/media/Player.h"
#include "runtime/media/SoundOutput.h"
#include "runtime/media/music/MusicEngine.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <set>
#include <thread>

using namespace j2mehost;

namespace {

TEST(SoundFontChoiceTest, TheEnvironmentWinsThenTheSaveFolderThenTheSystem) {
    // Static storage lets the lambda below read the set without a capture; each case replaces its
    // contents.
    static std::set<std::string> existing;
    auto exists = [](const std::string& path) {
        return existing.count(path) > 0;
    };
    struct Case {
        const char* environment;
        std::set<std::string> files;
        const char* chosen;
    };
    // The first case's environment path is not among its files, so it must win without an
    // existence check. An empty variable counts as unset, and with no file found at all the
    // default-GM path is still returned.
    const Case cases[] = {
        {"/mine/piano.sf2", {"/save/soundfont.sf2"}, "/mine/piano.sf2"},
        {"", {"/save/soundfont.sf2"}, "/save/soundfont.sf2"},
        {nullptr, {}, "/usr/share/sounds/sf2/default-GM.sf2"},
        {nullptr, {"/usr/share/sounds/sf2/TimGM6mb.sf2"}, "/usr/share/sounds/sf2/TimGM6mb.sf2"},
    };
    for (const Case& c : cases) {
        existing = c.files;
        EXPECT_EQ(chooseSoundFont(c.environment, "/save", exists), c.chosen);
    }
}

// The track length 15 counts the bytes after it and must change with them. The deltas 0, 80, 0 and
// 120 add up to 200 ticks, at the default tempo 0.2 s.
std::vector<uint8_t> shortSong() {
    // Format 0, division 500 (a tick is a millisecond): two notes, 200 ms in all.
    return {'M',  'T',  'h',  'd', 0,   0, 0, 6, 0,  0,    0,    1,  0x01,
            0xF4, 'M',  'T',  'r', 'k', 0, 0, 0, 15, 0x00, 0x90, 60, 100, // note on at 0
            0x50, 0x80, 60,   0,                                          // note off at 80
            0x00, 0xC0, 1,                                                // piano
            0x78, 0xFF, 0x2F, 0x00};
}

// Without a sound card ALSA explains at length why it found none; that goes to the log, never to
// the player's terminal. With a card nothing is said and the test proves less.
TEST(SoundSystemMessagesTest, TheSoundLibrarysMessagesAreKeptForTheLog) {
    const char* previous = std::getenv("SDL_AUDIODRIVER");
    // Copied because setenv may invalidate the pointer getenv returned; later only its being null
    // is tested.
    const std::string restore = previous != nullptr ? previous : "";
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    setenv("AUDIODEV", "no-such-veyraplus-device", 1);
    testing::internal::CaptureStderr();
    {
        SdlAudio audio(chooseSoundFont(""));
        (void)audio.openStream();
    }
    const std::string printed = testing::internal::GetCapturedStderr();
    unsetenv("AUDIODEV");
    if (previous != nullptr) {
        setenv("SDL_AUDIODRIVER", restore.c_str(), 1);
    } else {
        unsetenv("SDL_AUDIODRIVER");
    }
    EXPECT_EQ(printed.find("ALSA lib"), std::string::npos) << printed;
    for (const std::string& line : takeSoundSystemMessages()) {
        EXPECT_TRUE(line.starts_with("ALSA: ")) << line;
    }
    // Taking the messages also empties the store, so a second call finds none.
    EXPECT_TRUE(takeSoundSystemMessages().empty());
}

class SdlAudioTest : public testing::Test {
protected:
    void SetUp() override {
        // Tests never make noise unless asked to: the dummy driver consumes the stream in real time.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
};

TEST_F(SdlAudioTest, AMidiFilePlaysToItsEndAndThePlayerThenReadsPrefetched) {
    SdlAudio audio(chooseSoundFont(""));
    const j2me::sys::Result<void> stream = audio.openStream();
    ASSERT_TRUE(stream) << stream.errorText();
    SteadySequencerClock clock;
    std::vector<std::string> logLines;
    MusicEngine engine(
        audio, audio, clock, [&](std::string line) { logLines.push_back(std::move(line)); }, 80);
    // The output is global and the engine a local, so it must be reset before the test returns.
    // Checks in between are EXPECTs, which do not return early.
    j2me::setSoundOutput(&engine);

    const std::vector<uint8_t> song = shortSong();
    j2me::Arr<int8_t> bytes = j2me::newArray<int8_t>(static_cast<int32_t>(song.size()));
    std::copy(song.begin(), song.end(), bytes->data());
    j2me::Ref<j2me::Player> player =
        j2me::Manager::createPlayer(j2me::make<j2me::ByteArrayInputStream>(bytes), nullptr);
    player->start();
    EXPECT_EQ(player->getState(), j2me::Player::STARTED);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The deadline turns a song that never ends into a failed check instead of a hang.
    while (player->getState() == j2me::Player::STARTED && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(player->getState(), j2me::Player::PREFETCHED);
    engine.shutdownMusic();
    engine.drainMusicMessages();
    // The synthesiser opened: no device line, only the song's own.
    EXPECT_EQ(logLines, std::vector<std::string>{"music: track of 0.2 s, 3 events"});
    j2me::setSoundOutput(nullptr);
}

TEST_F(SdlAudioTest, WavFilesAreDecodedBySdlAndOtherBytesRefused) {
    SdlAudio audio(chooseSoundFont(""));
    const j2me::sys::Result<void> stream = audio.openStream();
    ASSERT_TRUE(stream) << stream.errorText();
    // Mono 16-bit PCM at 8000 Hz with two samples, 16384 and -16384. The RIFF size is 4 + 24 + 12
    // = 40.
    const std::vector<uint8_t> pcm = {'R',  'I',  'F', 'F', 40,   0,    0, 0, 'W', 'A',  'V', 'E',
                                      'f',  'm',  't', ' ', 16,   0,    0, 0, 1,   0,    1,   0,
                                      0x40, 0x1F, 0,   0,   0x80, 0x3E, 0, 0, 2,   0,    16,  0,
                                      'd',  'a',  't', 'a', 4,    0,    0, 0, 0,   0x40, 0,   0xC0};
    EXPECT_TRUE(audio.playWave(pcm));
    audio.stopWave();
    // The RIFF and WAVE tags are right but no format chunk follows, so checking the signature
    // alone would not refuse it.
    const std::vector<uint8_t> garbage = {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E', 1, 2, 3, 4};
    EXPECT_FALSE(audio.playWave(garbage));
}

TEST_F(SdlAudioTest, AMissingSoundFontLeavesTheSynthesiserClosedWithTheReason) {
    SdlAudio audio("/nonexistent/none.sf2");
    const j2me::sys::Result<void> stream = audio.openStream();
    ASSERT_TRUE(stream) << stream.errorText();
    // The stream opens without a SoundFont; only opening the synthesiser reports the missing file.
    const j2me::sys::Result<void> synthesiser = audio.open();
    ASSERT_FALSE(synthesiser);
    EXPECT_EQ(synthesiser.errorText(), "SoundFont not loaded: /nonexistent/none.sf2");
    audio.send(0x403C90); // ignored, no crash
}

} // namespace
