#pragma once
// The pad through SDL's game controller layer, read as the XInput layout: SDL names buttons by
// the Xbox pad's positions already; its stick's Y grows downwards and its triggers run 0..32767.
// Pads may come and go at any time; up to four are kept open and the first still attached is
// the one read.

#include "host/PlayerInput.h"

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace j2mehost {

// XInput's stick Y (up positive) from SDL's (down positive); SDL's top value has no negation.
int16_t xinputStickY(int16_t sdlY);
// XInput's trigger byte 0..255 from SDL's trigger axis 0..32767.
uint8_t xinputTrigger(int16_t sdlTrigger);
// XInput's button bits for the controller's buttons.
uint16_t xinputButtons(SDL_GameController* controller);

class SdlGamepad final : public Gamepad {
public:
    static constexpr std::size_t padSlots = 4;

    SdlGamepad() = default;
    ~SdlGamepad() override;
    SdlGamepad(const SdlGamepad&) = delete;
    SdlGamepad& operator=(const SdlGamepad&) = delete;

    bool open() override;
    bool read(PadState& state) override;

private:
    void closeDetached();
    // True when a pad was opened.
    bool openArrived();
    bool isOpen(SDL_JoystickID id) const;

    std::vector<SDL_GameController*> controllers_;
    bool started_ = false;
};

} // namespace j2mehost
