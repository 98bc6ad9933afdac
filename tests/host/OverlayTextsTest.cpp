/*
 * Checks the texts shown over the picture and the shortcuts that cause most of them. A shortcut
 * changes the host's settings, passes the change on to the window, port or music where one is
 * concerned, and usually leaves a toast. The overlay text is then worked out from that toast, the
 * frame rate counter and the rig's clock, which tests move by hand. Function keys go through
 * runShortcut, while saving, loading and changing slots go through runStateShortcut with an
 * action, because those follow the key bindings.
 */
#include "tests/host/WindowTestKit.h"

#include "host/KeyNames.h"
#include "host/Shortcuts.h"
#include "runtime/bridge/Bridge.h"

#include <gtest/gtest.h>

namespace j2mehost {
namespace {

using windowtest::InputRig;

// Takes the number printed on the key, so f(1) is vk::f1 itself and f(12) is vk::f1 + 11. This
// relies on the function key codes being consecutive.
constexpr int32_t f(int32_t n) {
    return vk::f1 + n - 1;
}

TEST(ControlsHelp, IsTheThreeTextsJoined) {
    // The first part is wrapped in std::string because two string literals cannot be added with +.
    // The first two texts end in a line feed and the last does not.
    const std::string expected =
        std::string(
            "Run: Left/Right or A/D   Jump: Up / W (twice: double jump)   Block, open: Down / S\nAttack: "
            "Space / J / Ctrl   Veyralust: Q   Pause: Esc / P   Menus: Enter OK (in play: jump), Backspace "
            "back\nSoftkeys: Tab left, Esc right   Phone keypad: 0-9\nGamepad: A jump (menus: OK), X / RT "
            "attack, Y / LT Veyralust, B back, Start pause, Back left softkey\n") +
        "Settings are in the game: PC OPTIONS in the main menu and the pause menu (display, audio, keyboard, "
        "gamepad).\n" +
        "Shortcuts: F1 help  F8 width  F9 frame rate  F10 smooth motion  F11 fullscreen  F6 mute  F3 fps\n" +
        "States: F2 save  F4 load  F7 next of four slots  hold R: rewind";
    EXPECT_EQ(controlsHelpText(), expected);
}

TEST(OverlayText, AToastLastsTwoAndAHalfSecondsTheHelpEight) {
    InputRig rig;
    rig.overlay.showToast("Music on");
    // The rig's clock starts at 100, so a toast of 2.5 seconds ends at 102.5. The end itself is
    // excluded: at 102.499 the text is there, at 102.5 it is gone.
    rig.platform.clock = 102.499;
    EXPECT_EQ(rig.overlay.overlayText(), "Music on");
    rig.platform.clock = 102.5;
    EXPECT_EQ(rig.overlay.overlayText(), "");

    runShortcut(rig.host, f(1));
    // The first press at 102.5 would run out at 110.5; the second at 107 moves the end to 115, so
    // the help is still up at 114.9.
    rig.platform.clock = 107;
    runShortcut(rig.host, f(1)); // pressed again: eight seconds from now
    rig.platform.clock = 114.9;
    EXPECT_EQ(rig.overlay.overlayText(), controlsHelpText());
    rig.platform.clock = 115;
    EXPECT_EQ(rig.overlay.overlayText(), "");
}

TEST(OverlayText, TheFrameRateCounterFollowsTheToast) {
    InputRig rig;
    rig.host.settings.showFps = true;
    // The counter rounds to the nearest whole number, so 59.6 reads as 60.
    rig.host.measuredFps = 59.6;
    EXPECT_EQ(rig.overlay.overlayText(), "60 fps");
    rig.overlay.showToast("Music muted");
    EXPECT_EQ(rig.overlay.overlayText(), "Music muted   60 fps");
    // F3 hides the counter without a toast of its own, so the earlier message stays.
    runShortcut(rig.host, f(3));
    EXPECT_EQ(rig.overlay.overlayText(), "Music muted");
    EXPECT_FALSE(rig.host.settings.showFps);
}

// One step of a cycle, used for both width and frame rate: the setting before the key press, the
// setting after it, and the message shown.
struct StepCase {
    int32_t before;
    int32_t after;
    std::string toast;
};

TEST(Shortcuts, F8StepsTheWidth) {
    const StepCase cases[] = {
        {0, 800, "Width: 800 (original)"},
        {800, 854, "Width: 854"},
        {854, 1120, "Width: 1120"},
        {1120, 0, "Width: auto (852, follows the window)"}, // the null window's client is 1280 x 720
        {999, 800, "Width: 800 (original)"},                // not in the cycle: counts as automatic
    };
    for (const StepCase& c : cases) {
        // A new rig for each case, so no toast or width is carried over from the one before.
        InputRig rig;
        rig.nullWindow.client = {1280, 720};
        rig.host.settings.width = c.before;
        runShortcut(rig.host, f(8));
        EXPECT_EQ(rig.host.settings.width, c.after);
        EXPECT_EQ(rig.overlay.toastText, c.toast);
        // With the automatic setting the stored width is 0, but the host must hold the real one,
        // which is 852 for this window.
        EXPECT_EQ(rig.host.logicalWidth, c.after == 0 ? 852 : c.after) << "the window took the new width";
    }
}

TEST(Shortcuts, F9StepsTheFrameRate) {
    // The same cycle as the options menu, with longer wording. 77 is not part of it and counts as
    // -1, so the next step is 50.
    const StepCase cases[] = {
        {-1, 50, "Frame rate: native (one frame per tick, original cadence)"},
        {50, 30, "Frame rate: 30 fps"},
        {30, 60, "Frame rate: 60 fps"},
        {60, 120, "Frame rate: 120 fps"},
        {120, 144, "Frame rate: 144 fps"},
        {144, 240, "Frame rate: 240 fps"},
        {240, 0, "Frame rate: unlimited"},
        {0, -1, "Frame rate: display refresh (75 Hz)"},
        {77, 50, "Frame rate: native (one frame per tick, original cadence)"},
    };
    for (const StepCase& c : cases) {
        InputRig rig;
        rig.platform.refreshRate = 75;
        rig.host.settings.fps = c.before;
        runShortcut(rig.host, f(9));
        EXPECT_EQ(rig.host.settings.fps, c.after);
        EXPECT_EQ(rig.overlay.toastText, c.toast);
    }
}

TEST(Shortcuts, DisplayRefreshThatCannotBeReadReadsAs60) {
    EXPECT_EQ(frameRateText(-1, 60), "display refresh (60 Hz)");
    InputRig rig;
    // A reported rate of 1 is treated as unreadable. Starting from 0, one press of F9 wraps to -1,
    // the setting that puts the display's rate in the message.
    rig.platform.refreshRate = 1;
    rig.host.settings.fps = 0;
    runShortcut(rig.host, f(9));
    EXPECT_EQ(rig.overlay.toastText, "Frame rate: display refresh (60 Hz)");
}

TEST(Shortcuts, F10TogglesSmoothMotionAndTellsThePort) {
    InputRig rig;
    // Set to a known value because the port receives width and interpolation together; toggling
    // one must not disturb the other.
    rig.host.logicalWidth = 854;
    rig.host.settings.interpolation = true;
    runShortcut(rig.host, f(10));
    EXPECT_FALSE(rig.host.settings.interpolation);
    EXPECT_EQ(rig.overlay.toastText, "Interpolation off (original motion)");
    EXPECT_FALSE(j2me::portSettings().interpolation);
    EXPECT_EQ(j2me::portSettings().width, 854);
    runShortcut(rig.host, f(10));
    EXPECT_EQ(rig.overlay.toastText, "Interpolation on");
    EXPECT_TRUE(j2me::portSettings().interpolation);
}

TEST(Shortcuts, F6MutesAndUnmutesTheMusic) {
    InputRig rig;
    rig.host.settings.volume = 70;
    runShortcut(rig.host, f(6));
    EXPECT_EQ(rig.overlay.toastText, "Music muted");
    runShortcut(rig.host, f(6));
    EXPECT_EQ(rig.overlay.toastText, "Music on");
    // Muting sends 0 and leaves the stored volume alone, which is how unmuting can bring back 70.
    EXPECT_EQ(rig.sound.volumes, (std::vector<int32_t>{0, 70}));
}

TEST(Shortcuts, F5SavesAndSaysWhetherItWorked) {
    windowtest::ScratchFolder folder;
    InputRig rig;
    rig.host.settingsPath = folder.file("settings.ini");
    rig.host.settings.fps = 144;
    runShortcut(rig.host, f(5));
    EXPECT_EQ(rig.overlay.toastText, "Settings saved");
    // Read into fresh settings, so the 144 can only have come from the file.
    HostSettings reread;
    ASSERT_TRUE(loadSettings(rig.host.settingsPath, reread));
    EXPECT_EQ(reread.fps, 144);

    // The folder in this path does not exist and saving does not create it, so the write fails and
    // the toast has to say so.
    rig.host.settingsPath = folder.file("missing/settings.ini");
    runShortcut(rig.host, f(5));
    EXPECT_EQ(rig.overlay.toastText, "Could not save settings");
}

// The slots are files of the save folder; without a running game quick save says why nothing was
// saved.
TEST(Shortcuts, StateActionsSaveLoadAndStepThroughFourStateSlots) {
    InputRig rig;
    rig.host.saveDir = "saves";
    // Slots count from 0 in the code but from 1 in file names and messages: slot 3 is state-4.
    EXPECT_EQ(stateSlotPath(rig.host, 0), "saves/state-1.vpstate");
    EXPECT_EQ(stateSlotPath(rig.host, 3), "saves/state-4.vpstate");
    runStateShortcut(rig.host, quickSaveAction);
    EXPECT_EQ(rig.overlay.toastText, "Slot 1: The game cannot be saved now: the game has not started.");
    runStateShortcut(rig.host, quickLoadAction);
    EXPECT_EQ(rig.overlay.toastText, "Slot 1 is empty");
    // Four steps visit each slot once and wrap round, so the last toast names slot 1 and the index
    // is 0 again.
    for (const char* toast : {"Slot 2: empty", "Slot 3: empty", "Slot 4: empty", "Slot 1: empty"}) {
        runStateShortcut(rig.host, nextSlotAction);
        EXPECT_EQ(rig.overlay.toastText, toast);
    }
    EXPECT_EQ(rig.host.stateSlot, 0);
    // Loading must use the slot just chosen, not the first one.
    runStateShortcut(rig.host, nextSlotAction);
    runStateShortcut(rig.host, quickLoadAction);
    EXPECT_EQ(rig.overlay.toastText, "Slot 2 is empty");
    // The function keys themselves no longer save or load: the bindings decide.
    rig.overlay.toastText.clear();
    // The toast was cleared just before, so a message from any of these three keys would show up
    // here.
    runShortcut(rig.host, f(2));
    runShortcut(rig.host, f(4));
    runShortcut(rig.host, f(7));
    EXPECT_EQ(rig.overlay.toastText, "");
}

TEST(Shortcuts, F11TogglesFullscreenAndTheRestDoNothing) {
    InputRig rig;
    runShortcut(rig.host, f(11));
    EXPECT_TRUE(rig.host.settings.fullscreen);
    runShortcut(rig.host, f(11));
    EXPECT_FALSE(rig.host.settings.fullscreen);

    const HostSettings before = rig.host.settings;
    runShortcut(rig.host, f(12));
    EXPECT_EQ(rig.host.settings, before);
    // Still empty after both F11 presses as well: fullscreen changes without a message.
    EXPECT_EQ(rig.overlay.toastText, "");
}

} // namespace
} // namespace j2mehost
