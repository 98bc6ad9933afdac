#pragma once
// The short texts laid over the game picture: the controls help, one-line confirmations of the
// function-key shortcuts (toasts), the pad notice and the frame-rate counter; and the shortcuts
// themselves, which change display and audio settings without the in-game menu.

#include "host/Services.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace j2mehost {

class Host;

// The controls help shown by F1 and at the first start.
std::string_view controlsHelpText();
// How the frame-rate setting reads in its toast.
std::string frameRateText(int32_t fps, int32_t refreshRate);

class OverlayTexts final : public Overlay {
public:
    static constexpr double toastSeconds = 2.5;
    static constexpr double helpSeconds = 8.0;

    explicit OverlayTexts(Host& host) : host_(host) {}

    void showToast(std::string_view text) override;
    void showHelp() override;
    std::string overlayText() override;
    void onShortcutKey(int32_t virtualKey) override;

    std::string toastText;
    double toastUntil = 0;

private:
    void showFor(std::string_view text, double seconds);
    void saveNow();
    void toggleMute();
    void stepWidth();
    void stepFrameRate();
    void toggleInterpolation();

    Host& host_;
};

} // namespace j2mehost
