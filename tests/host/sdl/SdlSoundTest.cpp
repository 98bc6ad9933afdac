/*
 * Plays a short song through the whole chain, from a Player through the global sound output and
 * SdlSound's engine to the host's log. The save folder is set first, then the output is
 * registered, and only then is the player made and started. The test waits in real time for the
 * song to end, shuts the sound down and looks for the engine's line in the log.
 */
#include "host/sdl/SdlSound.h"
#include "host/Host.h"
#include "runtime/media/Player.h"
#include "runtime/media/SoundOutput.h"
#include "tests/host/support/TestPlatform.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

using namespace j2mehost;
using j2mehost::testing::ScriptedDialogs;
using j2mehost::testing::TempFolder;
using j2mehost::testing::TestPlatform;

namespace {

// The single wait of 0x50 ticks is 80 ms, which the log rounds to 0.1 s; note on and note off are
// its 2 events.
std::vector<uint8_t> shortSong() {
    // Format 0, division 500 (a tick is a millisecond): one note of 80 ms.
    return {'M', 'T', 'h', 'd', 0,  0,    0,    6,  0,   0,    0,    1,  0x01, 0xF4, 'M',  'T',  'r',
            'k', 0,   0,   0,   12, 0x00, 0x90, 60, 100, 0x50, 0x80, 60, 0,    0x00, 0xFF, 0x2F, 0x00};
}

TEST(SdlSoundTest, PlayersReachTheEngineWhoseLinesLandInTheHostLog) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    TempFolder folder;
    TestPlatform platform(folder.path());
    ScriptedDialogs dialogs;
    Host host(platform, dialogs);
    host.saveDir = folder.path().string();
    {
        // The inner block ends the sound before the host whose log and settings it was given.
        SdlSound sound(host.log, host.settings);
        sound.useSaveFolder(host.saveDir);
        // What startGame does with the sound output of the desktop's services record.
        j2me::setSoundOutput(sound.gameSoundOutput());
        EXPECT_FALSE(sound.isMusicPlaying()); // no engine yet, and none made for asking
        const std::vector<uint8_t> song = shortSong();
        j2me::Arr<int8_t> bytes = j2me::newArray<int8_t>(static_cast<int32_t>(song.size()));
        std::copy(song.begin(), song.end(), bytes->data());
        j2me::Ref<j2me::Player> player =
            j2me::Manager::createPlayer(j2me::make<j2me::ByteArrayInputStream>(bytes), nullptr);
        player->start();
        // Bounds the wait, so a song that never ends fails the state check instead of hanging.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (player->getState() == j2me::Player::STARTED && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_EQ(player->getState(), j2me::Player::PREFETCHED);
        EXPECT_TRUE(sound.shutDown().empty()); // its lines are already in the log
        j2me::setSoundOutput(nullptr);
    }
    const std::vector<std::string>& lines = host.log.lines();
    // Searched for rather than compared as a whole, so other lines in the log do not matter.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "music: track of 0.1 s, 2 events"), lines.end())
        << ::testing::PrintToString(lines);
}

} // namespace
