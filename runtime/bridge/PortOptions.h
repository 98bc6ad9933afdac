#pragma once
// The host's side of the game's PC options menu: four pages (Display, Audio, Keyboard, Gamepad) of
// labelled rows with their current values. The desktop program installs its settings behind this;
// without a host that offers options (the replay checker), the menu sees no rows and no capture.
// Texts are UTF-8; the menu decodes them into Java strings (a stray byte stands for itself).

#include <cstdint>
#include <string>

namespace j2me {

class PortOptions {
public:
    virtual ~PortOptions() = default;
    // A key or button capture is waiting for the player's input.
    virtual bool capturing() const = 0;
    virtual int32_t itemCount(int32_t page) const = 0;
    virtual std::string itemLabel(int32_t page, int32_t item) const = 0;
    virtual std::string itemValue(int32_t page, int32_t item) const = 0;
    // dir: -1 left, +1 right, 0 confirm.
    virtual void change(int32_t page, int32_t item, int32_t dir) = 0;
    // Ends any capture and writes the settings.
    virtual void commit() = 0;
};

// The installed services stay owned by the caller; null restores the ones that answer nothing.
void setPortOptions(PortOptions* options);
PortOptions& portOptions();

} // namespace j2me
