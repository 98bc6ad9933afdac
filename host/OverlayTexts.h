#pragma once
// The short texts laid over the game picture: the controls help, one-line confirmations of the
// function-key shortcuts (toasts), the pad notice and the frame-rate counter.

#include "host/Services.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace j2mehost {

class Platform;
struct HostSettings;

// The controls help shown by F1 and at the first start.
std::string_view controlsHelpText();

class OverlayTexts final : public Overlay {
public:
    static constexpr double toastSeconds = 2.5;
    static constexpr double helpSeconds = 8.0;

    // The platform's clock times the texts; the fps setting and the measured frame rate, both read
    // live, make the counter.
    OverlayTexts(Platform& clock, const HostSettings& settings, const double& measuredFps)
        : clock_(clock), settings_(settings), measuredFps_(measuredFps) {}

    void showToast(std::string_view text) override;
    void showHelp() override;
    std::string overlayText() override;

    std::string toastText;
    double toastUntil = 0;

private:
    void showFor(std::string_view text, double seconds);

    Platform& clock_;
    const HostSettings& settings_;
    const double& measuredFps_;
};

} // namespace j2mehost
