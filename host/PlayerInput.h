#pragma once
// The keyboard and the gamepad turned into the phone's key codes through the twelve bindable
// actions. Every physical input that holds a phone key is counted, so the game sees each phone
// key pressed once and released once, and gets back the most recent key still held when another
// is released. A capture started by the options menu takes the next key or button as a binding.

#include "host/Services.h"

#include <cstdint>
#include <map>
#include <vector>

namespace j2mehost {

class Platform;
class Spine;
struct CaptureState;
struct HostSettings;

// The pad as the XInput layout reports it: XInput's button bits, triggers 0..255, and the left
// stick from -32768 to 32767 with up and right positive.
struct PadState {
    uint16_t buttons = 0;
    uint8_t leftTrigger = 0;
    uint8_t rightTrigger = 0;
    int16_t stickX = 0;
    int16_t stickY = 0;
};

namespace padBits {
inline constexpr uint16_t dpadUp = 0x1, dpadDown = 0x2, dpadLeft = 0x4, dpadRight = 0x8;
inline constexpr uint32_t leftTrigger = 0x10000, rightTrigger = 0x20000;
} // namespace padBits

// Where the pad's state comes from: the system's pad library behind the backend.
class Gamepad {
public:
    virtual ~Gamepad() = default;
    // Loads what the pad needs; false when the system has no pad support.
    virtual bool open() = 0;
    // The state of the first of up to four pads that answers; false when none does.
    virtual bool read(PadState& state) = 0;
};

// Where the phone's key codes go: the running game through the runtime bridge.
class PhoneKeys {
public:
    virtual ~PhoneKeys() = default;
    virtual void pressed(int32_t code) = 0;
    virtual void released(int32_t code) = 0;
    // The game is in its play state (the confirm action jumps there).
    virtual bool inPlay() = 0;
};

class BridgePhoneKeys final : public PhoneKeys {
public:
    void pressed(int32_t code) override;
    void released(int32_t code) override;
    bool inPlay() override;
};

// The phone key code of an action at this moment; 0 for an index out of range.
int32_t actionCode(int32_t action, bool inPlay);
// The phone key a keyboard key gives when no action is bound to it: the digits of both keyboard
// blocks, and the pad's multiply and divide as star and pound; 0 for any other key.
int32_t keypadCode(int32_t virtualKey);
// The stick threshold for a deadzone in percent.
int32_t stickThreshold(int32_t deadzonePercent);

class PlayerInput final : public Input {
public:
    static constexpr double padProbeSeconds = 1.0;
    // Pad sources: 0 up, 1 down, 2 left, 3 right, and action + 8 for the button actions 4..11.
    // The buttons of the state actions 12..15 go to the spine instead.
    static constexpr int32_t buttonSourceOffset = 8;

    // The platform's clock times the pad probes; the settings give the bindings and the deadzone,
    // and a capture started from the options menu writes the captured key or button into them; the
    // overlay shows the pad notice.
    PlayerInput(Platform& platform, HostSettings& settings, CaptureState& capture, Overlay& overlay,
                Gamepad& gamepad, PhoneKeys& keys);

    void openGamepad() override;
    void onKeyDown(int32_t virtualKey) override;
    void onKeyUp(int32_t virtualKey) override;
    void releaseAllKeys() override;
    void pollGamepad() override;
    bool capturing() const override;
    // Where the pad's state actions go: quick save, load and the next slot when their button goes
    // down, rewind while its button is held. Without a spine they do nothing.
    void sendStateActionsTo(Spine& spine) { spine_ = &spine; }

    // Keyboard keys down and the code each pressed.
    std::map<int32_t, int32_t> heldKeys;
    // Pad sources down and the code each pressed.
    std::map<int32_t, int32_t> heldPad;
    // How many inputs hold each phone code.
    std::map<int32_t, int32_t> codeCounts;
    // Codes held by at least one input, oldest first.
    std::vector<int32_t> pressOrder;
    bool padConnected = false;
    uint32_t padButtonsBefore = 0;
    // The state actions whose pad buttons are down, one bit per action from firstStateAction.
    uint32_t heldStateActions = 0;
    double nextPadProbe = 0;

private:
    void press(int32_t code);
    void release(int32_t code);
    void captureKey(int32_t virtualKey);
    void captureButton(uint32_t mask);
    void padLost();
    void updatePadSources(const PadState& state, uint32_t mask);
    void updateSource(int32_t source, int32_t action, bool down);
    void updateStateAction(int32_t action, bool down);
    void releaseStateActions();

    Platform& platform_;
    HostSettings& settings_;
    CaptureState& capture_;
    Overlay& overlay_;
    Gamepad& gamepad_;
    PhoneKeys& keys_;
    Spine* spine_ = nullptr;
    bool gamepadAvailable_ = false;
};

} // namespace j2mehost
