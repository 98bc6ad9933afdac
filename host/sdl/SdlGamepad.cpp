/*
 * Polls SDL for game controllers and turns the state of one of them into a PadState in XInput's
 * layout. open() starts SDL's controller subsystem and has to succeed before read() reports
 * anything. Each read() then updates SDL, closes pads that were unplugged, opens new ones and
 * converts the buttons and axes of the front entry of controllers_. The destructor closes what is
 * still open.
 */
#include "host/sdl/SdlGamepad.h"

#include <algorithm>
#include <array>

namespace j2mehost {

namespace {

struct ButtonBit {
    SDL_GameControllerButton button;
    uint16_t bit;
};

constexpr std::array<ButtonBit, 14> buttonBits = {{
    {SDL_CONTROLLER_BUTTON_DPAD_UP, 0x0001},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, 0x0002},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, 0x0004},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 0x0008},
    {SDL_CONTROLLER_BUTTON_START, 0x0010},
    {SDL_CONTROLLER_BUTTON_BACK, 0x0020},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, 0x0040},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, 0x0080},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 0x0100},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 0x0200},
    {SDL_CONTROLLER_BUTTON_A, 0x1000},
    {SDL_CONTROLLER_BUTTON_B, 0x2000},
    {SDL_CONTROLLER_BUTTON_X, 0x4000},
    {SDL_CONTROLLER_BUTTON_Y, 0x8000},
}};

} // namespace

int16_t xinputStickY(int16_t sdlY) {
    // Negating in 32 bits matters for -32768: it becomes 32768, which int16_t cannot hold, so it
    // is capped at 32767.
    return static_cast<int16_t>(std::min(-static_cast<int32_t>(sdlY), 32767));
}

uint8_t xinputTrigger(int16_t sdlTrigger) {
    // Negative values count as released. Multiplying before dividing keeps the precision: 16384 *
    // 255 / 32767 gives 127, and 32767 gives 255.
    return static_cast<uint8_t>(std::max<int32_t>(sdlTrigger, 0) * 255 / 32767);
}

uint16_t xinputButtons(SDL_GameController* controller) {
    uint16_t buttons = 0;
    for (const ButtonBit& entry : buttonBits) {
        if (SDL_GameControllerGetButton(controller, entry.button) != 0) {
            buttons |= entry.bit;
        }
    }
    return buttons;
}

SdlGamepad::~SdlGamepad() {
    // The handles belong to the subsystem, so they are closed before it is shut down.
    for (SDL_GameController* controller : controllers_) {
        SDL_GameControllerClose(controller);
    }
    if (started_) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
}

bool SdlGamepad::open() {
    if (started_) {
        return true;
    }
    // XInput answers whichever window has the focus; so does the pad here.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // A failed start leaves started_ false, so open() can be tried again and the destructor has
    // nothing to undo.
    started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    return started_;
}

bool SdlGamepad::isOpen(SDL_JoystickID id) const {
    return std::any_of(controllers_.begin(), controllers_.end(), [id](SDL_GameController* controller) {
        // Compares instance ids because a device index shifts as pads come and go.
        return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller)) == id;
    });
}

void SdlGamepad::closeDetached() {
    // erase_if keeps the order of the rest, so the pad opened earliest among those still attached
    // stays at the front.
    std::erase_if(controllers_, [](SDL_GameController* controller) {
        if (SDL_GameControllerGetAttached(controller)) {
            return false;
        }
        SDL_GameControllerClose(controller);
        return true;
    });
}

bool SdlGamepad::openArrived() {
    bool opened = false;
    const int devices = SDL_NumJoysticks();
    for (int index = 0; index < devices && controllers_.size() < padSlots; ++index) {
        if (!SDL_IsGameController(index) || isOpen(SDL_JoystickGetDeviceInstanceID(index))) {
            continue;
        }
        if (SDL_GameController* controller = SDL_GameControllerOpen(index)) {
            controllers_.push_back(controller);
            opened = true;
        }
    }
    return opened;
}

bool SdlGamepad::read(PadState& state) {
    if (!started_) {
        return false;
    }
    // Takes in pads that came or went since the last look, and their newest state.
    SDL_GameControllerUpdate();
    // Closing first frees slots for pads that arrived in the same update.
    closeDetached();
    if (openArrived()) {
        // Opening sets a trigger to its resting value until the pad's state is read again.
        SDL_GameControllerUpdate();
    }
    // With no pad, state is left untouched.
    if (controllers_.empty()) {
        return false;
    }
    SDL_GameController* pad = controllers_.front();
    state.buttons = xinputButtons(pad);
    state.leftTrigger = xinputTrigger(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT));
    state.rightTrigger = xinputTrigger(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
    state.stickX = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX);
    state.stickY = xinputStickY(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY));
    return true;
}

} // namespace j2mehost
