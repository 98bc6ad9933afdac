#pragma once
// The services through which the game's PC options menu reads and changes the host's settings:
// four pages (Display, Audio, Keyboard, Gamepad) of labelled rows with their current values.
// Texts are UTF-8.

#include "runtime/bridge/PortOptions.h"

#include <cstdint>
#include <string>

namespace j2mehost {

class Platform;
class Sound;
class Spine;
struct CaptureState;
struct HostSettings;

class OptionsMenuService final : public j2me::PortOptions {
public:
    // The rows change `settings` and start `capture`; the volume goes to `sound`, and the width,
    // the window mode and the settings file go back through `spine`. `platform` tells the
    // display's refresh rate.
    OptionsMenuService(HostSettings& settings, CaptureState& capture, Platform& platform, Sound& sound,
                       Spine& spine)
        : settings_(settings), capture_(capture), platform_(platform), sound_(sound), spine_(spine) {}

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

    HostSettings& settings_;
    CaptureState& capture_;
    Platform& platform_;
    Sound& sound_;
    Spine& spine_;
};

} // namespace j2mehost
