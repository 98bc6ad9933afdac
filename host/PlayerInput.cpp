/*
 * Translates keyboard and gamepad input into phone key codes for the game, and pad buttons into
 * state actions for the spine. Each key or pad source that goes down remembers the code it sent,
 * and its release gives back that same code. All of them meet in press() and release(), which
 * count the holders of a code, so the game sees one press however many sources hold it. While a
 * capture waits, new input goes to the binding instead of the game. releaseAllKeys() and padLost()
 * drop what is held when releases can no longer be relied on.
 */
#include "host/PlayerInput.h"

#include "host/Host.h"
#include "host/KeyNames.h"
#include "host/Spine.h"
#include "runtime/bridge/Bridge.h"

#include <algorithm>
#include <array>

namespace j2mehost {

namespace {

namespace phone {
inline constexpr int32_t up = -1, down = -2, left = -3, right = -4, fire = -5, leftSoft = -6, rightSoft = -7;
inline constexpr int32_t star = 42, pound = 35;
} // namespace phone

constexpr int32_t confirmAction = 8;
constexpr int32_t pauseAction = 9;
constexpr int32_t triggerPressedAbove = 60;

// Indexed by action number. The 0 at index 8 is confirm, which actionCode answers before it reads
// the table; the last four are state actions, which send no phone key. Pause and back share the
// right softkey, so holding both counts as one press of it.
constexpr std::array<int32_t, actionCount> fixedActionCodes = {phone::up,
                                                               phone::down,
                                                               phone::left,
                                                               phone::right,
                                                               phone::fire,
                                                               phone::leftSoft,
                                                               phone::star,
                                                               phone::pound,
                                                               0,
                                                               phone::rightSoft,
                                                               phone::rightSoft,
                                                               phone::leftSoft,
                                                               0,
                                                               0,
                                                               0,
                                                               0};

// Folds the analogue triggers into the button bits, so they can be bound and captured like
// buttons. A trigger at exactly 60 is not yet pressed.
uint32_t padMask(const PadState& state) {
    uint32_t mask = state.buttons;
    if (state.leftTrigger > triggerPressedAbove) {
        mask |= padBits::leftTrigger;
    }
    if (state.rightTrigger > triggerPressedAbove) {
        mask |= padBits::rightTrigger;
    }
    return mask;
}

} // namespace

void BridgePhoneKeys::pressed(int32_t code) {
    j2me::deliverKeyPressed(code);
}

void BridgePhoneKeys::released(int32_t code) {
    j2me::deliverKeyReleased(code);
}

bool BridgePhoneKeys::inPlay() {
    return j2me::gameInPlay();
}

int32_t actionCode(int32_t action, bool inPlay) {
    if (action < 0 || action >= actionCount) {
        return 0;
    }
    // The confirm button depends on the moment: up, which jumps, during play, and fire, which
    // selects, elsewhere.
    if (action == confirmAction) {
        return inPlay ? phone::up : phone::fire;
    }
    return fixedActionCodes[static_cast<std::size_t>(action)];
}

// Gives the character code of a phone keypad key, or 0 for any other key. The digit keys already
// carry it; numpad 5 becomes '0' + 5 = 53.
int32_t keypadCode(int32_t virtualKey) {
    if (virtualKey >= '0' && virtualKey <= '9') {
        return virtualKey;
    }
    if (virtualKey >= vk::numpad0 && virtualKey <= vk::numpad0 + 9) {
        return '0' + (virtualKey - vk::numpad0);
    }
    if (virtualKey == vk::multiply) {
        return phone::star;
    }
    return virtualKey == vk::divide ? phone::pound : 0;
}

int32_t stickThreshold(int32_t deadzonePercent) {
    // Scales the percentage to the range of a stick axis and rounds down: 30 gives 983010 / 100 =
    // 9830. Multiplying first matters, since 30 / 100 alone would be 0 in whole numbers.
    return deadzonePercent * 32767 / 100;
}

PlayerInput::PlayerInput(Platform& platform, HostSettings& settings, CaptureState& capture, Overlay& overlay,
                         Gamepad& gamepad, PhoneKeys& keys)
    : platform_(platform), settings_(settings), capture_(capture), overlay_(overlay), gamepad_(gamepad),
      keys_(keys) {}

void PlayerInput::openGamepad() {
    gamepadAvailable_ = gamepad_.open();
}

void PlayerInput::press(int32_t code) {
    if (code == 0) {
        return;
    }
    int32_t& count = codeCounts[code];
    // Only the first holder sends the press; later ones just raise the count.
    if (++count == 1) {
        keys_.pressed(code);
        pressOrder.push_back(code);
    }
}

// Sends the release when the last holder lets go. With left held and then right, letting go of
// right sends its release and then presses left again. The remaining newest key is pressed again
// also when an older one is released. Codes that are not held are ignored, so a late release after
// releaseAllKeys() does no harm to the counts.
void PlayerInput::release(int32_t code) {
    auto found = codeCounts.find(code);
    if (code == 0 || found == codeCounts.end() || found->second == 0) {
        return;
    }
    if (--found->second > 0) {
        return;
    }
    codeCounts.erase(found);
    keys_.released(code);
    pressOrder.erase(std::remove(pressOrder.begin(), pressOrder.end(), code), pressOrder.end());
    // The game follows one key at a time: it resumes the key the player still holds.
    if (!pressOrder.empty()) {
        keys_.pressed(pressOrder.back());
    }
}

// While a capture waits nothing reaches the game. ESC cancels a capture, except for the pause
// action, which ESC serves by default and must be able to get back.
// The function keys run the program's shortcuts, so only the state actions may take one.
void PlayerInput::captureKey(int32_t virtualKey) {
    CaptureState& capture = capture_;
    const bool functionKey = virtualKey >= vk::f1 && virtualKey <= vk::f12;
    // Returns without ending the capture, which goes on waiting for another key.
    if (functionKey && capture.action < firstStateAction) {
        return;
    }
    // A key without a name is ignored, as the menu would have no text to show for it.
    if (capture.kind == CaptureKind::Key && !keyName(virtualKey).empty()) {
        if (virtualKey == vk::escape && capture.action != pauseAction) {
            capture.end();
            return;
        }
        // A key serves one action at most, so it is taken from every action before it is assigned.
        // The captured action also loses its former keys: giving it Q leaves Q as its only key,
        // and the action that had Q may end up with none.
        for (std::vector<int32_t>& keys : settings_.keyboard) {
            keys.erase(std::remove(keys.begin(), keys.end(), virtualKey), keys.end());
        }
        settings_.keyboard[static_cast<std::size_t>(capture.action)] = {virtualKey};
        capture.end();
    } else if (capture.kind == CaptureKind::Button && virtualKey == vk::escape) {
        capture.end();
    }
}

void PlayerInput::onKeyDown(int32_t virtualKey) {
    if (capture_.capturing) {
        captureKey(virtualKey);
        return;
    }
    // A key held down can report repeated presses; counting them would leave the code stuck, since
    // only one release follows.
    if (heldKeys.contains(virtualKey)) {
        return;
    }
    int32_t code = 0;
    for (int32_t action = 0; action < actionCount; ++action) {
        const std::vector<int32_t>& keys = settings_.keyboard[static_cast<std::size_t>(action)];
        // The lowest action number wins if a key is bound to several.
        if (std::find(keys.begin(), keys.end(), virtualKey) != keys.end()) {
            code = actionCode(action, keys_.inPlay());
            break;
        }
    }
    // Bindings come first, so a digit bound to an action sends that action's code; the keypad
    // meaning is used when no code was found.
    if (code == 0) {
        code = keypadCode(virtualKey);
    }
    if (code == 0) {
        return;
    }
    // The code is kept because the answer may differ at release: confirm pressed in play sends up,
    // and must release up even if a menu has opened meanwhile.
    heldKeys[virtualKey] = code;
    press(code);
}

void PlayerInput::onKeyUp(int32_t virtualKey) {
    auto found = heldKeys.find(virtualKey);
    if (found == heldKeys.end()) {
        return;
    }
    const int32_t code = found->second;
    heldKeys.erase(found);
    release(code);
}

void PlayerInput::releaseAllKeys() {
    // Each held code is released once, whatever its count, and no remaining key is pressed again.
    // release() is not used, because it would do that and also erase entries from the map being
    // walked.
    for (const auto& [code, count] : codeCounts) {
        if (count > 0) {
            keys_.released(code);
        }
    }
    codeCounts.clear();
    pressOrder.clear();
    heldKeys.clear();
    heldPad.clear();
    releaseStateActions();
}

bool PlayerInput::capturing() const {
    return capture_.capturing;
}

void PlayerInput::updateStateAction(int32_t action, bool down) {
    const uint32_t bit = 1u << (action - firstStateAction);
    // Acts on changes only, as the pad is polled again and again: a held save button saves once.
    if (down == ((heldStateActions & bit) != 0)) {
        return;
    }
    // Flipped before the spine is checked, so the record follows the button even when no spine is
    // set.
    heldStateActions ^= bit;
    if (spine_ == nullptr) {
        return;
    }
    // Rewind needs both edges, as it lasts while held; the other state actions run on the press
    // alone.
    if (action == rewindAction) {
        spine_->holdRewind(down);
    } else if (down) {
        spine_->runStateAction(action);
    }
}

// Rewinding stops with the button that held it, also when the pad is lost or the focus goes.
void PlayerInput::releaseStateActions() {
    for (int32_t action = firstStateAction; action < actionCount; ++action) {
        updateStateAction(action, false);
    }
}

// A pad that stops answering lets go of everything it held.
void PlayerInput::padLost() {
    // The releases are needed only on the first failed read. Later failed probes just move the
    // next probe time. release() leaves heldPad untouched, so walking it here is sound, and it is
    // cleared afterwards.
    if (padConnected) {
        for (const auto& [source, code] : heldPad) {
            release(code);
        }
        heldPad.clear();
        releaseStateActions();
        padButtonsBefore = 0;
    }
    padConnected = false;
    nextPadProbe = platform_.now() + padProbeSeconds;
}

void PlayerInput::captureButton(uint32_t mask) {
    CaptureState& capture = capture_;
    if (capture.kind != CaptureKind::Button) {
        return;
    }
    for (const PadButton& button : padButtons) {
        // Only a button that was up in the previous poll counts. Otherwise the button that
        // confirmed the menu row, still held, would be captured at once.
        if ((mask & button.bit) != 0 && (padButtonsBefore & button.bit) == 0) {
            // As with keys, the button is taken from every action and then becomes the only one of
            // the captured action.
            for (uint32_t& buttons : settings_.gamepad) {
                buttons &= ~button.bit;
            }
            settings_.gamepad[static_cast<std::size_t>(capture.action)] = button.bit;
            capture.end();
            return;
        }
    }
}

// Compares the state of one source with what it held before and sends only the difference. The
// code is fixed at the press, so neither a rebinding nor a change of inPlay() can leave it stuck.
void PlayerInput::updateSource(int32_t source, int32_t action, bool down) {
    auto found = heldPad.find(source);
    if (down && found == heldPad.end()) {
        const int32_t code = actionCode(action, keys_.inPlay());
        heldPad[source] = code;
        press(code);
    } else if (!down && found != heldPad.end()) {
        const int32_t code = found->second;
        heldPad.erase(found);
        release(code);
    }
}

void PlayerInput::updatePadSources(const PadState& state, uint32_t mask) {
    const int32_t threshold = stickThreshold(settings_.deadzone);
    // The stick and the directional pad form one source per direction, so moving from one to the
    // other without a gap sends nothing. These four directions are fixed and ignore the bindings.
    const bool up = (state.buttons & padBits::dpadUp) != 0 || state.stickY > threshold;
    const bool down = (state.buttons & padBits::dpadDown) != 0 || state.stickY < -threshold;
    const bool left = (state.buttons & padBits::dpadLeft) != 0 || state.stickX < -threshold;
    const bool right = (state.buttons & padBits::dpadRight) != 0 || state.stickX > threshold;
    updateSource(0, 0, up);
    updateSource(1, 1, down);
    updateSource(2, 2, left);
    updateSource(3, 3, right);
    for (int32_t action = firstButtonAction; action < firstStateAction; ++action) {
        const uint32_t bound = settings_.gamepad[static_cast<std::size_t>(action)];
        // The offset keeps button sources apart from the direction sources 0 to 3. A button bound
        // to a direction's code still shares its count through press().
        updateSource(action + buttonSourceOffset, action, (mask & bound) != 0);
    }
    for (int32_t action = firstStateAction; action < actionCount; ++action) {
        const uint32_t bound = settings_.gamepad[static_cast<std::size_t>(action)];
        updateStateAction(action, (mask & bound) != 0);
    }
}

void PlayerInput::pollGamepad() {
    if (!gamepadAvailable_) {
        return;
    }
    // A missing pad is looked for only once per probe interval, while a connected one is read on
    // every poll.
    if (!padConnected && platform_.now() < nextPadProbe) {
        return;
    }
    PadState state;
    if (!gamepad_.read(state)) {
        padLost();
        return;
    }
    if (!padConnected) {
        overlay_.showToast("Gamepad connected");
    }
    padConnected = true;
    const uint32_t mask = padMask(state);
    // The held sources stay as they are during a capture; the first poll after it compares them
    // with the pad and sends any releases due.
    if (capture_.capturing) {
        captureButton(mask);
        // Stored after the comparison in captureButton, which needs the previous poll's buttons to
        // recognise a new press.
        padButtonsBefore = mask;
        return;
    }
    updatePadSources(state, mask);
    padButtonsBefore = mask;
}

} // namespace j2mehost
