#pragma once
// The services through which the game's PC options menu reads and changes the host's settings:
// four pages (Display, Audio, Keyboard, Gamepad) of labelled rows with their current values.
// Texts are UTF-8.

#include "runtime/bridge/PortOptions.h"

#include <cstdint>
#include <string>

namespace j2mehost {

class Host;

class OptionsServices final : public j2me::PortOptions {
public:
    explicit OptionsServices(Host& host) : host_(host) {}

    // A key or button capture is waiting for the player's input.
    bool capturing() const override;
    int32_t itemCount(int32_t page) const override;
    std::string itemLabel(int32_t page, int32_t item) const override;
    std::string itemValue(int32_t page, int32_t item) const override;
    // dir: -1 left, +1 right, 0 confirm.
    void change(int32_t page, int32_t item, int32_t dir) override;
    // Ends any capture and writes the settings file.
    void commit() override;

private:
    void changeDisplay(int32_t item, int32_t dir);
    void changeAudio(int32_t item, int32_t dir);
    void changeKeyboard(int32_t item, int32_t dir);
    void changeGamepad(int32_t item, int32_t dir);
    std::string displayValue(int32_t item) const;

    Host& host_;
};

} // namespace j2mehost
