#pragma once
// Runs the real game headless through the runtime bridge on the generated demo data: resources
// from the demo folder, record stores in memory, sound as a playing flag. The rig stops the game
// when it goes, so the next rig starts one as a fresh process would.

#include "runtime/bridge/PortOptions.h"
#include "runtime/media/SoundOutput.h"
#include "runtime/rms/StoreFiles.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

namespace veyratest {

// MIDP key codes the host delivers.
constexpr int32_t keyUp = -1, keyDown = -2, keyLeft = -3, keyRight = -4, keyFire = -5;
constexpr int32_t keyLeftSoft = -6, keyRightSoft = -7;

// Screen states of the game canvas.
constexpr int32_t screenLoading = 1, screenTitle = 3, screenSplash = 4, screenMainMenu = 5, screenPlay = 6;
constexpr int32_t screenPause = 7, screenLanguage = 8, screenHelp = 9, screenAbout = 10, screenQuit = 11;
constexpr int32_t screenQuestion = 12, screenIntro = 13, screenBrand = 21, screenOptions = 60;

struct ProgressRecord {
    int32_t languageItem = 24;
    int32_t comboLength = 3;
    int32_t attackPower = 80;
    int32_t unlockedLevel = 0;
    int32_t highScore = 0;
    bool needLanguage = false;
};

// The 20 bytes of the game's progress record.
std::vector<uint8_t> encodeProgress(const ProgressRecord& record);

class GameRig {
public:
    GameRig();
    ~GameRig();

    // Puts a progress record into the game's store before the game starts.
    void prefillProgress(const ProgressRecord& record);
    void start(int32_t width = 800, bool portMenus = true);

    void tick(int32_t count = 1);
    // Press, one tick, release, one tick: the game sees the press in the first tick.
    void tap(int32_t code);
    // Ticks while the screen stays `state`; the number of ticks it took (limit + 1 if it never left).
    int32_t ticksUntilLeaving(int32_t state, int32_t limit = 1000);
    // Ticks until the screen is `state`; false when it did not come within the limit.
    bool runUntil(int32_t state, int32_t limit = 1000);

    // Skips the splash screens with a key each and answers the sound question with yes.
    void reachMainMenuFromSavedRecord();

    int32_t screen() const;
    // Record 1 of the game's store as saved, empty when there is none.
    std::vector<uint8_t> savedProgress();
    uint32_t pixel(int32_t x, int32_t y) const;
    int32_t pictureWidth() const;

    j2me::MemoryStoreFiles stores;
    j2me::PlayingFlagOutput sound;
    // The services the game starts with; a test may put its own in place before start().
    j2me::StoreFiles* storeFiles = &stores;
    j2me::PortOptions* options = nullptr;
    // In-between pictures recorded from the start, as a host with a display faster than the ticks runs.
    bool interpolation = false;
    // The game data folder; null for the generated demo data.
    const char* dataFolder = nullptr;
};

} // namespace veyratest

namespace veyratest {

// A first run driven by a fixed key script through the splash screens, the language screen, the
// sound question and the menus; the game digest after every tick.
std::vector<uint64_t> runDigestScript();
// The digests a second run wrote, one hexadecimal number a line; empty when the file is missing.
std::vector<uint64_t> readDigests(const std::string& path);

} // namespace veyratest
