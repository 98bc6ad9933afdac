// The game's menus, questions and the screens around play, driven headless through the bridge.
#include "game/PortMenu.h"
#include "game/n.h"
#include "game/s.h"
#include "game/t.h"
#include "runtime/bridge/Bridge.h"
#include "runtime/lang/Trace.h"
#include "tests/game/GameRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace veyratest {
namespace {

using j2me::n;

class GameMenus : public ::testing::Test {
protected:
    // The record goes in before the start so that the game finds it when it loads. A failed ASSERT
    // here only returns from this helper, so the calling test carries on.
    void startAtMainMenu(const ProgressRecord& record = {}, bool portMenus = true) {
        rig.prefillProgress(record);
        rig.start(800, portMenus);
        rig.reachMainMenuFromSavedRecord();
        ASSERT_EQ(rig.screen(), screenMainMenu);
    }
    // Taps `code` and returns the highlighted item afterwards.
    int32_t cursorAfter(int32_t code) {
        rig.tap(code);
        return n::menuCursor;
    }

    GameRig rig;
};

TEST_F(GameMenus, MainMenuMovesOverSelectableItemsAndStopsAtThePageEnds) {
    startAtMainMenu();
    EXPECT_EQ(n::menuCursor, 0);
    EXPECT_EQ(n::leftSoftLabel, 0);
    EXPECT_EQ(n::rightSoftLabel, 1);
    // The first item has nothing to its left, so the cursor stays.
    EXPECT_EQ(cursorAfter(keyLeft), 0);
    // Item 4 is not selectable and is stepped over.
    for (int32_t expected : {1, 2, 3, 5, 6, 7, 7}) {
        // Seven presses from item 0: the step from 3 goes to 5, and the second 7 shows that the
        // last item does not wrap round.
        EXPECT_EQ(cursorAfter(keyRight), expected);
    }
    EXPECT_EQ(cursorAfter(keyLeft), 6);
    EXPECT_EQ(cursorAfter(keyLeft), 5);
    // Item 4 is stepped over in this direction too, from 5 to 3.
    EXPECT_EQ(cursorAfter(keyLeft), 3);
}

TEST_F(GameMenus, LevelListReachesTheUnlockedLevelAndBackPopsTheSubMenu) {
    startAtMainMenu({.unlockedLevel = 2});
    // The list starts at item 11, so level index k stands at 11 + k. With unlockedLevel 2 the last
    // reachable item is 13.
    EXPECT_EQ(cursorAfter(keyFire), 11);
    EXPECT_EQ(n::menuDepth, 1);
    EXPECT_EQ(n::rightSoftLabel, 2);
    EXPECT_EQ(cursorAfter(keyRight), 12);
    EXPECT_EQ(cursorAfter(keyRight), 13);
    EXPECT_EQ(cursorAfter(keyRight), 13); // level 3 is still locked
    // Back puts the cursor on the item that opened the sub-menu, here item 0, and takes the depth
    // from 1 to 0.
    EXPECT_EQ(cursorAfter(keyRightSoft), 0);
    EXPECT_EQ(n::menuDepth, 0);
    EXPECT_EQ(rig.screen(), screenMainMenu);
}

// With the sequences switched on, up up down down fire makes the player invincible and left right
// left right fire opens every level of the list; keyed on the about screen, they do nothing else.
TEST_F(GameMenus, CheatSequencesSetTheFlagsTheGameReads) {
    startAtMainMenu();
    j2me::s::sequencesEnabled = true;
    // Four steps from item 0 pass 1, 2 and 3 and land on 5, the about item, because 4 is skipped.
    for (int32_t k = 0; k < 4; ++k) {
        rig.tap(keyRight);
    }
    rig.tap(keyFire);
    ASSERT_EQ(rig.screen(), screenAbout);
    for (int32_t code :
         {keyUp, keyUp, keyDown, keyDown, keyFire, keyLeft, keyRight, keyLeft, keyRight, keyFire}) {
        rig.tap(code);
    }
    // The keys include two Fires, so this also proves that neither of them left the about screen.
    ASSERT_EQ(rig.screen(), screenAbout);
    EXPECT_TRUE(n::cheatFlags[0]);
    EXPECT_TRUE(n::cheatFlags[1]);
    // The first five keys set flag 0 and the next five flag 1; no other sequence may be triggered
    // by their combination.
    EXPECT_FALSE(n::cheatFlags[2]);

    rig.tap(keyRightSoft);
    ASSERT_EQ(rig.screen(), screenMainMenu);
    EXPECT_EQ(cursorAfter(keyFire), 11);
    // Nine steps from item 11 end at 20, which is level index 9.
    for (int32_t k = 0; k < 9; ++k) {
        rig.tap(keyRight);
    }
    EXPECT_EQ(n::menuCursor, 20) << "the list reaches the tenth level with nothing unlocked";
}

TEST_F(GameMenus, SoundSwitchTurnsTheMenuMusicOffAndOn) {
    startAtMainMenu();
    ASSERT_TRUE(n::soundOn);
    ASSERT_TRUE(rig.sound.musicPlaying);
    rig.tap(keyRight);
    EXPECT_EQ(cursorAfter(keyFire), 8);
    EXPECT_EQ(n::leftSoftLabel, 61); // an option item
    // The left soft key acts like Fire on an option item: this press switches the sound off and
    // the Fire below switches it on again.
    rig.tap(keyLeftSoft);
    EXPECT_FALSE(n::soundOn);
    EXPECT_FALSE(rig.sound.musicPlaying);
    rig.tap(keyFire);
    EXPECT_TRUE(n::soundOn);
    EXPECT_TRUE(rig.sound.musicPlaying);
    // Switching does not close the sub-menu, so the cursor is still on the sound item.
    EXPECT_EQ(n::menuCursor, 8);
}

TEST_F(GameMenus, ResetProgressAsksFirstThenWritesTheDefaults) {
    startAtMainMenu({.comboLength = 5, .attackPower = 140, .unlockedLevel = 4, .highScore = 900});
    rig.tap(keyRight);
    rig.tap(keyFire);
    // Item 9 is the PC options entry, present because the port menus are on; the reset item is 10.
    EXPECT_EQ(cursorAfter(keyRight), 9);
    EXPECT_EQ(cursorAfter(keyRight), 10);
    rig.tap(keyFire);
    ASSERT_EQ(rig.screen(), screenQuestion);
    EXPECT_EQ(n::question, 56);
    rig.tap(keyRightSoft); // no: nothing changes
    EXPECT_EQ(rig.screen(), screenMainMenu);
    EXPECT_EQ(n::unlockedLevel, 4);

    // After a refusal the main menu is back at its first item, so the whole path is keyed again:
    // 1, then 8 in the sub-menu, 9 and 10.
    rig.tap(keyRight);
    rig.tap(keyFire);
    rig.tap(keyRight);
    rig.tap(keyRight);
    rig.tap(keyFire);
    ASSERT_EQ(n::question, 56);
    rig.tap(keyFire);
    EXPECT_EQ(rig.screen(), screenMainMenu);
    EXPECT_EQ(n::comboLength, 3);
    EXPECT_EQ(n::attackPower, 80);
    EXPECT_EQ(n::unlockedLevel, 0);
    // The stored record equals the one a first start writes: the high score of 900 is gone and the
    // language is to be asked for again.
    EXPECT_EQ(rig.savedProgress(), encodeProgress({.needLanguage = true}));
}

TEST_F(GameMenus, QuitIsAskedAndEndsTheGame) {
    startAtMainMenu({.unlockedLevel = 1});
    rig.tap(keyRightSoft);
    ASSERT_EQ(rig.screen(), screenQuestion);
    EXPECT_EQ(n::question, 45);
    EXPECT_EQ(n::leftSoftLabel, 15);
    EXPECT_EQ(n::rightSoftLabel, 16);
    rig.tap(keyRightSoft);
    EXPECT_EQ(rig.screen(), screenMainMenu);
    EXPECT_FALSE(j2me::gameFinished());

    // Six steps from item 0 visit 1, 2, 3, 5, 6 and 7; item 7 asks the same question as the right
    // soft key.
    for (int32_t k = 0; k < 6; ++k) {
        rig.tap(keyRight);
    }
    ASSERT_EQ(n::menuCursor, 7);
    rig.tap(keyFire);
    ASSERT_EQ(n::question, 45);
    // The store is emptied so that the record found afterwards can only have been written by
    // quitting, not left over from the prefill.
    rig.stores.memoryStores.clear();
    rig.tap(keyFire);
    EXPECT_TRUE(j2me::gameFinished());
    EXPECT_EQ(rig.savedProgress(), encodeProgress({.unlockedLevel = 1}));
}

TEST_F(GameMenus, LanguageChosenFromTheMainMenuIsSavedAndTheMenuReturns) {
    startAtMainMenu();
    rig.tap(keyRight);
    rig.tap(keyRight);
    EXPECT_EQ(cursorAfter(keyFire), 24);
    EXPECT_EQ(n::leftSoftLabel, 0);
    EXPECT_EQ(n::rightSoftLabel, 2);
    rig.tap(keyRight);
    rig.tap(keyRight);
    rig.tap(keyRight); // German
    // Choosing closes the sub-menu and returns to item 2, which opened it. Three steps from 24
    // gave 27.
    EXPECT_EQ(cursorAfter(keyFire), 2);
    EXPECT_EQ(n::menuDepth, 0);
    EXPECT_EQ(n::languageItem, 27);
    EXPECT_EQ(rig.savedProgress().at(2), 27);
    EXPECT_EQ(rig.screen(), screenMainMenu);
}

TEST_F(GameMenus, AboutTextCarriesTheVersionAndBackReturns) {
    startAtMainMenu();
    for (int32_t k = 0; k < 4; ++k) {
        rig.tap(keyRight);
    }
    ASSERT_EQ(n::menuCursor, 5);
    rig.tap(keyFire);
    ASSERT_EQ(rig.screen(), screenAbout);
    const std::u16string& about = n::textBox->text->text();
    EXPECT_NE(about.find(u"1.0.0"), std::u16string::npos);
    // A remaining percent sign would mean that a placeholder in the text was not filled in.
    EXPECT_EQ(about.find(u'%'), std::u16string::npos);
    EXPECT_EQ(n::rightSoftLabel, 2);
    rig.tap(keyRightSoft);
    EXPECT_EQ(rig.screen(), screenMainMenu);
}

TEST_F(GameMenus, PauseMenuReturnsToPlayAndLeavingTheLevelIsAsked) {
    startAtMainMenu();
    // The first Fire opens the level list on item 11, the second starts that level.
    rig.tap(keyFire);
    rig.tap(keyFire); // level 1 of the list
    ASSERT_EQ(rig.screen(), screenLoading);
    EXPECT_EQ(n::loadingText, 34);
    ASSERT_TRUE(rig.runUntil(screenIntro, 40));
    EXPECT_EQ(n::storyText, 91);
    // The right soft key skips the intro, so the test need not wait for the text to scroll away.
    rig.tap(keyRightSoft);
    ASSERT_EQ(rig.screen(), screenPlay);

    rig.tap(keyRightSoft);
    ASSERT_EQ(rig.screen(), screenPause);
    EXPECT_EQ(n::menuCursor, 21);
    EXPECT_EQ(n::rightSoftLabel, 60);
    rig.tap(keyRightSoft);
    EXPECT_EQ(rig.screen(), screenPlay);

    rig.tap(keyRightSoft);
    EXPECT_EQ(cursorAfter(keyRight), 22);
    // Leaving the level is only asked for here; the right soft key below answers no and returns to
    // the pause menu.
    rig.tap(keyFire);
    ASSERT_EQ(rig.screen(), screenQuestion);
    EXPECT_EQ(n::question, 30);
    rig.tap(keyRightSoft);
    EXPECT_EQ(rig.screen(), screenPause);
    // The cursor is on item 21 again after the refusal, so one step reaches 22. This time the left
    // soft key answers yes.
    rig.tap(keyRight);
    rig.tap(keyFire);
    rig.tap(keyLeftSoft);
    EXPECT_EQ(rig.screen(), screenLoading);
    EXPECT_EQ(n::loadingText, 19);
    EXPECT_TRUE(rig.runUntil(screenMainMenu, 40));
}

TEST_F(GameMenus, LevelIntroScrollsAwayIntoPlay) {
    startAtMainMenu({.unlockedLevel = 3});
    rig.tap(keyFire);
    for (int32_t k = 0; k < 3; ++k) {
        rig.tap(keyRight);
    }
    rig.tap(keyFire);
    ASSERT_TRUE(rig.runUntil(screenIntro, 40));
    EXPECT_EQ(n::level, 3);
    EXPECT_EQ(n::storyText, 93);
    // If the intro never ended, the helper would give up and return 5001, which the upper bound
    // below rejects.
    int32_t ticks = rig.ticksUntilLeaving(screenIntro, 5000);
    EXPECT_GT(ticks, 100);
    EXPECT_LT(ticks, 5000);
    EXPECT_EQ(rig.screen(), screenPlay);
}

// The rows of the picture between `top` and `bottom` (exclusive) holding anything but black
// across the text box's width; {-1, -1} when there is none.
std::pair<int32_t, int32_t> drawnRows(const GameRig& rig, int32_t top, int32_t bottom) {
    int32_t first = -1, last = -1;
    for (int32_t y = top; y < bottom; ++y) {
        for (int32_t x = 10; x < n::W - 10; ++x) {
            if (rig.pixel(x, y) != 0xFF000000) {
                // Keeps the first row found, while last moves on with each further row that holds
                // a drawn pixel.
                first = first < 0 ? y : first;
                last = y;
                // One pixel is enough to count the row.
                break;
            }
        }
    }
    return {first, last};
}

// The intro text starts just below its box (y = H - 38) and rises one pixel every two ticks of
// 20 ms, drawn only inside the box from y = 20 down; play starts once it has left the box.
TEST_F(GameMenus, LevelIntroTextRisesThroughItsBoxFromTheBottom) {
    startAtMainMenu({.unlockedLevel = 3});
    rig.tap(keyFire);
    for (int32_t k = 0; k < 3; ++k) {
        rig.tap(keyRight);
    }
    rig.tap(keyFire);
    ASSERT_TRUE(rig.runUntil(screenIntro, 40));
    // For a picture 480 high the box covers rows 20 to 441 and the soft-key bar starts at 462.
    // Scanning stops at the bar, whose own pixels would otherwise count as text.
    constexpr int32_t boxTop = 20, boxBottom = 480 - 38, barTop = 480 - 18;
    const int32_t lineHeight = n::textBox->lineHeight;
    // Each line of text takes two entries in lines, hence the halving.
    const int32_t textHeight = lineHeight * static_cast<int32_t>(n::textBox->lines->length / 2);
    ASSERT_GE(textHeight, lineHeight);
    // The text has to climb the box's 422 rows and its own height, at two ticks a row. A text 100
    // pixels high would need 2 * (422 + 100) = 1044 ticks.
    const int32_t ticksToLeave = 2 * (boxBottom - boxTop + textHeight);

    int32_t ticks = 0;
    for (int32_t sample : {20, 60, 200, 400, 700, 900}) {
        SCOPED_TRACE(sample);
        // How long the text stays depends on its height, so samples that fall after it has left
        // the box are dropped.
        if (sample >= ticksToLeave) {
            break;
        }
        // Samples are counted from the start of the intro, so only the difference to the previous
        // one is run.
        rig.tick(sample - ticks);
        ticks = sample;
        ASSERT_EQ(rig.screen(), screenIntro);
        // At sample 200 the text has risen 100 rows and its top is at 342. At 900 it would be at
        // -8, above the box, which takes the branch for cut text.
        int32_t textTop = boxBottom - sample / 2;
        auto [first, last] = drawnRows(rig, 0, barTop);
        ASSERT_GE(first, boxTop);
        EXPECT_LT(last, boxBottom) << "nothing is drawn below the box";
        EXPECT_LE(last, textTop + textHeight);
        if (textTop >= boxTop) {
            EXPECT_GE(first, textTop);
            // The first drawn row may lie below the top of the line, because glyphs need not fill
            // the line's height, but it must lie within that first line.
            EXPECT_LT(first, textTop + lineHeight);
        } else {
            EXPECT_EQ(first, boxTop) << "the text is cut at the box's top";
        }
    }
    int32_t left = rig.ticksUntilLeaving(screenIntro, 5000);
    // Both counts together measure the whole intro. Play starts 80 ticks after the text has left
    // the box, with 3 ticks of tolerance.
    EXPECT_NEAR(ticks + left, ticksToLeave + 80, 3);
    EXPECT_EQ(rig.screen(), screenPlay);
}

TEST_F(GameMenus, OriginalMenusSkipThePcOptionsItem) {
    startAtMainMenu({}, false);
    rig.tap(keyRight);
    EXPECT_EQ(cursorAfter(keyFire), 8);
    // Without the port menus the cursor goes from 8 straight to 10 and back, never resting on 9.
    EXPECT_EQ(cursorAfter(keyRight), 10);
    EXPECT_EQ(cursorAfter(keyLeft), 8);
    EXPECT_FALSE(j2me::PortMenu::enabled);
}

TEST_F(GameMenus, PcOptionsItemOpensTheOptionsScreenAndBackRestoresTheMenu) {
    startAtMainMenu();
    rig.tap(keyRight);
    rig.tap(keyFire);
    rig.tap(keyRight);
    rig.tap(keyFire);
    ASSERT_EQ(rig.screen(), screenOptions);
    // Read while the options screen is open; the same values after leaving show that the screen
    // did not change the menu's own labels.
    int32_t left = n::leftSoftLabel, right = n::rightSoftLabel;
    rig.tap(keyRightSoft);
    EXPECT_EQ(rig.screen(), screenMainMenu);
    EXPECT_EQ(n::menuCursor, 9);
    EXPECT_EQ(n::leftSoftLabel, left);
    EXPECT_EQ(n::rightSoftLabel, right);
}

TEST_F(GameMenus, HidingPausesPlayAndShowingRestartsTheMenuMusic) {
    startAtMainMenu();
    ASSERT_TRUE(rig.sound.musicPlaying);
    j2me::pauseGame();
    // The request is followed by a few ticks so that the game can act on it before the music is
    // checked.
    rig.tick(5);
    EXPECT_FALSE(rig.sound.musicPlaying);
    j2me::resumeGame();
    // 60 ticks of 20 ms are 1200 ms, well past that wait.
    rig.tick(60); // the game waits 750 ms after being shown again
    EXPECT_EQ(rig.screen(), screenMainMenu);
    EXPECT_TRUE(rig.sound.musicPlaying);

    rig.tap(keyFire);
    rig.tap(keyFire);
    ASSERT_TRUE(rig.runUntil(screenIntro, 40));
    rig.tap(keyRightSoft);
    ASSERT_EQ(rig.screen(), screenPlay);
    j2me::pauseGame();
    rig.tick(5);
    EXPECT_EQ(rig.screen(), screenPause);
}

// The method trace of one menu tick: the tick, its input flags, the menu step and the paint.
TEST_F(GameMenus, MenuTickWritesItsTraceLinesInCallOrder) {
    startAtMainMenu();
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    // The key is delivered before the trace is switched on, and released after it is switched off,
    // so the file holds the lines of a single tick.
    j2me::deliverKeyPressed(keyRight);
    j2me::setTraceStream(file);
    rig.tick();
    j2me::setTraceStream(nullptr);
    j2me::deliverKeyReleased(keyRight);
    std::rewind(file);
    std::vector<std::string> lines;
    char line[256];
    while (std::fgets(line, sizeof line, file) != nullptr) {
        lines.emplace_back(line);
    }
    std::fclose(file);
    const char* expected[] = {
        "n.e()V\n",
        "n.f()V\n",
        "n.p()V\n",
        "n.a(ZIZ)I\n",
        "n.o(I)V\n",
        "n.a(Ljavax/microedition/lcdui/Graphics;)V\n",
        "PortConfig.beginFrame()V\n",
        "n.a(Ljavax/microedition/lcdui/Graphics;III)V\n",
        "PortMenu.label(ILjava/lang/String;)Ljava/lang/String;\n",
        "n.d(Ljavax/microedition/lcdui/Graphics;)V\n",
    };
    auto at = lines.begin();
    for (const char* wanted : expected) {
        // Other lines may stand between the expected ones; only the order counts. The search
        // restarts at the line just matched, which is harmless because the expected lines all
        // differ.
        at = std::find(at, lines.end(), wanted);
        ASSERT_NE(at, lines.end()) << "missing or out of order: " << wanted;
    }
    // The traced tick really handled the key: the cursor moved from 0 to 1.
    EXPECT_EQ(n::menuCursor, 1);
}

} // namespace
} // namespace veyratest
