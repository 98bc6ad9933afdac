#pragma once
// SDL's keys as Windows virtual-key numbers, the numbers a Windows key-down reports, so that
// bindings and the settings file are the same on every system.

#include <SDL.h>

#include <cstdint>

namespace j2mehost {

// The virtual key for a key event's key code and scan code; 0 for keys without one. Letters,
// digits and punctuation follow the key code (what the key types in the current layout), the
// rest the scan code. Left and right Shift, Ctrl and Alt give the plain 16, 17 and 18.
int32_t virtualKeyFromSdl(SDL_Keycode key, SDL_Scancode scancode);

// How a key-down is routed: Alt+Enter (fullscreen) and F10 are system keys and never reach the
// game; every other key, Alt alone and keys pressed with Alt included, goes the ordinary way.
enum class KeyRoute { Ordinary, System };
KeyRoute routeKeyDown(int32_t virtualKey, bool altHeld);

} // namespace j2mehost
