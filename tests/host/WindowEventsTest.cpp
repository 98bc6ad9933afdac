/*
 * Drives WindowEvents with made-up key, focus and window events and checks what comes out. The
 * WindowEventsTest cases build their own HostRig and hand its settings, input, focusRunning flag
 * and host to WindowEvents; the effects are then read back from the rig's flags and recorded
 * lists. Hides and shows of the game are counted in testGameRecord(), which outlives a rig, so the
 * activation test compares differences and resets the record at its end. The last test checks
 * autoWidth alone, without a rig.
 */
#include "host/WindowEvents.h"
#include "tests/host/support/DesktopTestGame.h"
#include "tests/host/support/TestServices.h"

#include <gtest/gtest.h>

namespace j2mehost {
namespace {

using testing::HostRig;
using testing::testGameRecord;

// Holds the two counters as they stood before a case. The counters run on from case to case, so
// only the difference to this snapshot belongs to the case.
struct TestGameRecordCounts {
    int32_t hidden;
    int32_t shown;
};

// One activation change: the setting and running state before it, the two arguments of
// activationChanged, then the state and counts expected after it.
struct FocusCase {
    const char* name;
    bool pauseSetting;
    bool runningBefore;
    bool active;
    bool minimized;
    bool runningAfter;
    int32_t releases;
    int32_t hides;
    int32_t shows;
};

TEST(WindowEventsTest, ActivationChangesPauseAndResume) {
    // Releases add up: one when the window turns inactive, one for a pause or a resume. The
    // minimized but active window therefore counts 1, and the last case counts 2: one for the lost
    // activation, one for the resume that the switched-off setting brings.
    const FocusCase cases[] = {
        // Deactivation releases the keys, and pausing releases them once more.
        FocusCase{"DeactivatedPauses", true, true, false, false, false, 2, 1, 0},
        FocusCase{"MinimizedWhileActivePauses", true, true, true, true, false, 1, 1, 0},
        FocusCase{"ActivatedResumes", true, false, true, false, true, 1, 0, 1},
        FocusCase{"ActivatedWhileRunningDoesNothing", true, true, true, false, true, 0, 0, 0},
        FocusCase{"DeactivatedWithoutPauseSettingKeepsRunning", false, true, false, false, true, 1, 0, 0},
        FocusCase{"SettingTurnedOffWhilePausedResumesAtNextChange", false, false, false, false, true, 2, 0,
                  1},
    };
    j2me::startGame(testing::testGameBinding(), {});
    for (const FocusCase& c : cases) {
        SCOPED_TRACE(c.name);
        HostRig rig;
        const TestGameRecordCounts before{testGameRecord().hidden, testGameRecord().shown};
        rig.host.settings.pauseOnFocusLoss = c.pauseSetting;
        rig.host.focusRunning = c.runningBefore;
        // The WindowEvents object is gone after this statement; the checks below read what it left
        // in the rig and the game record.
        WindowEvents(rig.host.settings, rig.input, rig.host.focusRunning, rig.host)
            .activationChanged(c.active, c.minimized);
        EXPECT_EQ(rig.host.focusRunning, c.runningAfter);
        EXPECT_EQ(rig.input.releases, c.releases);
        EXPECT_EQ(testGameRecord().hidden - before.hidden, c.hides);
        EXPECT_EQ(testGameRecord().shown - before.shown, c.shows);
    }
    j2me::stopGame();
    // The record is shared by the whole process, so counts left here would carry over into later
    // tests.
    testGameRecord() = {};
}

TEST(WindowEventsTest, KeysGoToShortcutsOrInput) {
    HostRig rig;
    WindowEvents events(rig.host.settings, rig.input, rig.host.focusRunning, rig.host);
    events.keyDown(vk::f1, false);
    events.keyDown(vk::f12, false);
    events.keyDown(vk::f12 + 1, false); // F13 is an ordinary key
    events.keyDown('W', false);
    events.keyDown('W', true);
    events.keyDown(vk::f1, true);
    events.keyUp('W');
    events.keyUp(vk::f1);
    EXPECT_EQ(rig.overlay.helps, 1); // F1 ran its shortcut once; F12, which has none, went nowhere
    EXPECT_EQ(rig.input.keysDown, (std::vector<int32_t>{vk::f12 + 1, 'W'}));
    // F1's release reaches the input although its press was taken by the shortcut; only the rewind
    // key, tested below, keeps both to itself.
    EXPECT_EQ(rig.input.keysUp, (std::vector<int32_t>{'W', vk::f1}));
}

// R is the rewind key: held, it winds play back; it never reaches the game's keys.
TEST(WindowEventsTest, HoldingRRewinds) {
    HostRig rig;
    WindowEvents events(rig.host.settings, rig.input, rig.host.focusRunning, rig.host);
    events.keyDown('R', false);
    EXPECT_TRUE(rig.host.rewindHeld);
    // A key repeat must neither end nor toggle the rewind.
    events.keyDown('R', true);
    EXPECT_TRUE(rig.host.rewindHeld);
    events.keyUp('R');
    EXPECT_FALSE(rig.host.rewindHeld);
    EXPECT_TRUE(rig.input.keysDown.empty());
    EXPECT_TRUE(rig.input.keysUp.empty());
}

// The keys of the state actions come from the settings: a key bound to a game action reaches the
// game, and the rewind or save key moves with its binding.
TEST(WindowEventsTest, StateActionKeysFollowTheBindings) {
    HostRig rig;
    HostSettings& s = rig.host.settings;
    s.keyboard[0] = {'R'};
    s.keyboard[rewindAction] = {'X'};
    s.keyboard[quickSaveAction] = {'N'};
    WindowEvents events(s, rig.input, rig.host.focusRunning, rig.host);
    events.keyDown('R', false);
    events.keyUp('R');
    EXPECT_FALSE(rig.host.rewindHeld);
    EXPECT_EQ(rig.input.keysDown, std::vector<int32_t>{'R'});
    EXPECT_EQ(rig.input.keysUp, std::vector<int32_t>{'R'});

    events.keyDown('X', false);
    EXPECT_TRUE(rig.host.rewindHeld);
    events.keyUp('X');
    EXPECT_FALSE(rig.host.rewindHeld);
    events.keyDown('N', false);
    // The refusal proves that N reached the save action: with no game started, the save ends in
    // this toast.
    EXPECT_EQ(rig.overlay.toasts,
              std::vector<std::string>{"Slot 1: The game cannot be saved now: the game has not started."});
    events.keyDown(vk::f1 + 1, false); // F2 lost its binding and has no shortcut of its own
    EXPECT_EQ(rig.overlay.toasts.size(), 1u);
    EXPECT_EQ(rig.input.keysDown, std::vector<int32_t>{'R'});

    // Losing the focus lets go of rewind.
    events.keyDown('X', false);
    events.activationChanged(false, false);
    EXPECT_FALSE(rig.host.rewindHeld);
}

// True means the key was handled. Enter is handled only with the second argument set, and a
// repeat, the third argument, is swallowed without acting again.
TEST(WindowEventsTest, SystemKeysSwitchFullscreenOrReachF10) {
    HostRig rig;
    WindowEvents events(rig.host.settings, rig.input, rig.host.focusRunning, rig.host);
    EXPECT_TRUE(events.systemKeyDown(vk::enter, true, false));
    EXPECT_TRUE(events.systemKeyDown(vk::enter, true, true));
    EXPECT_TRUE(events.systemKeyDown(vk::enter, true, false));
    EXPECT_TRUE(events.systemKeyDown(vk::f10, false, false));
    EXPECT_TRUE(events.systemKeyDown(vk::f10, true, true));
    EXPECT_FALSE(events.systemKeyDown(vk::enter, false, false));
    EXPECT_FALSE(events.systemKeyDown(vk::f1 + 3, true, false));
    EXPECT_FALSE(events.systemKeyDown('X', true, false));
    // Three handled Enter presses give two calls: the repeat in the middle adds none, and the next
    // fresh press switches back.
    EXPECT_EQ(rig.window.fullscreenCalls, (std::vector<bool>{true, false}));
    EXPECT_FALSE(rig.host.settings.interpolation); // F10 ran its shortcut once
    EXPECT_TRUE(rig.input.keysDown.empty());
}

TEST(WindowEventsTest, WindowMessages) {
    HostRig rig;
    rig.window.client = {1280, 720}; // its shape asks for a logical width of 852
    WindowEvents events(rig.host.settings, rig.input, rig.host.focusRunning, rig.host);
    events.resized();
    EXPECT_EQ(rig.host.logicalWidth, 800); // not before the window exists
    rig.host.windowReady = true;
    events.resized();
    EXPECT_EQ(rig.host.logicalWidth, 852);
    events.paintRequested();
    EXPECT_EQ(rig.window.presents, 1);
    EXPECT_FALSE(rig.host.quitRequested);
    events.closeRequested();
    EXPECT_TRUE(rig.host.quitRequested);
    // Cleared so that quitReceived has to set the flag by itself.
    rig.host.quitRequested = false;
    events.quitReceived();
    EXPECT_TRUE(rig.host.quitRequested);
}

TEST(AutoWidthTest, FollowsTheClientShape) {
    struct Case {
        int32_t setting, width, height, result;
    };
    // Without a setting the width is 480 * width / height, rounded, cut to an even number and held
    // within 800 to 970: 1001 x 560 gives 858, 1000 x 480 gives 1000 and is held at 970. An empty
    // side gives 800. A setting is returned as it is, even above 970.
    const Case cases[] = {{0, 1280, 720, 852}, {0, 2560, 1080, 970}, {0, 700, 500, 800},
                          {0, 0, 500, 800},    {0, 500, 0, 800},     {0, 1708, 960, 854},
                          {0, 1000, 480, 970}, {0, 1001, 560, 858},  {1120, 700, 500, 1120}};
    for (const Case& c : cases) {
        EXPECT_EQ(autoWidth(c.setting, {c.width, c.height}), c.result) << c.width << "x" << c.height;
    }
}

} // namespace
} // namespace j2mehost
