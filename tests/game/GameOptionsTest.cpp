// The PC options menu inside the running game, on the desktop program's own options services
// with their settings in a temporary folder.
#include "game/PortMenu.h"
#include "game/n.h"
#include "host/OptionsMenuService.h"
#include "runtime/bridge/PortOptions.h"
#include "tests/game/GameRig.h"
#include "tests/host/support/TestServices.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace veyratest {
namespace {

using j2me::PortMenu;

// The game runs against the options service that the desktop program uses, so what a test changes
// in the menu can be read back from `host.host.settings` and from the settings file in the rig's
// temporary folder.
class GamePcOptions : public ::testing::Test {
protected:
    GamePcOptions() {
        host.host.settingsPath = host.folder / "settings.ini";
        // This has to happen before `rig.start()`, which copies the pointer into the services the
        // game starts with.
        rig.options = &options;
    }

    // Main menu, Options, PC options.
    void openFromTheMainMenu() {
        rig.prefillProgress({});
        rig.start();
        rig.reachMainMenuFromSavedRecord();
        rig.tap(keyRight);
        rig.tap(keyFire);
        rig.tap(keyRight);
        rig.tap(keyFire);
    }

    j2mehost::testing::HostRig host;
    // The service refers to parts of `host`, and the game started by `rig` refers to the service,
    // so the members stand in this order: `rig` is destroyed first and stops the game while the
    // other two still exist.
    j2mehost::OptionsMenuService options{host.host.settings, host.host.capture, host.platform, host.sound,
                                         host.host};
    GameRig rig;
};

TEST_F(GamePcOptions, PagesWrapScrollAndGoBackToTheMenuTheyCameFrom) {
    openFromTheMainMenu();
    ASSERT_EQ(rig.screen(), screenOptions);
    EXPECT_EQ(PortMenu::savedState, screenMainMenu);
    EXPECT_EQ(PortMenu::page, -1);
    rig.tap(keyUp); // wraps to the last page
    EXPECT_EQ(PortMenu::cursor, 3);
    rig.tap(keyDown);
    EXPECT_EQ(PortMenu::cursor, 0);
    rig.tap(keyDown);
    rig.tap(keyDown);
    rig.tap(keyFire); // Keyboard, 17 rows
    EXPECT_EQ(PortMenu::page, 2);
    EXPECT_EQ(PortMenu::cursor, 0);
    rig.tap(keyUp);
    EXPECT_EQ(PortMenu::cursor, 16);
    EXPECT_EQ(PortMenu::firstRow, 5); // rows 5..16 shown, "..." above
    rig.tap(keyRightSoft);
    EXPECT_EQ(PortMenu::page, -1);
    EXPECT_EQ(PortMenu::cursor, 2);
    EXPECT_EQ(rig.screen(), screenOptions);

    rig.tap(keyDown);
    rig.tap(keyRight); // Gamepad
    ASSERT_EQ(PortMenu::page, 3);
    // Twelve steps lead to the deadzone row, where Right adds 5 and Left takes 5 away.
    for (int32_t k = 0; k < 12; ++k) {
        rig.tap(keyDown);
    }
    int32_t deadzone = host.host.settings.deadzone;
    rig.tap(keyRight);
    EXPECT_EQ(host.host.settings.deadzone, deadzone + 5);
    rig.tap(keyLeft);
    rig.tap(keyLeft);
    EXPECT_EQ(host.host.settings.deadzone, deadzone - 5);

    // The new deadzone is live in the settings at once, but the file waits for the menu to be
    // left: the first right soft key goes back to the page list, the second leaves it.
    EXPECT_FALSE(std::filesystem::exists(host.folder / "settings.ini"));
    rig.tap(keyRightSoft);
    rig.tap(keyRightSoft);
    EXPECT_EQ(rig.screen(), screenMainMenu);
    EXPECT_EQ(j2me::n::menuCursor, 9);
    EXPECT_TRUE(std::filesystem::exists(host.folder / "settings.ini")); // written on leaving
}

TEST_F(GamePcOptions, OpenedFromThePauseMenuReturnsToIt) {
    rig.prefillProgress({});
    rig.start();
    rig.reachMainMenuFromSavedRecord();
    rig.tap(keyFire);
    rig.tap(keyFire);
    ASSERT_TRUE(rig.runUntil(screenIntro, 40));
    rig.tap(keyRightSoft);
    rig.tap(keyRightSoft);
    ASSERT_EQ(rig.screen(), screenPause);
    rig.tap(keyFire); // Options
    rig.tap(keyRight);
    ASSERT_EQ(j2me::n::menuCursor, 9);
    rig.tap(keyFire);
    ASSERT_EQ(rig.screen(), screenOptions);
    rig.tap(keyRightSoft);
    EXPECT_EQ(rig.screen(), screenPause);
    // Coming back has to restore the soft-key label as well as the screen.
    EXPECT_EQ(j2me::n::rightSoftLabel, 2);
}

} // namespace
} // namespace veyratest
