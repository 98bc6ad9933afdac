/*
 * Translates an SDL key event into a Windows virtual-key number and decides whether a key-down is
 * a system key. virtualKeyFromSdl() tries a chain of lookups, from keys fixed by their position to
 * keys named by the character they type, and ends with the US position. Each lookup answers 0 for
 * a key it does not cover, which passes the key on to the next. There is no state, so the result
 * depends on the arguments alone.
 */
#include "host/sdl/SdlKeys.h"

#include "host/KeyNames.h"

namespace j2mehost {

namespace {

// The sdl field holds a key code in the punctuation table and a scan code in the other tables, so
// a table must be searched with the matching kind.
struct KeyPair {
    int32_t sdl;
    int32_t virtualKey;
};

// Characters that Windows reports under the US layout's punctuation keys.
constexpr KeyPair punctuation[] = {
    {SDLK_SEMICOLON, 186}, {SDLK_EQUALS, 187},       {SDLK_COMMA, 188},     {SDLK_MINUS, 189},
    {SDLK_PERIOD, 190},    {SDLK_SLASH, 191},        {SDLK_BACKQUOTE, 192}, {SDLK_LEFTBRACKET, 219},
    {SDLK_BACKSLASH, 220}, {SDLK_RIGHTBRACKET, 221}, {SDLK_QUOTE, 222},
};

// Keys that are the same in every layout, by position.
constexpr KeyPair byScancode[] = {
    {SDL_SCANCODE_BACKSPACE, 8},      {SDL_SCANCODE_TAB, 9},           {SDL_SCANCODE_RETURN, 13},
    {SDL_SCANCODE_KP_ENTER, 13},      {SDL_SCANCODE_LSHIFT, 16},       {SDL_SCANCODE_RSHIFT, 16},
    {SDL_SCANCODE_LCTRL, 17},         {SDL_SCANCODE_RCTRL, 17},        {SDL_SCANCODE_LALT, 18},
    {SDL_SCANCODE_RALT, 18},          {SDL_SCANCODE_PAUSE, 19},        {SDL_SCANCODE_CAPSLOCK, 20},
    {SDL_SCANCODE_ESCAPE, 27},        {SDL_SCANCODE_SPACE, 32},        {SDL_SCANCODE_PAGEUP, 33},
    {SDL_SCANCODE_PAGEDOWN, 34},      {SDL_SCANCODE_END, 35},          {SDL_SCANCODE_HOME, 36},
    {SDL_SCANCODE_LEFT, 37},          {SDL_SCANCODE_UP, 38},           {SDL_SCANCODE_RIGHT, 39},
    {SDL_SCANCODE_DOWN, 40},          {SDL_SCANCODE_PRINTSCREEN, 44},  {SDL_SCANCODE_INSERT, 45},
    {SDL_SCANCODE_DELETE, 46},        {SDL_SCANCODE_LGUI, 91},         {SDL_SCANCODE_RGUI, 92},
    {SDL_SCANCODE_APPLICATION, 93},   {SDL_SCANCODE_KP_MULTIPLY, 106}, {SDL_SCANCODE_KP_PLUS, 107},
    {SDL_SCANCODE_KP_MINUS, 109},     {SDL_SCANCODE_KP_PERIOD, 110},   {SDL_SCANCODE_KP_DIVIDE, 111},
    {SDL_SCANCODE_NUMLOCKCLEAR, 144}, {SDL_SCANCODE_SCROLLLOCK, 145},
};

int32_t keypadDigit(SDL_Scancode scancode) {
    if (scancode == SDL_SCANCODE_KP_0) {
        return vk::numpad0;
    }
    // SDL numbers the pad's 1 to 9 in a row with 0 after 9, hence the separate test above. KP_5
    // gives numpad0 + 1 + 4.
    if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_9) {
        return vk::numpad0 + 1 + (scancode - SDL_SCANCODE_KP_1);
    }
    return 0;
}

int32_t functionKey(SDL_Scancode scancode) {
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12) {
        return vk::f1 + (scancode - SDL_SCANCODE_F1);
    }
    // F13 does not follow F12 in SDL's scan codes, so the upper half is a second range: F13 gives
    // f1 + 12.
    if (scancode >= SDL_SCANCODE_F13 && scancode <= SDL_SCANCODE_F24) {
        return vk::f1 + 12 + (scancode - SDL_SCANCODE_F13);
    }
    return 0;
}

// The US layout's character keys by position.
constexpr KeyPair punctuationPositions[] = {
    {SDL_SCANCODE_SEMICOLON, 186},    {SDL_SCANCODE_EQUALS, 187},      {SDL_SCANCODE_COMMA, 188},
    {SDL_SCANCODE_MINUS, 189},        {SDL_SCANCODE_PERIOD, 190},      {SDL_SCANCODE_SLASH, 191},
    {SDL_SCANCODE_GRAVE, 192},        {SDL_SCANCODE_LEFTBRACKET, 219}, {SDL_SCANCODE_BACKSLASH, 220},
    {SDL_SCANCODE_RIGHTBRACKET, 221}, {SDL_SCANCODE_APOSTROPHE, 222},
};

int32_t characterPosition(SDL_Scancode scancode) {
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
        return 'A' + (scancode - SDL_SCANCODE_A);
    }
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) {
        return '1' + (scancode - SDL_SCANCODE_1);
    }
    // SDL places 0 after 9, as on the keyboard's digit row, so it falls outside the range above.
    if (scancode == SDL_SCANCODE_0) {
        return '0';
    }
    for (const KeyPair& pair : punctuationPositions) {
        if (pair.sdl == scancode) {
            return pair.virtualKey;
        }
    }
    return 0;
}

int32_t characterKey(SDL_Keycode key) {
    // SDL's letter key codes are lowercase ASCII and the virtual keys uppercase: 'q' (113) becomes
    // 'Q' (81).
    if (key >= SDLK_a && key <= SDLK_z) {
        return 'A' + (key - SDLK_a);
    }
    if (key >= SDLK_0 && key <= SDLK_9) {
        // Digit key codes are ASCII, which is also their virtual-key number.
        return key;
    }
    for (const KeyPair& pair : punctuation) {
        if (pair.sdl == key) {
            return pair.virtualKey;
        }
    }
    return 0;
}

} // namespace

int32_t virtualKeyFromSdl(SDL_Keycode key, SDL_Scancode scancode) {
    // The key pad's digits come first: their key codes do not depend on Num Lock, and their
    // scan codes are distinct from the digit row's.
    if (int32_t digit = keypadDigit(scancode); digit != 0) {
        return digit;
    }
    if (int32_t function = functionKey(scancode); function != 0) {
        return function;
    }
    for (const KeyPair& pair : byScancode) {
        if (pair.sdl == scancode) {
            return pair.virtualKey;
        }
    }
    // The typed character goes before the position: on a French layout the key at the US Q
    // position types 'a' and gives 65, not 81. A German ü matches nothing here and falls through
    // to its position, the left bracket, which gives 219.
    if (int32_t character = characterKey(key); character != 0) {
        return character;
    }
    // A layout whose key types a character Windows has no number for (an accented letter) still
    // has the key's US position.
    return characterPosition(scancode);
}

KeyRoute routeKeyDown(int32_t virtualKey, bool altHeld) {
    // Enter is a system key only together with Alt, F10 with or without it.
    if ((virtualKey == vk::enter && altHeld) || virtualKey == vk::f10) {
        return KeyRoute::System;
    }
    return KeyRoute::Ordinary;
}

} // namespace j2mehost
