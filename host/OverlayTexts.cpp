/*
 * Keeps one timed text, either a toast or the help, and joins it with the frame-rate counter when
 * asked. Expiry is checked on reading, so nothing has to clear an old text.
 */
#include "host/OverlayTexts.h"

#include "host/Platform.h"
#include "host/Settings.h"

#include <cstdio>

namespace j2mehost {

namespace {

constexpr std::string_view helpText =
    "Run: Left/Right or A/D   Jump: Up / W (twice: double jump)   Block, open: Down / S\n"
    "Attack: Space / J / Ctrl   Veyralust: Q   Pause: Esc / P   Menus: Enter OK (in play: jump), Backspace "
    "back\n"
    "Softkeys: Tab left, Esc right   Phone keypad: 0-9\n"
    "Gamepad: A jump (menus: OK), X / RT attack, Y / LT Veyralust, B back, Start pause, Back left softkey\n"
    "Settings are in the game: PC OPTIONS in the main menu and the pause menu (display, audio, keyboard, "
    "gamepad).\n"
    "Shortcuts: F1 help  F8 width  F9 frame rate  F10 smooth motion  F11 fullscreen  F6 mute  F3 fps\n"
    "States: F2 save  F4 load  F7 next of four slots  hold R: rewind";

} // namespace

std::string_view controlsHelpText() {
    return helpText;
}

void OverlayTexts::showFor(std::string_view text, double seconds) {
    // Toasts and help share this slot: a new text replaces the one showing and restarts the time.
    // A toast set at second 10 shows until 12.5.
    toastText = text;
    toastUntil = clock_.now() + seconds;
}

void OverlayTexts::showToast(std::string_view text) {
    showFor(text, toastSeconds);
}

void OverlayTexts::showHelp() {
    showFor(helpText, helpSeconds);
}

std::string OverlayTexts::overlayText() {
    std::string text = clock_.now() < toastUntil ? toastText : std::string();
    if (settings_.showFps) {
        char counter[64];
        std::snprintf(counter, sizeof counter, "%.0f fps", measuredFps_);
        // The counter follows a running text after three blanks, on its last line, or stands alone
        // once the text has expired.
        text = text.empty() ? std::string(counter) : text + "   " + counter;
    }
    return text;
}

} // namespace j2mehost
