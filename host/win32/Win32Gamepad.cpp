/*
 * Loads the first XInput library that exports XInputGetState, then polls it for a connected pad.
 * open() has to succeed before read() can return true, and the function pointer is valid only
 * while the library stays loaded, until the destructor.
 */
#include "host/win32/Win32Gamepad.h"

#include <xinput.h>

namespace j2mehost {

Win32Gamepad::~Win32Gamepad() {
    if (library_ != nullptr) {
        FreeLibrary(library_);
    }
}

bool Win32Gamepad::open() {
    if (getState_ != nullptr) {
        return true;
    }
    for (const wchar_t* name : {L"xinput1_4.dll", L"xinput1_3.dll", L"xinput9_1_0.dll"}) {
        library_ = LoadLibraryW(name);
        if (library_ == nullptr) {
            continue;
        }
        getState_ = reinterpret_cast<GetStateFunction>(
            reinterpret_cast<void*>(GetProcAddress(library_, "XInputGetState")));
        if (getState_ != nullptr) {
            return true;
        }
        // Let go of a library without the function before trying the next name; the null keeps the
        // destructor from freeing it again.
        FreeLibrary(library_);
        library_ = nullptr;
    }
    return false;
}

bool Win32Gamepad::read(PadState& state) {
    if (getState_ == nullptr) {
        return false;
    }
    // The lowest connected slot wins on each read; with no pad, state is left untouched.
    for (DWORD user = 0; user < XUSER_MAX_COUNT; ++user) {
        XINPUT_STATE pad{};
        if (getState_(user, &pad) == ERROR_SUCCESS) {
            state.buttons = pad.Gamepad.wButtons;
            state.leftTrigger = pad.Gamepad.bLeftTrigger;
            state.rightTrigger = pad.Gamepad.bRightTrigger;
            state.stickX = pad.Gamepad.sThumbLX;
            state.stickY = pad.Gamepad.sThumbLY;
            return true;
        }
    }
    return false;
}

} // namespace j2mehost
