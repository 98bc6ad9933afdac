#pragma once
// The pad through XInput, whose library is looked for at run time (the newest first), so the
// program starts on systems without it.

#include "host/PlayerInput.h"

#include <windows.h>

namespace j2mehost {

class Win32Gamepad final : public Gamepad {
public:
    Win32Gamepad() = default;
    ~Win32Gamepad() override;
    Win32Gamepad(const Win32Gamepad&) = delete;
    Win32Gamepad& operator=(const Win32Gamepad&) = delete;

    bool open() override;
    bool read(PadState& state) override;

private:
    using GetStateFunction = DWORD(WINAPI*)(DWORD userIndex, void* state);

    HMODULE library_ = nullptr;
    GetStateFunction getState_ = nullptr;
};

} // namespace j2mehost
