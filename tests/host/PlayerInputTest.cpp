/*
 * Drives the host's input object with key and gamepad events and checks the press and release
 * codes that come out for the game. A test builds its own rig, feeds keys through onKeyDown and
 * onKeyUp, or sets a pad state and calls pollGamepad, then reads the result with taken(), which
 * hands over the events so far and empties the list. An event is a sign followed by the code:
 * "+-1" presses -1 and "--1" releases it. Keyboard and pad share one count per code. While a
 * capture runs, input goes to the binding being changed and not to the game.
 */
#include "tests/host/WindowTestKit.h"

#include "host/KeyNames.h"

#include <gtest/gtest.h>

namespace j2mehost {
namespace {

using windowtest::InputRig;
using Events = std::vector<std::string>;

constexpr int32_t escape = vk::escape;

// W and the up key both stand for -1, so its count runs 1, 2, 1, 0. A press is sent on the step
// from 0 to 1 and a release on the step back to 0. A code whose count reaches zero must also leave
// codeCounts.
TEST(KeyboardInput, TwoKeysForOnePhoneKeyPressAndReleaseItOnce) {
    InputRig rig;
    rig.input.onKeyDown('W');
    rig.input.onKeyDown(vk::up);
    rig.input.onKeyUp('W');
    EXPECT_EQ(rig.keys.taken(), (Events{"+-1"}));
    rig.input.onKeyUp(vk::up);
    EXPECT_EQ(rig.keys.taken(), (Events{"--1"}));
    EXPECT_TRUE(rig.input.codeCounts.empty());
}

// Pressing right does not release -3 first, so both codes are down for a while. When right goes
// up, -3 is pressed a second time and the game turns back to the direction still held. The last
// key-up then sends a single "--3", although -3 was pressed twice.
TEST(KeyboardInput, ReleasingAKeyGivesBackTheLatestStillHeld) {
    InputRig rig;
    rig.input.onKeyDown(vk::left);
    rig.input.onKeyDown(vk::right);
    rig.input.onKeyUp(vk::right);
    EXPECT_EQ(rig.keys.taken(), (Events{"+-3", "+-4", "--4", "+-3"}));
    rig.input.onKeyUp(vk::left);
    EXPECT_EQ(rig.keys.taken(), (Events{"--3"}));
}

TEST(KeyboardInput, PressOrderFollowsPressesNotCodes) {
    InputRig rig;
    rig.input.onKeyDown(vk::right); // -4
    rig.input.onKeyDown(vk::left);  // -3
    rig.input.onKeyDown(vk::up);    // -1
    rig.input.onKeyUp(vk::up);
    // The released code leaves the list and the others keep their order, so the last entry, -3, is
    // the one pressed again. Releasing left then brings back -4 in the same way.
    EXPECT_EQ(rig.input.pressOrder, (std::vector<int32_t>{-4, -3}));
    rig.input.onKeyUp(vk::left);
    EXPECT_EQ(rig.keys.taken(), (Events{"+-4", "+-3", "+-1", "--1", "+-3", "--3", "+-4"}));
}

// Holding a key makes the system repeat its key-down. If the repeat were counted, the count would
// be 2, the key-up would bring it to 1 and the code would stay pressed. The second key-up finds no
// held key and sends nothing.
TEST(KeyboardInput, ASecondKeyDownOfAHeldKeyIsIgnored) {
    InputRig rig;
    rig.input.onKeyDown(vk::space);
    rig.input.onKeyDown(vk::space);
    rig.input.onKeyUp(vk::space);
    rig.input.onKeyUp(vk::space);
    EXPECT_EQ(rig.keys.taken(), (Events{"+-5", "--5"}));
}

struct KeyCase {
    int32_t key;
    int32_t expectedCode; // 0: nothing reaches the game
};

// Action keys send negative phone codes, while digits and numpad digits send the character itself,
// so numpad 5 gives '5', which is 53. Numpad * and / send '*' (42) and '#' (35). Z, Alt and F13
// have no default binding and stay silent.
TEST(KeyboardInput, DefaultBindingsAndThePhoneKeypad) {
    const KeyCase cases[] = {
        {'A', -3},          {'D', -4},        {'S', -2},    {vk::control, -5},  {'J', -5},
        {'Q', -6},          {'K', -6},        {escape, -7}, {'P', -7},          {vk::backspace, -7},
        {vk::tab, -6},      {'0', '0'},       {'9', '9'},   {vk::numpad0, '0'}, {vk::numpad0 + 5, '5'},
        {vk::multiply, 42}, {vk::divide, 35}, {'Z', 0},     {vk::alt, 0},       {vk::f1 + 12, 0},
    };
    for (const KeyCase& c : cases) {
        // A new rig for each row matters because no key is released: a code still held from an
        // earlier row would only have its count raised and send no press.
        InputRig rig;
        rig.input.onKeyDown(c.key);
        const Events expected = c.expectedCode == 0 ? Events{} : Events{"+" + std::to_string(c.expectedCode)};
        EXPECT_EQ(rig.keys.taken(), expected) << "key " << c.key;
    }
}

TEST(KeyboardInput, ABoundKeypadDigitSendsItsAction) {
    InputRig rig;
    rig.input.onKeyDown(vk::numpad0 + 5);
    EXPECT_EQ(rig.keys.taken(), (Events{"+53"}));
    rig.input.onKeyUp(vk::numpad0 + 5);
    // Discards the "-53" of the release, so that the next check sees just what the new binding
    // sends.
    rig.keys.taken();
    // Index 4 is attack. Once an action holds the key, the action's code -5 replaces the keypad
    // character 53; the two are not both sent.
    rig.host.settings.keyboard[4].push_back(vk::numpad0 + 5);
    rig.input.onKeyDown(vk::numpad0 + 5);
    EXPECT_EQ(rig.keys.taken(), (Events{"+-5"}));
}

// W is found at jump, index 0, before pause, index 9. One key sends one code even when two actions
// hold it.
TEST(KeyboardInput, TheFirstActionHoldingAKeyWins) {
    InputRig rig;
    rig.host.settings.keyboard[9].push_back('W'); // W is also jump, an earlier action
    rig.input.onKeyDown('W');
    EXPECT_EQ(rig.keys.taken(), (Events{"+-1"}));
}

// The code is chosen at key-down and kept with the key. If the key-up chose again after play had
// become true, it would release -1 and leave -5 pressed. The second half checks the same with the
// change from play to menu.
TEST(KeyboardInput, EnterConfirmsInMenusAndJumpsInPlayReleasingWhatItPressed) {
    InputRig rig;
    rig.input.onKeyDown(vk::enter);
    rig.keys.play = true; // the game enters play while Enter is held
    rig.input.onKeyUp(vk::enter);
    EXPECT_EQ(rig.keys.taken(), (Events{"+-5", "--5"}));
    rig.input.onKeyDown(vk::enter);
    rig.keys.play = false;
    rig.input.onKeyUp(vk::enter);
    EXPECT_EQ(rig.keys.taken(), (Events{"+-1", "--1"}));
}

// Here -1 is held by two keys, -4 and 48 by one each. Each code is released once whatever its
// count, in ascending order -4, -1, 48. An ordinary key-up would press the latest code still held
// again; doing that here would leave the game with a key down after everything was let go.
TEST(KeyboardInput, ReleaseAllLetsGoOfEveryCodeInCodeOrderWithoutPressingAgain) {
    InputRig rig;
    rig.input.onKeyDown(vk::up);
    rig.input.onKeyDown('W');
    rig.input.onKeyDown(vk::right);
    rig.input.onKeyDown('0');
    rig.keys.taken();
    rig.input.releaseAllKeys();
    EXPECT_EQ(rig.keys.taken(), (Events{"--4", "--1", "-48"}));
    EXPECT_TRUE(rig.input.heldKeys.empty());
    EXPECT_TRUE(rig.input.pressOrder.empty());
    // The keys are no longer held: their releases do nothing, a new press works.
    rig.input.onKeyUp(vk::up);
    rig.input.onKeyDown(vk::up);
    EXPECT_EQ(rig.keys.taken(), (Events{"+-1"}));
}

struct CaptureCase {
    const char* name;
    CaptureKind kind;
    int32_t action;
    int32_t key;
    bool stillCapturing;
    std::vector<int32_t> expectedKeys; // of the captured action afterwards
};

// ESC cancels a capture unless the action being bound is pause, index 9, which takes it as its
// key. Keys that cannot be bound leave the capture running: one without a name, or F5 for a phone
// action, though quick load accepts F5. During a button capture other keys are ignored, so the
// keyboard bindings of action 4 stay as they were.
TEST(KeyCapture, EscapeAndUnnamedKeys) {
    const CaptureCase cases[] = {
        {"ESC cancels for jump", CaptureKind::Key, 0, escape, false, {vk::up, 'W'}},
        {"ESC binds the pause action", CaptureKind::Key, 9, escape, false, {escape}},
        {"a named key becomes the only binding", CaptureKind::Key, 0, 'K', false, {'K'}},
        {"a key without a name keeps waiting", CaptureKind::Key, 0, 0xE7, true, {vk::up, 'W'}},
        {"F13 has a name", CaptureKind::Key, 3, vk::f1 + 12, false, {vk::f1 + 12}},
        {"F5 keeps its shortcut: a phone action waits", CaptureKind::Key, 0, vk::f1 + 4, true, {vk::up, 'W'}},
        {"a state action takes a function key",
         CaptureKind::Key,
         quickLoadAction,
         vk::f1 + 4,
         false,
         {vk::f1 + 4}},
        {"ESC cancels a button capture",
         CaptureKind::Button,
         4,
         escape,
         false,
         {vk::space, 'J', vk::control}},
        {"other keys wait for a button", CaptureKind::Button, 4, 'K', true, {vk::space, 'J', vk::control}},
    };
    for (const CaptureCase& c : cases) {
        InputRig rig;
        rig.host.capture.start(c.kind, c.action);
        rig.input.onKeyDown(c.key);
        EXPECT_EQ(rig.host.capture.capturing, c.stillCapturing) << c.name;
        EXPECT_EQ(rig.host.settings.keyboard[static_cast<std::size_t>(c.action)], c.expectedKeys) << c.name;
        EXPECT_TRUE(rig.keys.taken().empty()) << c.name << ": nothing reaches the game while capturing";
        // The capturing key must not be recorded as held either, or its later key-up would count
        // as the release of a code that was never pressed.
        EXPECT_TRUE(rig.input.heldKeys.empty()) << c.name;
    }
}

// A captured key belongs to one action afterwards. Attack's three keys are replaced by Q, and
// action 5 goes from Q and K to K alone. Cancelling the second capture must not move ESC, because
// a key is taken from its old action only when it is bound to the new one.
TEST(KeyCapture, ACapturedKeyMovesFromItsOldAction) {
    InputRig rig;
    rig.host.capture.start(CaptureKind::Key, 4);
    rig.input.onKeyDown('Q'); // veyralust's key becomes attack's only key
    EXPECT_EQ(rig.host.settings.keyboard[4], (std::vector<int32_t>{'Q'}));
    EXPECT_EQ(rig.host.settings.keyboard[5], (std::vector<int32_t>{'K'}));
    rig.host.capture.start(CaptureKind::Key, 10);
    rig.input.onKeyDown(escape); // not the pause action: cancelled, ESC stays with pause
    EXPECT_EQ(rig.host.settings.keyboard[9], (std::vector<int32_t>{escape, 'P'}));
}

PadState stick(int16_t x, int16_t y) {
    PadState state;
    state.stickX = x;
    state.stickY = y;
    return state;
}

// Opens the pad and connects it with a state at rest.
void connectPad(InputRig& rig) {
    rig.input.openGamepad();
    rig.gamepad.connected = true;
    // The pad has to be connected before this poll. A poll that finds no pad is not followed by
    // another read within the same second, so connecting later would go unseen until the clock
    // moves on.
    rig.input.pollGamepad();
    // Leaves the event list empty, so a test sees just what its own pad state causes.
    rig.keys.taken();
}

struct StickCase {
    int32_t deadzone;
    PadState state;
    Events expected;
};

// The threshold is rounded down and the stick must go beyond it: 40 × 32767 / 100 is 13106.8, so
// 13106 is still at rest and 13107 steers. The axes are judged separately, so 13106 on both does
// nothing even though the diagonal is longer. The row with -32768 covers the one value whose
// magnitude does not fit in int16_t.
TEST(GamepadInput, TheStickSteersPastTheDeadzoneThreshold) {
    const StickCase cases[] = {
        {40, stick(0, 13106), {}},      // the threshold is 40 × 32767 / 100 = 13106
        {40, stick(0, 13107), {"+-1"}}, // up is positive, as XInput reports it
        {40, stick(0, -13106), {}},
        {40, stick(0, -13107), {"+-2"}},
        {40, stick(-13107, 0), {"+-3"}},
        {40, stick(13107, 0), {"+-4"}},
        {40, stick(13106, -13106), {}},
        {10, stick(3277, 0), {"+-4"}}, // 10 % gives 3276
        {10, stick(3276, 0), {}},
        {90, stick(0, 32767), {"+-1"}}, // 29490
        {40, stick(-32768, 32767), {"+-1", "+-3"}},
    };
    for (const StickCase& c : cases) {
        InputRig rig;
        rig.host.settings.deadzone = c.deadzone;
        connectPad(rig);
        rig.gamepad.state = c.state;
        rig.input.pollGamepad();
        EXPECT_EQ(rig.keys.taken(), c.expected)
            << "deadzone " << c.deadzone << " stick " << c.state.stickX << "," << c.state.stickY;
    }
}

// Buttons and triggers are turned into held sources of a code, as keys are. X and RT together hold
// attack through two sources and still give one press. The two d-pad bits of down and right give
// two codes.
TEST(GamepadInput, ButtonsTriggersAndTheDpad) {
    struct ButtonCase {
        uint16_t buttons;
        uint8_t leftTrigger, rightTrigger;
        Events expected;
    };
    const ButtonCase cases[] = {
        {0x1000, 0, 0, {"+-5"}}, // A: confirm, fire in menus
        {0x4000, 0, 0, {"+-5"}}, // X: attack
        {0x0010, 0, 0, {"+-7"}}, // START: pause
        {0x2000, 0, 0, {"+-7"}}, // B: back
        {0x0020, 0, 0, {"+-6"}}, // BACK: left soft key
        {0x0100, 0, 0, {}},      // LB: unbound
        {0, 0, 60, {}},          // a trigger counts only above 60
        {0, 0, 61, {"+-5"}},     // RT: attack
        {0, 61, 0, {"+-6"}},     // LT: veyralust
        {0x0001, 0, 0, {"+-1"}}, // the d-pad
        {0x0002 | 0x0008, 0, 0, {"+-2", "+-4"}},
        {0x4000, 0, 255, {"+-5"}}, // X and RT both hold attack: one press
    };
    for (const ButtonCase& c : cases) {
        InputRig rig;
        connectPad(rig);
        rig.gamepad.state.buttons = c.buttons;
        rig.gamepad.state.leftTrigger = c.leftTrigger;
        rig.gamepad.state.rightTrigger = c.rightTrigger;
        rig.input.pollGamepad();
        EXPECT_EQ(rig.keys.taken(), c.expected)
            << std::hex << c.buttons << " " << int(c.leftTrigger) << " " << int(c.rightTrigger);
    }
}

// The pad joins while the up key holds -1, taking the count to 2, so the key-up sends nothing. The
// release goes out when the pad lets go as well.
TEST(GamepadInput, PadAndKeyboardShareTheCount) {
    InputRig rig;
    connectPad(rig);
    rig.input.onKeyDown(vk::up);
    rig.gamepad.state.buttons = 0x0001;
    rig.input.pollGamepad();
    rig.input.onKeyUp(vk::up);
    EXPECT_EQ(rig.keys.taken(), (Events{"+-1"}));
    rig.gamepad.state.buttons = 0;
    rig.input.pollGamepad();
    EXPECT_EQ(rig.keys.taken(), (Events{"--1"}));
}

// The pad follows the same rule as Enter on the keyboard: A pressed -5 in a menu, so -5 is what it
// releases, although play has begun and A would now mean another code.
TEST(GamepadInput, AButtonReleasesTheCodeItPressed) {
    InputRig rig;
    connectPad(rig);
    rig.gamepad.state.buttons = 0x1000; // A in a menu: fire
    rig.input.pollGamepad();
    rig.keys.play = true;
    rig.gamepad.state.buttons = 0;
    rig.input.pollGamepad();
    EXPECT_EQ(rig.keys.taken(), (Events{"+-5", "--5"}));
}

// The left stick's press holds rewind; a state action's button goes to the spine, never to the
// game, and a lost pad lets go of rewind.
TEST(GamepadInput, StateActionButtonsReachTheSpine) {
    InputRig rig;
    rig.input.sendStateActionsTo(rig.host);
    // Quick save has no default button, so the test gives it one.
    rig.host.settings.gamepad[quickSaveAction] = buttonFromName("RB");
    connectPad(rig);
    // The cast fits because LS and RB lie in the low 16 bits. LT and RT are 0x10000 and 0x20000
    // and would be lost; they are set through the trigger fields instead.
    rig.gamepad.state.buttons = static_cast<uint16_t>(buttonFromName("LS"));
    rig.input.pollGamepad();
    EXPECT_TRUE(rig.host.rewindHeld);
    rig.input.pollGamepad();
    EXPECT_TRUE(rig.host.rewindHeld);
    rig.gamepad.state.buttons = 0;
    rig.input.pollGamepad();
    EXPECT_FALSE(rig.host.rewindHeld);

    rig.gamepad.state.buttons = static_cast<uint16_t>(buttonFromName("RB"));
    rig.input.pollGamepad();
    // The refusal shows that the save request arrived: no game is running in the rig, so there is
    // nothing to save.
    EXPECT_EQ(rig.overlay.toastText, "Slot 1: The game cannot be saved now: the game has not started.");
    rig.overlay.toastText.clear();
    rig.input.pollGamepad(); // still held: saved once
    EXPECT_EQ(rig.overlay.toastText, "");
    EXPECT_TRUE(rig.keys.taken().empty());

    rig.gamepad.state.buttons = static_cast<uint16_t>(buttonFromName("LS"));
    rig.input.pollGamepad();
    ASSERT_TRUE(rig.host.rewindHeld);
    // LS is still set in the pad state, so the release must come from the lost connection and not
    // from the button.
    rig.gamepad.connected = false;
    rig.input.pollGamepad();
    EXPECT_FALSE(rig.host.rewindHeld);
}

// The stick is already past the default threshold of 13106 when the pad appears, so one poll both
// shows the toast and presses -1. On unplugging, the state still says 20000, yet the code is
// released: a pad that is gone cannot hold anything.
TEST(GamepadInput, ConnectingShowsAToastOnceAndUnpluggingReleasesHeldSources) {
    InputRig rig;
    rig.input.openGamepad();
    rig.gamepad.connected = true;
    rig.gamepad.state = stick(0, 20000);
    rig.input.pollGamepad();
    EXPECT_EQ(rig.overlay.toastText, "Gamepad connected");
    EXPECT_EQ(rig.keys.taken(), (Events{"+-1"}));
    rig.overlay.toastText.clear();
    rig.input.pollGamepad();
    EXPECT_EQ(rig.overlay.toastText, "");

    rig.gamepad.connected = false;
    rig.input.pollGamepad();
    EXPECT_EQ(rig.keys.taken(), (Events{"--1"}));
    EXPECT_FALSE(rig.input.padConnected);
    EXPECT_TRUE(rig.input.heldPad.empty());
    EXPECT_EQ(rig.input.padButtonsBefore, 0u);
}

// The first poll reads at once and starts the one-second wait. At 100.999 the wait still runs and
// at 101.0 it is over, so the boundary itself counts as due. Finding the pad there ends the
// waiting.
TEST(GamepadInput, WithoutAPadItIsProbedOnceASecond) {
    InputRig rig;
    rig.input.openGamepad();
    rig.input.pollGamepad();
    EXPECT_EQ(rig.gamepad.reads, 1);
    rig.platform.clock = 100.999;
    rig.input.pollGamepad();
    EXPECT_EQ(rig.gamepad.reads, 1);
    rig.platform.clock = 101.0;
    rig.gamepad.connected = true;
    rig.input.pollGamepad();
    EXPECT_EQ(rig.gamepad.reads, 2);
    // Connected: every pass reads it.
    rig.input.pollGamepad();
    rig.input.pollGamepad();
    EXPECT_EQ(rig.gamepad.reads, 4);
}

TEST(GamepadInput, WithoutThePadLibraryItIsNeverRead) {
    InputRig rig;
    rig.gamepad.libraryPresent = false;
    rig.gamepad.connected = true;
    rig.input.openGamepad();
    // Ten seconds rule out the one-second wait as the reason for the missing read.
    rig.platform.clock += 10;
    rig.input.pollGamepad();
    EXPECT_EQ(rig.gamepad.reads, 0);
}

// Forgetting the pad's sources is what makes the next poll treat the held d-pad bit as new. If
// they were kept, the direction would stay dead until the player let go and pressed again.
TEST(GamepadInput, ReleaseAllForgetsThePadSourcesWithoutPressingAgain) {
    InputRig rig;
    connectPad(rig);
    rig.gamepad.state.buttons = 0x0004;
    rig.input.pollGamepad();
    rig.input.releaseAllKeys();
    EXPECT_EQ(rig.keys.taken(), (Events{"+-3", "--3"}));
    // Still held on the pad: the next poll presses it again, as a fresh press.
    rig.input.pollGamepad();
    EXPECT_EQ(rig.keys.taken(), (Events{"+-3"}));
}

// A capture compares the buttons with those of the previous poll and takes the first new one.
// START has the lower bit, so the order is not that of the bit values. Attack held X and RT,
// 0x24000; moving X to pause leaves 0x20000.
TEST(ButtonCapture, TakesTheFirstNewlyPressedButtonInTheFixedOrder) {
    InputRig rig;
    connectPad(rig);
    rig.gamepad.state.buttons = 0x0100; // LB held since before the capture
    rig.input.pollGamepad();
    rig.keys.taken();
    rig.host.capture.start(CaptureKind::Button, 9);
    rig.input.pollGamepad();
    EXPECT_TRUE(rig.host.capture.capturing) << "a button held from before is no answer";
    rig.gamepad.state.buttons = 0x0100 | 0x4000 | 0x0010; // X and START pressed together
    rig.input.pollGamepad();
    EXPECT_FALSE(rig.host.capture.capturing);
    EXPECT_EQ(rig.host.settings.gamepad[9], 0x4000u) << "X comes before START in the fixed order";
    EXPECT_EQ(rig.host.settings.gamepad[4], 0x20000u) << "X left attack";
    EXPECT_EQ(rig.keys.taken(), (Events{})) << "the pad drives nothing while capturing";
}

// A trigger above 60 counts as a button here too. LT moves from action 5, whose mask goes from
// 0x18000 to 0x8000.
TEST(ButtonCapture, TriggersAndWaitingDuringAKeyCapture) {
    InputRig rig;
    connectPad(rig);
    rig.host.capture.start(CaptureKind::Button, 11);
    rig.gamepad.state.leftTrigger = 200;
    rig.input.pollGamepad();
    EXPECT_EQ(rig.host.settings.gamepad[11], 0x10000u);
    EXPECT_EQ(rig.host.settings.gamepad[5], 0x8000u) << "LT left veyralust";

    rig.host.capture.start(CaptureKind::Key, 0); // a key capture: buttons are noted but bind nothing
    rig.gamepad.state.buttons = 0x1000;
    rig.input.pollGamepad();
    EXPECT_TRUE(rig.host.capture.capturing);
    // LT is still at 200, so A and LT are noted together: 0x1000 + 0x10000. Noting them during a
    // key capture keeps them from looking newly pressed afterwards.
    EXPECT_EQ(rig.input.padButtonsBefore, 0x11000u);
    EXPECT_EQ(rig.keys.taken(), (Events{}));
}

} // namespace
} // namespace j2mehost
