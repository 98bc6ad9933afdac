#include "host/WindowEvents.h"

#include "host/GameLink.h"
#include "host/Host.h"
#include "host/KeyNames.h"
#include "host/Shortcuts.h"
#include "runtime/bridge/Bridge.h"

namespace j2mehost {

namespace {

bool isFunctionKey(int32_t key) {
    return key >= vk::f1 && key <= vk::f12;
}

} // namespace

void WindowEvents::closeRequested() {
    host_.quitRequested = true;
}

void WindowEvents::quitReceived() {
    host_.quitRequested = true;
}

void WindowEvents::activationChanged(bool active, bool minimized) {
    const bool running = !host_.settings.pauseOnFocusLoss || (active && !minimized);
    if (!active) {
        host_.input().releaseAllKeys();
    }
    if (running == host_.focusRunning) {
        return;
    }
    host_.focusRunning = running;
    host_.input().releaseAllKeys();
    if (running) {
        j2me::resumeGame();
    } else {
        j2me::pauseGame();
    }
}

void WindowEvents::resized() {
    if (host_.windowReady) {
        applyWindowShape(host_);
    }
}

void WindowEvents::paintRequested() {
    presentGame(host_);
}

void WindowEvents::keyDown(int32_t virtualKey, bool repeat) {
    if (repeat) {
        return;
    }
    if (isFunctionKey(virtualKey)) {
        runShortcut(host_, virtualKey);
    } else {
        host_.input().onKeyDown(virtualKey);
    }
}

void WindowEvents::keyUp(int32_t virtualKey) {
    host_.input().onKeyUp(virtualKey);
}

bool WindowEvents::systemKeyDown(int32_t virtualKey, bool altHeld, bool repeat) {
    // A held Alt+Enter or F10 must not switch back and forth with the key's auto-repeat.
    if (virtualKey == vk::enter && altHeld) {
        if (!repeat) {
            switchFullscreen(host_, !host_.settings.fullscreen);
        }
        return true;
    }
    if (virtualKey == vk::f10) {
        if (!repeat) {
            runShortcut(host_, vk::f10);
        }
        return true;
    }
    return false;
}

} // namespace j2mehost
