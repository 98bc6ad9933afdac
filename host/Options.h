#pragma once
// The services through which the game's PC options menu reads and changes the host's settings:
// four pages (Display, Audio, Keyboard, Gamepad) of labelled rows with their current values.
// Texts are UTF-8.

#include <cstdint>
#include <string>

namespace j2mehost {

class Host;

class OptionsServices {
public:
    explicit OptionsServices(Host& host) : host_(host) {}

    // A key or button capture is waiting for the player's input.
    bool capturing() const;
    int32_t itemCount(int32_t page) const;
    std::string itemLabel(int32_t page, int32_t item) const;
    std::string itemValue(int32_t page, int32_t item) const;
    // dir: -1 left, +1 right, 0 confirm.
    void change(int32_t page, int32_t item, int32_t dir);
    // Ends any capture and writes the settings file.
    void commit();

private:
    void changeDisplay(int32_t item, int32_t dir);
    void changeAudio(int32_t item, int32_t dir);
    void changeKeyboard(int32_t item, int32_t dir);
    void changeGamepad(int32_t item, int32_t dir);
    std::string displayValue(int32_t item) const;

    Host& host_;
};

} // namespace j2mehost
