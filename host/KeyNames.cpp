/*
 * Translates key and pad button names to numbers and back. Letters, digits, function keys and the
 * number pad are computed from their ranges, and the remaining keys come from one table that
 * serves both directions. A name that keyName returns is therefore read back by keyFromName as the
 * same key.
 */
#include "host/KeyNames.h"

#include "host/Text.h"

namespace j2mehost {

namespace {

struct NamedKey {
    std::string_view name;
    int32_t key;
};

// Names must be in upper case, because keyFromName raises its input before comparing. Both names
// and numbers must stay unique, as each lookup takes the first match.
constexpr NamedKey namedKeys[] = {{"LEFT", 37},      {"RIGHT", 39},      {"UP", 38},     {"DOWN", 40},
                                  {"SPACE", 32},     {"ENTER", 13},      {"ESC", 27},    {"TAB", 9},
                                  {"BACKSPACE", 8},  {"SHIFT", 16},      {"CTRL", 17},   {"ALT", 18},
                                  {"LSHIFT", 160},   {"RSHIFT", 161},    {"LCTRL", 162}, {"RCTRL", 163},
                                  {"INSERT", 45},    {"DELETE", 46},     {"HOME", 36},   {"END", 35},
                                  {"PAGEUP", 33},    {"PAGEDOWN", 34},   {"COMMA", 188}, {"PERIOD", 190},
                                  {"SLASH", 191},    {"SEMICOLON", 186}, {"QUOTE", 222}, {"LBRACKET", 219},
                                  {"RBRACKET", 221}, {"MINUS", 189},     {"EQUALS", 187}};

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// "F" and a number 1..24 made of digits only.
int32_t functionKeyFromName(std::string_view name) {
    // The length limit leaves at most three digits, so the number cannot overflow.
    if (name.size() < 2 || name.size() > 4 || name[0] != 'F') {
        return 0;
    }
    int32_t number = 0;
    for (char c : name.substr(1)) {
        if (!isDigit(c)) {
            return 0;
        }
        number = number * 10 + (c - '0');
    }
    // F1 is 112, so F12 becomes 111 + 12 = 123; F0 and F25 give 0.
    return number >= 1 && number <= 24 ? 111 + number : 0;
}

} // namespace

int32_t keyFromName(std::string_view rawName) {
    const std::string name = upperCase(trimBlanks(rawName));
    // For letters and digits the virtual key equals the ASCII code, so "a" gives 65. A lone "F" is
    // the letter and ends here.
    if (name.size() == 1 && ((name[0] >= 'A' && name[0] <= 'Z') || isDigit(name[0]))) {
        return static_cast<unsigned char>(name[0]);
    }
    if (int32_t function = functionKeyFromName(name)) {
        return function;
    }
    if (name.size() == 7 && name.starts_with("NUMPAD") && isDigit(name[6])) {
        return vk::numpad0 + (name[6] - '0');
    }
    for (const NamedKey& entry : namedKeys) {
        if (entry.name == name) {
            return entry.key;
        }
    }
    return 0;
}

std::string keyName(int32_t key) {
    if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) {
        return std::string(1, static_cast<char>(key));
    }
    if (key >= 112 && key <= 135) {
        return "F" + std::to_string(key - 111);
    }
    if (key >= 96 && key <= 105) {
        return "NUMPAD" + std::to_string(key - 96);
    }
    for (const NamedKey& entry : namedKeys) {
        if (entry.key == key) {
            return std::string(entry.name);
        }
    }
    return {};
}

uint32_t buttonFromName(std::string_view name) {
    for (const PadButton& button : padButtons) {
        if (button.name == name) {
            return button.bit;
        }
    }
    return 0;
}

// Bits without an entry are ignored. Mask 0x1100 with separator "+" gives "A+LB", and mask 0 gives
// an empty string.
std::string buttonNames(uint32_t mask, std::string_view separator) {
    std::string names;
    for (const PadButton& button : padButtons) {
        if ((mask & button.bit) != 0) {
            if (!names.empty()) {
                names += separator;
            }
            names += button.name;
        }
    }
    return names;
}

} // namespace j2mehost
