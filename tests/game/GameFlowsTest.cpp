// The game from start-up to the screens around play, driven headless through the bridge.
#include "game/n.h"
#include "runtime/bridge/Bridge.h"
#include "runtime/rms/StoreFormat.h"
#include "tests/game/GameRig.h"

#include <gtest/gtest.h>

namespace veyratest {
namespace {

constexpr int32_t splashTicks = 150; // 3 s of 20 ms ticks

TEST(GameFirstRun, SplashScreensThenLanguageThenSoundQuestion) {
    GameRig rig;
    rig.start();
    ASSERT_TRUE(rig.runUntil(screenSplash, 5));
    // Each splash screen lasts 3 s; the next one follows without a key.
    for (int32_t splash : {screenSplash, screenBrand, screenTitle}) {
        ASSERT_EQ(rig.screen(), splash);
        // The count can be one tick off, because runUntil stops on the tick that first shows the
        // screen. 3000 ms / 20 ms gives the 150.
        EXPECT_NEAR(rig.ticksUntilLeaving(splash), splashTicks, 1) << splash;
    }
    ASSERT_EQ(rig.screen(), screenLanguage);
    // Language items start at 24 for English; one step right is 25, French.
    EXPECT_EQ(j2me::n::menuCursor, 24);
    // The defaults were written at once, asking for the language.
    std::vector<uint8_t> defaults = rig.savedProgress();
    // The size is asserted first because the lines below index the bytes directly.
    ASSERT_EQ(defaults.size(), 20u);
    EXPECT_EQ(defaults[0], 4);
    EXPECT_EQ(defaults[1], 1);

    rig.tap(keyRight); // French
    EXPECT_EQ(j2me::n::menuCursor, 25);
    rig.tap(keyFire);
    std::vector<uint8_t> saved = rig.savedProgress();
    ASSERT_EQ(saved.size(), 20u);
    EXPECT_EQ(saved[1], 0);  // the language is known now
    EXPECT_EQ(saved[2], 25); // French
    EXPECT_EQ(saved[3], 3);
    // Low byte of the attack power: the default 80 fits in byte 5 and leaves byte 4 zero.
    EXPECT_EQ(saved[5], 80);

    ASSERT_TRUE(rig.runUntil(screenQuestion, 40));
    EXPECT_EQ(j2me::n::question, 17);
    rig.tap(keyFire);
    EXPECT_EQ(rig.screen(), screenMainMenu);
    EXPECT_TRUE(j2me::n::soundOn);
    EXPECT_TRUE(rig.sound.musicPlaying); // the main menu's music
}

TEST(GameFirstRun, AnyKeySkipsASplashScreenAndNoMeansSilence) {
    GameRig rig;
    rig.start();
    ASSERT_TRUE(rig.runUntil(screenSplash, 5));
    // Ten ticks are only 200 ms of the 3 s, so it is the key and not the timer that ends the
    // screen.
    rig.tick(10);
    rig.tap(keyLeftSoft);
    EXPECT_EQ(rig.screen(), screenBrand);
    rig.tap(keyUp);
    EXPECT_EQ(rig.screen(), screenTitle);
    rig.tap(keyFire);
    ASSERT_EQ(rig.screen(), screenLanguage);
    rig.tap(keyFire); // English
    EXPECT_EQ(rig.savedProgress().at(2), 24);
    ASSERT_TRUE(rig.runUntil(screenQuestion, 40));
    rig.tap(keyRightSoft);
    EXPECT_EQ(rig.screen(), screenMainMenu);
    EXPECT_FALSE(j2me::n::soundOn);
    EXPECT_FALSE(rig.sound.musicPlaying);
}

TEST(GameSecondRun, SavedRecordGoesStraightToTheSoundQuestion) {
    GameRig rig;
    // 140 is above 127, so this also shows that the low byte is read unsigned; as a signed byte it
    // would come back as -116.
    rig.prefillProgress({.languageItem = 27, .comboLength = 5, .attackPower = 140, .unlockedLevel = 4});
    rig.start();
    ASSERT_TRUE(rig.runUntil(screenSplash, 5));
    for (int32_t splash : {screenSplash, screenBrand, screenTitle}) {
        ASSERT_EQ(rig.screen(), splash);
        rig.ticksUntilLeaving(splash);
    }
    // With the language already known, loading follows the title directly and no language screen
    // appears.
    EXPECT_EQ(rig.screen(), screenLoading);
    ASSERT_TRUE(rig.runUntil(screenQuestion, 40));
    EXPECT_EQ(j2me::n::question, 17);
    EXPECT_EQ(j2me::n::languageItem, 27);
    EXPECT_EQ(j2me::n::comboLength, 5);
    EXPECT_EQ(j2me::n::attackPower, 140);
    EXPECT_EQ(j2me::n::unlockedLevel, 4);
    rig.tap(keyRightSoft);
    EXPECT_EQ(rig.screen(), screenMainMenu);
}

TEST(GameSecondRun, RecordOfAnotherVersionIsReplacedByTheDefaults) {
    GameRig rig;
    // Combo length 6 and level 9 differ from the defaults, so a value that survived would show in
    // the comparison below.
    std::vector<uint8_t> old = encodeProgress({.comboLength = 6, .unlockedLevel = 9});
    // Only byte 0 makes this record foreign; encodeProgress writes 4 there and the rest stays well
    // formed.
    old[0] = 3;
    rig.stores.memoryStores["1"] = j2me::encodeStoreFile(2, {j2me::Record{1, old}});
    rig.start();
    ASSERT_TRUE(rig.runUntil(screenSplash, 5));
    std::vector<uint8_t> saved = rig.savedProgress();
    ASSERT_EQ(saved.size(), 20u);
    EXPECT_EQ(saved, encodeProgress({.needLanguage = true}));
    EXPECT_TRUE(j2me::n::needLanguage);
}

} // namespace
} // namespace veyratest
