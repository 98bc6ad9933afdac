/*
 * Drives the game tick by tick for the tests and reads the outcome from the game's static screen
 * state, the current picture and the in-memory record store. `start()` hands the rig's services to
 * the runtime, so a saved record, another store, options or a data folder must be in place before
 * it. From then on, time passes only through `tick()`, which the key and waiting helpers use as
 * well. The second half plays a fixed key script on such a rig, collecting one digest per tick,
 * and reads a list of digests back from a file for comparison.
 */
#include "tests/game/GameRig.h"

#include "game/Game.h"
#include "game/GameDigest.h"
#include "game/n.h"
#include "runtime/bridge/Bridge.h"
#include "runtime/io/Resources.h"
#include "runtime/rms/StoreFormat.h"

#include <cinttypes>
#include <cstdio>

namespace veyratest {

// Two-byte values are stored high byte first: an attack power of 300 becomes 1 and 44 in bytes 4
// and 5. The other fields keep only their low eight bits, and bytes 7 to 17 stay zero.
std::vector<uint8_t> encodeProgress(const ProgressRecord& record) {
    std::vector<uint8_t> bytes(20, 0);
    bytes[0] = 4;
    bytes[1] = record.needLanguage ? 1 : 0;
    bytes[2] = static_cast<uint8_t>(record.languageItem);
    bytes[3] = static_cast<uint8_t>(record.comboLength);
    bytes[4] = static_cast<uint8_t>(record.attackPower >> 8);
    bytes[5] = static_cast<uint8_t>(record.attackPower);
    bytes[6] = static_cast<uint8_t>(record.unlockedLevel);
    bytes[18] = static_cast<uint8_t>(record.highScore >> 8);
    bytes[19] = static_cast<uint8_t>(record.highScore);
    return bytes;
}

GameRig::GameRig() = default;

// The game holds pointers to the rig's store and sound members. It is stopped here, before they
// are destroyed, and its services are released after it has stopped.
GameRig::~GameRig() {
    j2me::stopGame();
    j2me::releaseServices();
}

// Writes to `stores` directly, so the game sees the record only while `storeFiles` still points
// there. An earlier record is replaced.
void GameRig::prefillProgress(const ProgressRecord& record) {
    stores.memoryStores["1"] = j2me::encodeStoreFile(2, {j2me::Record{1, encodeProgress(record)}});
}

void GameRig::start(int32_t width, bool portMenus) {
    j2me::configurePort(width, interpolation, portMenus);
    j2me::RuntimeServices services;
    services.storeFiles = storeFiles;
    services.options = options;
    services.sound = &sound;
    services.resources.dataFolder = dataFolder != nullptr ? dataFolder : VP_DEMO_DATA_DIR;
    j2me::startGame(j2me::veyraGame(), std::move(services));
}

void GameRig::tick(int32_t count) {
    for (int32_t k = 0; k < count; ++k) {
        j2me::runTick();
    }
}

void GameRig::tap(int32_t code) {
    j2me::deliverKeyPressed(code);
    tick();
    j2me::deliverKeyReleased(code);
    tick();
}

int32_t GameRig::ticksUntilLeaving(int32_t state, int32_t limit) {
    int32_t ticks = 0;
    // With limit 3 and a screen that stays, the loop runs for 0, 1, 2 and 3 and returns 4, so a
    // result up to the limit means the screen was left in time.
    while (screen() == state && ticks <= limit) {
        tick();
        ++ticks;
    }
    return ticks;
}

// The screen is checked before each tick, so a state already reached costs no tick, and once more
// after the last one.
bool GameRig::runUntil(int32_t state, int32_t limit) {
    for (int32_t ticks = 0; ticks < limit; ++ticks) {
        if (screen() == state) {
            return true;
        }
        tick();
    }
    return screen() == state;
}

void GameRig::reachMainMenuFromSavedRecord() {
    // The results of the waits are ignored: if a screen does not come, the keys land elsewhere, so
    // a test should check the screen it ends on.
    runUntil(screenSplash);
    for (int32_t splash : {screenSplash, screenBrand, screenTitle}) {
        runUntil(splash);
        tap(keyFire);
    }
    runUntil(screenQuestion);
    tap(keyFire);
    runUntil(screenMainMenu);
}

int32_t GameRig::screen() const {
    return j2me::n::screen;
}

std::vector<uint8_t> GameRig::savedProgress() {
    auto found = stores.memoryStores.find("1");
    if (found == stores.memoryStores.end()) {
        return {};
    }
    j2me::StoreContents contents = j2me::decodeStoreFile(found->second);
    if (contents.records.empty()) {
        return {};
    }
    return contents.records.front().data;
}

uint32_t GameRig::pixel(int32_t x, int32_t y) const {
    j2me::PictureView picture = j2me::currentPicture();
    // Rows follow each other without gaps, so (3, 2) in a picture 800 wide is index 1603. The
    // point must lie inside the picture.
    return picture.pixels[y * picture.width + x];
}

int32_t GameRig::pictureWidth() const {
    return j2me::currentPicture().width;
}

} // namespace veyratest

namespace veyratest {

namespace {

struct ScriptedKey {
    int32_t tick;
    int32_t code;
    bool press;
};

// Presses land in different screens: a splash screen, the language screen, the question, the
// main menu, a sub-menu, the level list, loading, the intro, play and the pause menu.
constexpr ScriptedKey digestScript[] = {
    {40, keyFire, true},       {41, keyFire, false},       {200, keyUp, true},
    {203, keyUp, false},       {360, keyRight, true},      {361, keyRight, false},
    {370, keyFire, true},      {371, keyFire, false},      {420, keyLeftSoft, true},
    {421, keyLeftSoft, false}, {440, keyRight, true},      {441, keyRight, false},
    {450, keyFire, true},      {451, keyFire, false},      {460, keyFire, true},
    {461, keyFire, false},     {470, keyRightSoft, true},  {471, keyRightSoft, false},
    {480, keyFire, true},      {481, keyFire, false},      {482, keyFire, true},
    {483, keyFire, false},     {540, keyRightSoft, true},  {541, keyRightSoft, false},
    {560, keyRightSoft, true}, {561, keyRightSoft, false}, {570, keyDown, true},
    {580, keyDown, false},
};

constexpr int32_t digestScriptTicks = 600;

} // namespace

std::vector<uint64_t> runDigestScript() {
    GameRig rig;
    rig.start();
    std::vector<uint64_t> digests;
    std::size_t next = 0;
    for (int32_t tick = 0; tick < digestScriptTicks; ++tick) {
        // `next` only moves forward, so the script must be sorted by tick; an entry placed too
        // late would hold back all those after it. Keys are delivered before the tick whose digest
        // they should affect.
        for (; next < std::size(digestScript) && digestScript[next].tick == tick; ++next) {
            if (digestScript[next].press) {
                j2me::deliverKeyPressed(digestScript[next].code);
            } else {
                j2me::deliverKeyReleased(digestScript[next].code);
            }
        }
        rig.tick();
        digests.push_back(j2me::takeGameDigest(nullptr));
    }
    return digests;
}

std::vector<uint64_t> readDigests(const std::string& path) {
    std::vector<uint64_t> digests;
    std::FILE* in = std::fopen(path.c_str(), "r");
    if (in == nullptr) {
        return digests;
    }
    uint64_t digest = 0;
    // Reading ends at the first thing that is not a number, so a file cut short gives a shorter
    // list, which a comparison of sizes reveals.
    while (std::fscanf(in, "%" SCNx64, &digest) == 1) {
        digests.push_back(digest);
    }
    std::fclose(in);
    return digests;
}

} // namespace veyratest
