/*
 * Checks the pure conversions that let SDL input pass for Windows input: key numbers, the routing
 * of key presses, and stick and trigger values. Nothing is opened and no state is shared, so each
 * row stands alone. The rest of the program can then work with one numbering, whichever system
 * delivered the event.
 */
#include "host/sdl/SdlKeys.h"
#include "host/KeyNames.h"
#include "host/sdl/SdlGamepad.h"

#include <gtest/gtest.h>

namespace j2mehost {
namespace {

struct KeyCase {
    SDL_Keycode key;
    SDL_Scancode scancode;
    int32_t expected;
};

TEST(SdlKeys, MapToTheNumbersAWindowsKeyDownReports) {
    // The typed character decides first, and the key's position helps only when the character has
    // no number of its own. Left and right modifiers share a number, as do the two Enter keys, but
    // keypad digits differ from the digit row: 5 is 101 on the keypad. F1 to F24 run from 112 to
    // 135 without a gap, although SDL's own codes jump between F12 and F13. A key with no
    // counterpart here, such as mute, gives 0.
    const KeyCase cases[] = {
        {SDLK_a, SDL_SCANCODE_A, 'A'},
        {SDLK_z, SDL_SCANCODE_Z, 'Z'},
        {SDLK_q, SDL_SCANCODE_A, 'Q'}, // a French layout: the key types q, as on Windows
        {SDLK_0, SDL_SCANCODE_0, '0'},
        {SDLK_9, SDL_SCANCODE_9, '9'},
        {0xE9, SDL_SCANCODE_2, '2'}, // é on the digit row: the key's position stands in
        {SDLK_UP, SDL_SCANCODE_UP, vk::up},
        {SDLK_DOWN, SDL_SCANCODE_DOWN, vk::down},
        {SDLK_LEFT, SDL_SCANCODE_LEFT, vk::left},
        {SDLK_RIGHT, SDL_SCANCODE_RIGHT, vk::right},
        {SDLK_SPACE, SDL_SCANCODE_SPACE, vk::space},
        {SDLK_RETURN, SDL_SCANCODE_RETURN, vk::enter},
        {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, vk::enter},
        {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, vk::escape},
        {SDLK_TAB, SDL_SCANCODE_TAB, vk::tab},
        {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, vk::backspace},
        {SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, 16},
        {SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, 16},
        {SDLK_LCTRL, SDL_SCANCODE_LCTRL, 17},
        {SDLK_RCTRL, SDL_SCANCODE_RCTRL, 17},
        {SDLK_LALT, SDL_SCANCODE_LALT, 18},
        {SDLK_RALT, SDL_SCANCODE_RALT, 18},
        {SDLK_F1, SDL_SCANCODE_F1, 112},
        {SDLK_F10, SDL_SCANCODE_F10, 121},
        {SDLK_F12, SDL_SCANCODE_F12, 123},
        {SDLK_F13, SDL_SCANCODE_F13, 124},
        {SDLK_F24, SDL_SCANCODE_F24, 135},
        {SDLK_KP_0, SDL_SCANCODE_KP_0, 96},
        {SDLK_KP_5, SDL_SCANCODE_KP_5, 101},
        {SDLK_KP_9, SDL_SCANCODE_KP_9, 105},
        {SDLK_KP_MULTIPLY, SDL_SCANCODE_KP_MULTIPLY, 106},
        {SDLK_KP_DIVIDE, SDL_SCANCODE_KP_DIVIDE, 111},
        {SDLK_COMMA, SDL_SCANCODE_COMMA, 188},
        {SDLK_PERIOD, SDL_SCANCODE_PERIOD, 190},
        {SDLK_SLASH, SDL_SCANCODE_SLASH, 191},
        {SDLK_SEMICOLON, SDL_SCANCODE_SEMICOLON, 186},
        {SDLK_QUOTE, SDL_SCANCODE_APOSTROPHE, 222},
        {SDLK_LEFTBRACKET, SDL_SCANCODE_LEFTBRACKET, 219},
        {SDLK_RIGHTBRACKET, SDL_SCANCODE_RIGHTBRACKET, 221},
        {SDLK_MINUS, SDL_SCANCODE_MINUS, 189},
        {SDLK_EQUALS, SDL_SCANCODE_EQUALS, 187},
        {SDLK_INSERT, SDL_SCANCODE_INSERT, 45},
        {SDLK_DELETE, SDL_SCANCODE_DELETE, 46},
        {SDLK_HOME, SDL_SCANCODE_HOME, 36},
        {SDLK_END, SDL_SCANCODE_END, 35},
        {SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, 33},
        {SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, 34},
        {SDLK_AUDIOMUTE, SDL_SCANCODE_AUDIOMUTE, 0},
    };
    for (const KeyCase& c : cases) {
        EXPECT_EQ(virtualKeyFromSdl(c.key, c.scancode), c.expected) << SDL_GetScancodeName(c.scancode);
    }
}

TEST(SdlKeys, OnlyAltEnterAndF10AreSystemKeys) {
    // The second argument tells whether Alt is held. F10 takes the system route either way, Enter
    // only with Alt.
    EXPECT_EQ(routeKeyDown(vk::enter, true), KeyRoute::System);
    EXPECT_EQ(routeKeyDown(vk::f10, false), KeyRoute::System);
    EXPECT_EQ(routeKeyDown(vk::f10, true), KeyRoute::System);
    EXPECT_EQ(routeKeyDown(vk::enter, false), KeyRoute::Ordinary);
    EXPECT_EQ(routeKeyDown(vk::alt, true), KeyRoute::Ordinary); // Alt alone reaches the game as 18
    EXPECT_EQ(routeKeyDown('A', true), KeyRoute::Ordinary);
    // 112 + 3 is F4, so even Alt+F4 goes the ordinary way.
    EXPECT_EQ(routeKeyDown(vk::f1 + 3, true), KeyRoute::Ordinary);
}

TEST(SdlPadValues, StickAndTriggersInTheXInputLayout) {
    // The sign is flipped because the two systems count up in opposite directions. Only -32768
    // needs a limit, as 32768 does not fit 16 bits; 32767 simply becomes -32767.
    const int16_t stickCases[][2] = {
        {-32768, 32767}, {32767, -32767}, {0, 0}, {-13107, 13107}, {13106, -13106}};
    for (const auto& c : stickCases) {
        EXPECT_EQ(xinputStickY(c[0]), c[1]) << c[0];
    }
    // The value is scaled by 255 / 32767 and the fraction dropped: 7838 gives 60.997 and so 60,
    // while 7839 gives 61.005 and so 61. Rounding instead would turn 16384, at 127.504, into 128.
    // A negative value reads as 0.
    const int16_t triggerCases[][2] = {{0, 0}, {32767, 255}, {7838, 60}, {7839, 61}, {-5, 0}, {16384, 127}};
    for (const auto& c : triggerCases) {
        EXPECT_EQ(xinputTrigger(c[0]), c[1]) << c[0];
    }
}

} // namespace
} // namespace j2mehost
