/*
 * Routes window events to the key input, the spine or the game's pause and resume. Key presses are
 * sorted by the bindings in the settings, which are looked up at each event, so a changed binding
 * counts from the next key on. The shared focusRunning_ flag holds the last outcome of the focus
 * rule, so the game is paused or resumed only when that outcome changes.
 */
#include "host/WindowEvents.h"

#include "host/KeyNames.h"
#include "host/Services.h"
#include "host/Settings.h"
#include "host/Spine.h"
#include "runtime/bridge/Bridge.h"

namespace j2mehost {

namespace {

bool isFunctionKey(int32_t key) {
    return key >= vk::f1 && key <= vk::f12;
}

} // namespace

void WindowEvents::closeRequested() {
    spine_.requestQuit();
}

void WindowEvents::quitReceived() {
    spine_.requestQuit();
}

void WindowEvents::activationChanged(bool active, bool minimized) {
    const bool running = !settings_.pauseOnFocusLoss || (active && !minimized);
    // A key let go while another window has the focus may send no release here, so held keys and
    // rewind end even when the game plays on.
    if (!active) {
        input_.releaseAllKeys();
        spine_.holdRewind(false);
    }
    if (running == focusRunning_) {
        return;
    }
    focusRunning_ = running;
    input_.releaseAllKeys();
    if (running) {
        j2me::resumeGame();
    } else {
        j2me::pauseGame();
    }
}

void WindowEvents::resized() {
    spine_.windowResized();
}

void WindowEvents::paintRequested() {
    spine_.presentPicture();
}

void WindowEvents::keyDown(int32_t virtualKey, bool repeat) {
    if (repeat) {
        return;
    }
    // A capture takes any key, function keys too, so the state actions can be bound to them.
    if (input_.capturing()) {
        input_.onKeyDown(virtualKey);
        return;
    }
    // The binding is looked up before the function-key test, so a function key bound to a state
    // action runs that action and not its shortcut.
    const int32_t action = keyboardAction(settings_, virtualKey);
    if (action == rewindAction) {
        spine_.holdRewind(true);
    } else if (action >= firstStateAction) {
        spine_.runStateAction(action);
    } else if (isFunctionKey(virtualKey)) {
        spine_.runFunctionKey(virtualKey);
    } else {
        input_.onKeyDown(virtualKey);
    }
}

void WindowEvents::keyUp(int32_t virtualKey) {
    if (keyboardAction(settings_, virtualKey) == rewindAction) {
        spine_.holdRewind(false);
        return;
    }
    input_.onKeyUp(virtualKey);
}

bool WindowEvents::systemKeyDown(int32_t virtualKey, bool altHeld, bool repeat) {
    // A held Alt+Enter or F10 must not switch back and forth with the key's auto-repeat.
    if (virtualKey == vk::enter && altHeld) {
        if (!repeat) {
            spine_.setFullscreen(!settings_.fullscreen);
        }
        // Repeats count as handled too, which keeps the system's default handling from running on
        // them.
        return true;
    }
    if (virtualKey == vk::f10) {
        if (!repeat) {
            spine_.runFunctionKey(vk::f10);
        }
        return true;
    }
    return false;
}

} // namespace j2mehost
