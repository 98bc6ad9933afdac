// SDL's virtual game controller stands in for a plugged-in pad.

#include "host/sdl/SdlGamepad.h"
#include "tests/host/WindowTestKit.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace j2mehost {
namespace {

using Events = std::vector<std::string>;

// Holds the gamepad under test and a virtual device the tests plug in, move and unplug. SDL
// applies virtual buttons and axes at its next joystick update, so a test sees them only through a
// later read or poll.
class SdlGamepadTest : public ::testing::Test {
protected:
    // Opening has to succeed before any pad is attached, since the tests plug it in afterwards.
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        ASSERT_TRUE(gamepad.open()) << SDL_GetError();
    }
    // Detaches a pad the test left plugged in; unplug sets the index to -1, so nothing is detached
    // twice.
    void TearDown() override {
        if (deviceIndex >= 0) {
            SDL_JoystickDetachVirtual(deviceIndex);
        }
    }

    // Attaching yields a device index, and opening that yields the handle the setters need. The
    // triggers are then moved to their minimum, because an axis at 0 lies halfway and would read
    // as half pulled.
    void plugIn() {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "test pad";
        deviceIndex = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(deviceIndex, 0) << SDL_GetError();
        joystick = SDL_JoystickOpen(deviceIndex);
        ASSERT_NE(joystick, nullptr) << SDL_GetError();
        // The virtual pad's axes follow its own mapping: a trigger at rest is the axis minimum.
        setAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768);
        setAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
    }
    // The handle is closed before its device is detached.
    void unplug() {
        SDL_JoystickClose(joystick);
        joystick = nullptr;
        SDL_JoystickDetachVirtual(deviceIndex);
        deviceIndex = -1;
    }
    void setButton(SDL_GameControllerButton button, bool down) {
        SDL_JoystickSetVirtualButton(joystick, button, down ? 1 : 0);
    }
    void setAxis(SDL_GameControllerAxis axis, int16_t value) {
        SDL_JoystickSetVirtualAxis(joystick, axis, value);
    }

    SdlGamepad gamepad;
    int deviceIndex = -1;
    SDL_Joystick* joystick = nullptr;
};

TEST_F(SdlGamepadTest, ReadsThePadAsXInputDoes) {
    PadState state;
    EXPECT_FALSE(gamepad.read(state)) << "no pad yet";
    plugIn();
    setButton(SDL_CONTROLLER_BUTTON_A, true);
    setButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    setButton(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true);
    setButton(SDL_CONTROLLER_BUTTON_BACK, true);
    setAxis(SDL_CONTROLLER_AXIS_LEFTX, 20000);
    setAxis(SDL_CONTROLLER_AXIS_LEFTY, -32768); // pushed fully up
    setAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
    ASSERT_TRUE(gamepad.read(state));
    // The bits are XInput's for A, left, right shoulder and Back, in the order they were set
    // above.
    EXPECT_EQ(state.buttons, 0x1000 | 0x0004 | 0x0200 | 0x0020);
    EXPECT_EQ(state.stickX, 20000);
    // SDL counts up as negative and XInput as positive. The opposite of -32768 does not fit 16
    // bits, so it stops at 32767.
    EXPECT_EQ(state.stickY, 32767);
    EXPECT_EQ(state.leftTrigger, 255);
    EXPECT_EQ(state.rightTrigger, 0);

    unplug();
    EXPECT_FALSE(gamepad.read(state)) << "unplugged";
}

TEST_F(SdlGamepadTest, APadComingAndGoingDrivesTheGame) {
    windowtest::InputRig rig;
    // The rig's own input is wired to its scripted pad, so a second one is built around the SDL
    // pad, sharing the rig's clock, settings, overlay and keys.
    PlayerInput input(rig.platform, rig.host.settings, rig.host.capture, rig.overlay, gamepad, rig.keys);
    input.openGamepad();
    input.pollGamepad();
    EXPECT_FALSE(input.padConnected);

    plugIn();
    setAxis(SDL_CONTROLLER_AXIS_LEFTY, -20000); // up
    // While no pad is connected, a new one is looked for only at intervals. The rig's clock stands
    // still unless moved, so the test steps over the wait.
    rig.platform.clock += PlayerInput::padProbeSeconds;
    input.pollGamepad();
    EXPECT_TRUE(input.padConnected);
    EXPECT_EQ(rig.overlay.toastText, "Gamepad connected");
    setButton(SDL_CONTROLLER_BUTTON_X, true);
    input.pollGamepad();
    // The recorder writes a sign and then the code, so "+-1" is a press of code -1.
    EXPECT_EQ(rig.keys.taken(), (Events{"+-1", "+-5"}));

    unplug();
    // The clock has not moved: losing the pad is noticed at the next poll, without the probe
    // interval.
    input.pollGamepad();
    EXPECT_FALSE(input.padConnected);
    // Released one source at a time, so the game gets the other back in between.
    EXPECT_EQ(rig.keys.taken(), (Events{"--1", "+-5", "--5"}));
}

} // namespace
} // namespace j2mehost
