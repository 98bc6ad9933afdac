#pragma once
// The names of keyboard keys and pad buttons as the settings file and the options menu show them,
// and the actions the player can bind: twelve that give the game its phone keys, then four that
// the desktop program serves itself (the state slots and rewind).
//
// Keys are identified by Windows virtual-key numbers on every system, so a settings file moves
// between systems unchanged; a backend translates its own key identifiers into these numbers.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace j2mehost {

inline constexpr int actionCount = 16;
// Settings-file names of the actions, in index order.
inline constexpr std::array<std::string_view, actionCount> actionNames = {
    "jump",    "block", "left", "right",        "attack",     "veyralust",  "star",      "pound",
    "confirm", "pause", "back", "left_softkey", "quick_save", "quick_load", "next_slot", "rewind"};
// The first action the program serves itself; the phone never sees a key bound to one of these.
inline constexpr int firstStateAction = 12;
inline constexpr int quickSaveAction = 12, quickLoadAction = 13, nextSlotAction = 14, rewindAction = 15;
// The first action the pad's buttons can serve; the d-pad and stick serve the four before it.
inline constexpr int firstButtonAction = 4;

// Virtual-key numbers the host itself treats specially.
namespace vk {
inline constexpr int32_t backspace = 8, tab = 9, enter = 13, shift = 16, control = 17, alt = 18, escape = 27;
inline constexpr int32_t letterR = 'R';
inline constexpr int32_t space = 32, left = 37, up = 38, right = 39, down = 40;
inline constexpr int32_t numpad0 = 96, multiply = 106, divide = 111, f1 = 112, f10 = 121, f12 = 123;
} // namespace vk

struct PadButton {
    std::string_view name;
    uint32_t bit;
};
// In the fixed order used for listing, parsing and capturing. The first ten are the pad's own
// button bits; LT and RT stand for the triggers pulled past a threshold.
inline constexpr std::array<PadButton, 12> padButtons = {{{"A", 0x1000},
                                                          {"B", 0x2000},
                                                          {"X", 0x4000},
                                                          {"Y", 0x8000},
                                                          {"LB", 0x100},
                                                          {"RB", 0x200},
                                                          {"START", 0x10},
                                                          {"BACK", 0x20},
                                                          {"LS", 0x40},
                                                          {"RS", 0x80},
                                                          {"LT", 0x10000},
                                                          {"RT", 0x20000}}};

// The virtual key a name stands for (trimmed, any case), or 0 when it names none.
int32_t keyFromName(std::string_view name);
// The name of a virtual key, or empty when it has none.
std::string keyName(int32_t key);
// The bit of a button name written exactly in upper case, or 0.
uint32_t buttonFromName(std::string_view name);
// The names of the buttons in the mask, in the fixed order, joined by the separator.
std::string buttonNames(uint32_t mask, std::string_view separator);

} // namespace j2mehost
