#include "host/OptionsMenuService.h"
#include "runtime/bridge/Bridge.h"
#include "tests/host/support/GameDataFixtures.h"
#include "tests/host/support/TestServices.h"

#include <gtest/gtest.h>

namespace j2mehost {
namespace {

using testing::HostRig;

class OptionsMenuServiceTest : public ::testing::Test {
protected:
    OptionsMenuServiceTest() {
        // commit writes to this path, so it has to be set before a test commits; the capture test
        // reads the same file back.
        rig.host.settingsPath = rig.folder / "settings.ini";
        // With a rate of 0 the frame rate row falls back to DISPLAY 60, which the default values
        // below rely on.
        rig.platform.refreshRate = 0;
    }
    // Must stay declared before the service: members are built in order, and the service is
    // constructed from parts of the rig.
    HostRig rig;
    OptionsMenuService options{rig.host.settings, rig.host.capture, rig.platform, rig.sound, rig.host};
};

TEST_F(OptionsMenuServiceTest, PagesHaveTheirRows) {
    // Pages 0 to 3 have rows; 4 and -1 lie just outside and must count as empty.
    const std::pair<int32_t, int32_t> counts[] = {{0, 9}, {1, 2}, {2, 17}, {3, 14}, {4, 0}, {-1, 0}};
    for (const auto& [page, count] : counts) {
        EXPECT_EQ(options.itemCount(page), count) << page;
    }
    struct LabelCase {
        int32_t page, item;
        const char* label;
    };
    // Past the last row, pages 0 and 1 give an empty label, but the two binding pages repeat their
    // last one, so item 40 still reads RESET KEYS. The gamepad page leaves out the first four
    // actions: its item n shows action n + 4, from ATTACK at item 0 to REWIND at item 11.
    const LabelCase labels[] = {
        {0, 0, "WIDTH"},
        {0, 1, "FRAME RATE"},
        {0, 2, "SMOOTH MOTION"},
        {0, 7, "PAUSE IN BACKGROUND"},
        {0, 8, "RESUME ON START"},
        {0, 9, ""},
        {0, -1, ""},
        {1, 0, "MUSIC VOLUME"},
        {1, 1, "MUTE"},
        {1, 2, ""},
        {2, 0, "JUMP / UP"},
        {2, 6, "KEY *"},
        {2, 8, "CONFIRM / JUMP"},
        {2, 11, "LEFT SOFTKEY"},
        {2, 12, "QUICK SAVE"},
        {2, 13, "QUICK LOAD"},
        {2, 14, "NEXT SLOT"},
        {2, 15, "REWIND"},
        {2, 16, "RESET KEYS"},
        {2, 40, "RESET KEYS"},
        {2, -1, ""},
        {3, 0, "ATTACK"},
        {3, 3, "KEY #"},
        {3, 7, "LEFT SOFTKEY"},
        {3, 8, "QUICK SAVE"},
        {3, 11, "REWIND"},
        {3, 12, "STICK DEADZONE"},
        {3, 13, "RESET BUTTONS"},
        {3, 30, "RESET BUTTONS"},
        {3, -1, ""},
        {4, 0, ""},
    };
    for (const LabelCase& entry : labels) {
        EXPECT_EQ(options.itemLabel(entry.page, entry.item), entry.label) << entry.page << "," << entry.item;
    }
}

TEST_F(OptionsMenuServiceTest, ValuesShowTheSettings) {
    struct ValueCase {
        int32_t page, item;
        const char* value;
    };
    // Reset rows, actions without a binding and rows outside the page all read as an empty string.
    // Several bindings of one action are joined with a space.
    const ValueCase defaults[] = {
        {0, 0, "AUTO 800"},
        {0, 1, "DISPLAY 60"},
        {0, 2, "ON"},
        {0, 3, "OFF"},
        {0, 4, "OFF"},
        {0, 7, "ON"},
        {0, 8, "ON"},
        {0, 9, ""},
        {1, 0, "80"},
        {1, 1, "OFF"},
        {1, 2, ""},
        {2, 0, "UP W"},
        {2, 4, "SPACE J CTRL"},
        {2, 6, ""},
        {2, 12, "F2"},
        {2, 13, "F4"},
        {2, 14, "F7"},
        {2, 15, "R"},
        {2, 16, ""},
        {3, 0, "X RT"},
        {3, 1, "Y LT"},
        {3, 2, ""},
        {3, 4, "A"},
        {3, 7, "BACK"},
        {3, 8, ""},
        {3, 11, "LS"},
        {3, 12, "40"},
        {3, 13, ""},
        {5, 0, ""},
    };
    for (const ValueCase& entry : defaults) {
        EXPECT_EQ(options.itemValue(entry.page, entry.item), entry.value) << entry.page << "," << entry.item;
    }

    HostSettings& s = rig.host.settings;
    // Automatic width shows the width the host uses now; a fixed width shows the setting itself,
    // so 852 disappears once 1120 is chosen.
    rig.host.logicalWidth = 852;
    EXPECT_EQ(options.itemValue(0, 0), "AUTO 852");
    s.width = 1120;
    EXPECT_EQ(options.itemValue(0, 0), "1120");
    rig.platform.refreshRate = 144;
    EXPECT_EQ(options.itemValue(0, 1), "DISPLAY 144");
    // 0 and 50 have names of their own; other positive rates are shown as plain numbers, even one
    // outside the cycle such as 1000.
    const std::pair<int32_t, const char*> rates[] = {
        {0, "UNLIMITED"}, {50, "ORIGINAL"}, {30, "30"}, {1000, "1000"}};
    for (const auto& [fps, text] : rates) {
        s.fps = fps;
        EXPECT_EQ(options.itemValue(0, 1), text);
    }
    s.keyboard[6] = {'A', 300, 'B'}; // a key without a name leaves its place empty
    EXPECT_EQ(options.itemValue(2, 6), "A  B");
    // Names come out as A, RS, RT, which is not the order of the bit values: 0x80 is the lowest
    // bit here, yet RS is second. Index 6 appears at item 2 because of the offset of four.
    s.gamepad[6] = 0x20000 | 0x1000 | 0x80;
    EXPECT_EQ(options.itemValue(3, 2), "A RS RT");
}

TEST_F(OptionsMenuServiceTest, WidthAndFrameRateStepThroughTheirCycles) {
    struct StepCase {
        int32_t item, from, dir, to;
    };
    // Width runs 0, 800, 854, 1120 and round again; frame rate runs -1, 50, 30, 60, 120, 144, 240,
    // 0. Direction 0 steps forward like 1. A value outside its cycle counts as the first entry:
    // width 1112 goes forward to 800 and back to 1120, and rate 75 goes forward to 50 and back to
    // 0.
    const StepCase cases[] = {
        {0, 0, 1, 800},  {0, 800, 0, 854},  {0, 854, 1, 1120},   {0, 1120, 1, 0},  {0, 0, -1, 1120},
        {0, 800, -1, 0}, {0, 1112, 1, 800}, {0, 1112, -1, 1120}, {1, -1, 1, 50},   {1, 50, 0, 30},
        {1, 30, 1, 60},  {1, 60, 1, 120},   {1, 120, 1, 144},    {1, 144, 1, 240}, {1, 240, 1, 0},
        {1, 0, 1, -1},   {1, -1, -1, 0},    {1, 75, 1, 50},      {1, 75, -1, 0},
    };
    for (const StepCase& entry : cases) {
        // Bound by reference, so the same variable sets the starting value and then sees what the
        // service wrote.
        int32_t& field = entry.item == 0 ? rig.host.settings.width : rig.host.settings.fps;
        field = entry.from;
        options.change(0, entry.item, entry.dir);
        EXPECT_EQ(field, entry.to) << entry.item << ": " << entry.from << " " << entry.dir;
    }
}

TEST_F(OptionsMenuServiceTest, WidthChangesApplyTheWindowShapeAtOnce) {
    options.change(0, 0, 1); // automatic -> 800
    options.change(0, 0, 1); // -> 854
    // Host and port must both have the new width right after the change, with no commit in
    // between.
    EXPECT_EQ(rig.host.logicalWidth, 854);
    EXPECT_EQ(j2me::portSettings().width, 854);
    options.change(0, 0, 1); // -> 1120
    options.change(0, 0, 1); // -> automatic: the window's shape decides
    EXPECT_EQ(rig.host.logicalWidth, autoWidth(0, rig.window.client));
}

TEST_F(OptionsMenuServiceTest, TogglesAndTheirEffects) {
    HostSettings& s = rig.host.settings;
    options.change(0, 2, 1);
    EXPECT_FALSE(s.interpolation);
    EXPECT_FALSE(j2me::portSettings().interpolation);
    // A toggle flips whatever the direction: -1 turns back on what 1 turned off.
    options.change(0, 2, -1);
    EXPECT_TRUE(j2me::portSettings().interpolation);

    options.change(0, 3, 0);
    options.change(0, 3, 0);
    // The window is told about each flip, not just the final state.
    EXPECT_EQ(rig.window.fullscreenCalls, (std::vector<bool>{true, false}));

    options.change(0, 4, -1);
    options.change(0, 5, 1);
    options.change(0, 6, 0);
    options.change(0, 7, 0);
    options.change(0, 8, 0);
    EXPECT_TRUE(s.integerScale);
    EXPECT_TRUE(s.smooth);
    EXPECT_TRUE(s.showFps);
    EXPECT_FALSE(s.pauseOnFocusLoss);
    EXPECT_FALSE(s.resumeOnStart);
}

TEST_F(OptionsMenuServiceTest, VolumeAndMuteReachTheMusic) {
    HostSettings& s = rig.host.settings;
    s.volume = 95;
    options.change(1, 0, 1);
    EXPECT_EQ(s.volume, 100);
    // Confirm raises the volume like a step forward, so at 100 it has nowhere to go.
    options.change(1, 0, 0);
    EXPECT_EQ(s.volume, 100);
    options.change(1, 1, 0);
    EXPECT_TRUE(s.mute);
    // While muted the stored volume still moves, from 100 to 90, but the music is sent 0.
    options.change(1, 0, -1);
    EXPECT_EQ(s.volume, 90);
    options.change(1, 1, 1);
    s.volume = 5;
    options.change(1, 0, -1);
    EXPECT_EQ(s.volume, 0);
    // One entry for each change made through the menu: 95 + 10 capped to 100, 100 again, 0 on
    // mute, 0 for the step made while muted, 90 on unmute, and 5 - 10 held at 0. Writing s.volume
    // directly sends nothing.
    EXPECT_EQ(rig.sound.volumes, (std::vector<int32_t>{100, 100, 0, 0, 90, 0}));
}

TEST_F(OptionsMenuServiceTest, DeadzoneStepsByFiveWithinTenToNinety) {
    // The step is taken first and the result then limited, so a start outside the range is pulled
    // in: 5 - 5 becomes 10 and 95 + 5 becomes 90.
    const std::array<int32_t, 3> cases[] = {{40, 1, 45},  {40, 0, 45}, {40, -1, 35}, {90, 1, 90},
                                            {10, -1, 10}, {5, 1, 10},  {5, -1, 10},  {95, 0, 90}};
    for (const auto& [from, dir, to] : cases) {
        rig.host.settings.deadzone = from;
        options.change(3, 12, dir);
        EXPECT_EQ(rig.host.settings.deadzone, to) << from << " " << dir;
    }
}

TEST_F(OptionsMenuServiceTest, ConfirmOnABindingRowStartsACapture) {
    // Left and right do nothing on a binding row; only confirm may start a capture.
    options.change(2, 3, 1);
    options.change(2, 3, -1);
    EXPECT_FALSE(options.capturing());

    options.change(2, 3, 0);
    EXPECT_TRUE(options.capturing());
    EXPECT_EQ(options.itemValue(2, 3), "PRESS A KEY");
    EXPECT_EQ(options.itemValue(2, 4), "SPACE J CTRL");
    EXPECT_EQ(options.itemValue(3, 3), "");

    // Starting another capture replaces the pending one, so the keyboard row of action 3 shows its
    // keys again below.
    options.change(3, 1, 0); // the gamepad row of action 5
    EXPECT_EQ(rig.host.capture.kind, CaptureKind::Button);
    EXPECT_EQ(rig.host.capture.action, 5);
    EXPECT_EQ(options.itemValue(3, 1), "PRESS A BUTTON");
    // Same action but the other device: the prompt needs both the kind and the action to match.
    EXPECT_EQ(options.itemValue(2, 5), "Q K");
    EXPECT_EQ(options.itemValue(2, 3), "RIGHT D");

    options.change(2, 15, 0); // the state actions' rows capture like the others
    EXPECT_EQ(rig.host.capture.kind, CaptureKind::Key);
    EXPECT_EQ(rig.host.capture.action, rewindAction);
    EXPECT_EQ(options.itemValue(2, 15), "PRESS A KEY");
    options.change(3, 11, 0);
    EXPECT_EQ(rig.host.capture.action, rewindAction);
    EXPECT_EQ(options.itemValue(3, 11), "PRESS A BUTTON");

    // Leaving the menu with a capture still pending must drop it as well as save.
    options.commit();
    EXPECT_FALSE(options.capturing());
    EXPECT_EQ(testing::readFile(rig.host.settingsPath), formatSettings(rig.host.settings));
}

TEST_F(OptionsMenuServiceTest, ResetRowsRestoreTheirOwnBindingsOnly) {
    HostSettings& s = rig.host.settings;
    s.keyboard[0] = {'Z'};
    s.keyboard[rewindAction] = {'X'};
    s.gamepad[4] = 0x1000;
    s.gamepad[rewindAction] = 0x80;
    s.deadzone = 70;
    // Reset rows answer to confirm alone, so stepping sideways on them keeps the changed bindings.
    options.change(2, 16, 1);
    options.change(3, 13, -1);
    EXPECT_EQ(s.keyboard[0], std::vector<int32_t>{'Z'});
    EXPECT_EQ(s.gamepad[4], 0x1000u);

    options.change(2, 16, 0);
    // The whole keyboard table is restored, state actions included, while the gamepad table stays
    // as it was.
    EXPECT_EQ(s.keyboard, defaultBindings().keyboard);
    EXPECT_EQ(s.keyboard[rewindAction], std::vector<int32_t>{'R'});
    EXPECT_EQ(s.gamepad[4], 0x1000u);
    options.change(3, 13, 0);
    EXPECT_EQ(s.gamepad, defaultBindings().gamepad);
    // The deadzone sits on the gamepad page but is not a binding, so resetting the buttons keeps
    // 70.
    EXPECT_EQ(s.deadzone, 70);
}

TEST_F(OptionsMenuServiceTest, UnknownRowsChangeNothing) {
    const HostSettings before = rig.host.settings;
    for (int32_t page : {-1, 0, 1, 2, 3, 4}) {
        // -1 is before the first row and 17 is one past the end of the longest page, whose last
        // item is 16.
        for (int32_t item : {-1, 17, 40}) {
            options.change(page, item, 0);
        }
    }
    EXPECT_EQ(rig.host.settings, before);
    EXPECT_FALSE(options.capturing());
}

} // namespace
} // namespace j2mehost
