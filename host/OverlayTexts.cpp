#include "host/OverlayTexts.h"

#include "host/Host.h"
#include "host/KeyNames.h"
#include "host/Pacer.h"
#include "runtime/bridge/Bridge.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace j2mehost {

namespace {

constexpr int32_t f1 = vk::f1, f3 = vk::f1 + 2, f5 = vk::f1 + 4, f6 = vk::f1 + 5, f8 = vk::f1 + 7,
                  f9 = vk::f1 + 8, f10 = vk::f1 + 9, f11 = vk::f1 + 10;

constexpr std::array<int32_t, 4> widthSteps = {0, 800, 854, 1120};
constexpr std::array<int32_t, 8> frameRateSteps = {-1, 50, 30, 60, 120, 144, 240, 0};

// The entry after `current`, wrapping round; a value not in the list counts as its first entry.
template <std::size_t N> int32_t nextStep(const std::array<int32_t, N>& steps, int32_t current) {
    const auto found = std::find(steps.begin(), steps.end(), current);
    const std::size_t position = found == steps.end() ? 0 : static_cast<std::size_t>(found - steps.begin());
    return steps[(position + 1) % N];
}

constexpr std::string_view helpText =
    "Run: Left/Right or A/D   Jump: Up / W (twice: double jump)   Block, open: Down / S\n"
    "Attack: Space / J / Ctrl   Veyralust: Q   Pause: Esc / P   Menus: Enter OK (in play: jump), Backspace "
    "back\n"
    "Softkeys: Tab left, Esc right   Phone keypad: 0-9\n"
    "Gamepad: A jump (menus: OK), X / RT attack, Y / LT Veyralust, B back, Start pause, Back left softkey\n"
    "Settings are in the game: PC OPTIONS in the main menu and the pause menu (display, audio, keyboard, "
    "gamepad).\n"
    "Shortcuts: F1 help  F8 width  F9 frame rate  F10 smooth motion  F11 fullscreen  F6 mute  F3 fps";

} // namespace

std::string_view controlsHelpText() {
    return helpText;
}

std::string frameRateText(int32_t fps, int32_t refreshRate) {
    switch (fps) {
    case -1:
        return "display refresh (" + std::to_string(refreshRate) + " Hz)";
    case 0:
        return "unlimited";
    case 50:
        return "native (one frame per tick, original cadence)";
    default:
        return std::to_string(fps) + " fps";
    }
}

void OverlayTexts::showFor(std::string_view text, double seconds) {
    toastText = text;
    toastUntil = host_.platform.now() + seconds;
}

void OverlayTexts::showToast(std::string_view text) {
    showFor(text, toastSeconds);
}

void OverlayTexts::showHelp() {
    showFor(helpText, helpSeconds);
}

std::string OverlayTexts::overlayText() {
    std::string text = host_.platform.now() < toastUntil ? toastText : std::string();
    if (host_.settings.showFps) {
        char counter[64];
        std::snprintf(counter, sizeof counter, "%.0f fps", host_.measuredFps);
        text = text.empty() ? std::string(counter) : text + "   " + counter;
    }
    return text;
}

void OverlayTexts::saveNow() {
    showToast(saveSettings(host_.settingsPath, host_.settings) ? "Settings saved"
                                                               : "Could not save settings");
}

void OverlayTexts::toggleMute() {
    HostSettings& settings = host_.settings;
    settings.mute = !settings.mute;
    host_.sound().setMusicVolume(settings.mute ? 0 : settings.volume);
    showToast(settings.mute ? "Music muted" : "Music on");
}

void OverlayTexts::stepWidth() {
    HostSettings& settings = host_.settings;
    settings.width = nextStep(widthSteps, settings.width);
    applyWindowShape(host_);
    if (settings.width == 0) {
        showToast("Width: auto (" + std::to_string(host_.logicalWidth) + ", follows the window)");
    } else {
        showToast("Width: " + std::to_string(settings.width) + (settings.width == 800 ? " (original)" : ""));
    }
}

void OverlayTexts::stepFrameRate() {
    HostSettings& settings = host_.settings;
    settings.fps = nextStep(frameRateSteps, settings.fps);
    showToast("Frame rate: " + frameRateText(settings.fps, refreshRateOr60(host_.platform)));
}

void OverlayTexts::toggleInterpolation() {
    HostSettings& settings = host_.settings;
    settings.interpolation = !settings.interpolation;
    j2me::configurePort(host_.logicalWidth, settings.interpolation, false);
    showToast(settings.interpolation ? "Interpolation on" : "Interpolation off (original motion)");
}

// The changes are kept in memory; F5, the options menu and the shut-down write them.
void OverlayTexts::onShortcutKey(int32_t virtualKey) {
    switch (virtualKey) {
    case f1:
        showHelp();
        break;
    case f3:
        host_.settings.showFps = !host_.settings.showFps;
        break;
    case f5:
        saveNow();
        break;
    case f6:
        toggleMute();
        break;
    case f8:
        stepWidth();
        break;
    case f9:
        stepFrameRate();
        break;
    case f10:
        toggleInterpolation();
        break;
    case f11:
        switchFullscreen(host_, !host_.settings.fullscreen);
        break;
    default:
        break;
    }
}

} // namespace j2mehost
