/*
 * Turns page and row numbers into labels, values and edits for the options menu. The text methods
 * read the live settings and the capture state, so a value row reflects a change as soon as it is
 * made. An edit enters through change(), which hands it to the function for its page; that
 * function writes the shared settings in place and, where the effect needs it, calls the spine,
 * the sound or the port. Rebinding is only started here: the row arms the shared capture, and the
 * input side stores the binding. Edits act at once but reach the settings file through commit().
 */
#include "host/OptionsMenuService.h"

#include "host/Host.h"
#include "host/Pacer.h"
#include "host/Text.h"
#include "runtime/bridge/Bridge.h"

#include <algorithm>
#include <array>
#include <span>

namespace j2mehost {

namespace {

enum Page : int32_t { displayPage = 0, audioPage = 1, keyboardPage = 2, gamepadPage = 3 };

// The position of a label is its row number, so this order must match the row cases in
// displayValue, changeDisplay and displayToggle.
constexpr std::array<const char*, 9> displayLabels = {
    "WIDTH",        "FRAME RATE",  "SMOOTH MOTION",       "FULLSCREEN",     "WHOLE PIXELS",
    "SOFT SCALING", "FPS COUNTER", "PAUSE IN BACKGROUND", "RESUME ON START"};
constexpr std::array<const char*, 2> audioLabels = {"MUSIC VOLUME", "MUTE"};
// Indexed by action number, the same index that settings.keyboard and settings.gamepad use. The
// array size is fixed by actionCount, so an action added without a label would leave a null
// pointer here, from which labelAt cannot build a string.
constexpr std::array<const char*, actionCount> actionLabels = {
    "JUMP / UP",  "BLOCK / DOWN", "LEFT",           "RIGHT", "ATTACK", "VEYRALUST",
    "KEY *",      "KEY #",        "CONFIRM / JUMP", "PAUSE", "BACK",   "LEFT SOFTKEY",
    "QUICK SAVE", "QUICK LOAD",   "NEXT SLOT",      "REWIND"};
constexpr int32_t gamepadRows = actionCount - firstButtonAction; // rows 0..11 are actions 4..15
constexpr int32_t deadzoneRow = gamepadRows;

// Width 0 is the automatic width, shown as AUTO with the current logical width.
constexpr std::array<int32_t, 4> widthCycle = {0, 800, 854, 1120};
// A rate of -1 follows the display, 0 sets no limit, and 50 is the rate at which the pacer paints
// once per tick with no in-between pictures.
constexpr std::array<int32_t, 8> fpsCycle = {-1, 50, 30, 60, 120, 144, 240, 0};

// The next value of a cycle: forward for confirm and right, backward for left, wrapping round;
// a value not in the cycle counts as its first entry.
int32_t stepCycle(std::span<const int32_t> cycle, int32_t current, int32_t dir) {
    const auto found = std::find(cycle.begin(), cycle.end(), current);
    const int32_t size = static_cast<int32_t>(cycle.size());
    const int32_t position = found == cycle.end() ? 0 : static_cast<int32_t>(found - cycle.begin());
    // Going back is done by adding size - 1, which keeps the index from turning negative before
    // the remainder. In widthCycle, left from 0 gives (0 + 3) % 4 = 3, so 1120; an unlisted 900
    // counts as position 0, so right gives 800.
    const int32_t step = dir < 0 ? size - 1 : 1;
    return cycle[(position + step) % size];
}

const char* onOff(bool value) {
    return value ? "ON" : "OFF";
}

template <std::size_t N> std::string labelAt(const std::array<const char*, N>& labels, int32_t item) {
    // A row outside the table gives an empty text instead of reading past the array.
    return item >= 0 && item < static_cast<int32_t>(N) ? labels[item] : "";
}

std::string keyNames(const std::vector<int32_t>& keys) {
    std::string names;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (i > 0) {
            names += ' ';
        }
        names += keyName(keys[i]);
    }
    return names;
}

// The setting toggled by display rows 4..8.
bool& displayToggle(HostSettings& s, int32_t item) {
    // Returns a reference so that one mapping serves both showing and flipping a setting. Any row
    // other than 4 to 7 lands on resumeOnStart, so callers must pass only 4 to 8.
    switch (item) {
    case 4:
        return s.integerScale;
    case 5:
        return s.smooth;
    case 6:
        return s.showFps;
    case 7:
        return s.pauseOnFocusLoss;
    default:
        return s.resumeOnStart;
    }
}

} // namespace

bool OptionsMenuService::capturing() const {
    return capture_.capturing;
}

int32_t OptionsMenuService::itemCount(int32_t page) const {
    switch (page) {
    case displayPage:
        return static_cast<int32_t>(displayLabels.size());
    case audioPage:
        return static_cast<int32_t>(audioLabels.size());
    case keyboardPage:
        // One extra row after the actions resets the keys.
        return actionCount + 1;
    case gamepadPage:
        // Two extra rows follow the twelve action rows: the deadzone at 12 and the reset at 13,
        // which makes 14.
        return gamepadRows + 2;
    default:
        return 0;
    }
}

std::string OptionsMenuService::itemLabel(int32_t page, int32_t item) const {
    switch (page) {
    case displayPage:
        return labelAt(displayLabels, item);
    case audioPage:
        return labelAt(audioLabels, item);
    case keyboardPage:
        return item >= actionCount ? "RESET KEYS" : labelAt(actionLabels, item);
    case gamepadPage:
        if (item > deadzoneRow) {
            return "RESET BUTTONS";
        }
        if (item == deadzoneRow) {
            return "STICK DEADZONE";
        }
        return item >= 0 ? labelAt(actionLabels, item + firstButtonAction) : "";
    default:
        return "";
    }
}

std::string OptionsMenuService::itemValue(int32_t page, int32_t item) const {
    const CaptureState& capture = capture_;
    const HostSettings& s = settings_;
    switch (page) {
    case displayPage:
        return displayValue(item);
    case audioPage:
        if (item == 0) {
            return std::to_string(s.volume);
        }
        return item == 1 ? onOff(s.mute) : "";
    case keyboardPage:
        // The prompt replaces the value only on the row being captured. Keyboard rows are action
        // numbers already, so no offset is needed, unlike on the gamepad page.
        if (capture.capturing && capture.kind == CaptureKind::Key && capture.action == item) {
            return "PRESS A KEY";
        }
        return item >= 0 && item < actionCount ? keyNames(s.keyboard[item]) : "";
    case gamepadPage:
        if (capture.capturing && capture.kind == CaptureKind::Button &&
            capture.action == item + firstButtonAction) {
            return "PRESS A BUTTON";
        }
        if (item >= 0 && item < gamepadRows) {
            return buttonNames(s.gamepad[item + firstButtonAction], " ");
        }
        return item == deadzoneRow ? std::to_string(s.deadzone) : "";
    default:
        return "";
    }
}

std::string OptionsMenuService::displayValue(int32_t item) const {
    const HostSettings& s = settings_;
    switch (item) {
    case 0:
        return s.width == 0 ? "AUTO " + std::to_string(spine_.currentLogicalWidth())
                            : std::to_string(s.width);
    case 1:
        if (s.fps == -1) {
            return "DISPLAY " + std::to_string(refreshRateOr60(platform_));
        }
        if (s.fps == 0) {
            return "UNLIMITED";
        }
        return s.fps == 50 ? "ORIGINAL" : std::to_string(s.fps);
    case 2:
        return onOff(s.interpolation);
    case 3:
        return onOff(s.fullscreen);
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
        // This works in a const method because settings_ is a reference member: const does not
        // extend to the object it refers to.
        return onOff(displayToggle(settings_, item));
    default:
        return "";
    }
}

void OptionsMenuService::change(int32_t page, int32_t item, int32_t dir) {
    switch (page) {
    case displayPage:
        changeDisplay(item, dir);
        break;
    case audioPage:
        changeAudio(item, dir);
        break;
    case keyboardPage:
        changeKeyboard(item, dir);
        break;
    case gamepadPage:
        changeGamepad(item, dir);
        break;
    default:
        break;
    }
}

void OptionsMenuService::changeDisplay(int32_t item, int32_t dir) {
    HostSettings& s = settings_;
    switch (item) {
    case 0:
        s.width = stepCycle(widthCycle, s.width, dir);
        spine_.reshapeWindow();
        break;
    case 1:
        // Nothing needs to be told about the new rate, since the pacer reads it from the settings
        // on each pass.
        s.fps = stepCycle(fpsCycle, s.fps, dir);
        break;
    case 2:
        s.interpolation = !s.interpolation;
        // Runs after the flip so that the port receives the new value.
        j2me::configurePort(spine_.currentLogicalWidth(), s.interpolation, false);
        break;
    case 3:
        // Passes the wanted state to the spine; the setting itself is not written here.
        spine_.setFullscreen(!s.fullscreen);
        break;
    case 4:
    case 5:
    case 6:
    case 7:
    case 8: {
        // The direction plays no part, so left, right and confirm all flip the setting.
        bool& toggle = displayToggle(s, item);
        toggle = !toggle;
        break;
    }
    default:
        break;
    }
}

void OptionsMenuService::changeAudio(int32_t item, int32_t dir) {
    HostSettings& s = settings_;
    if (item == 0) {
        // Confirm (0) counts as up, as right does. The clamp absorbs a partial step: 95 goes up to
        // 100, and 5 goes down to 0.
        s.volume = clampInt(s.volume + (dir < 0 ? -10 : 10), 0, 100);
    } else if (item == 1) {
        s.mute = !s.mute;
    } else {
        return;
    }
    // Muting leaves the stored volume alone, so unmuting brings it back. A volume changed while
    // muted is stored, but 0 is still sent.
    sound_.setMusicVolume(s.mute ? 0 : s.volume);
}

void OptionsMenuService::changeKeyboard(int32_t item, int32_t dir) {
    // Only confirm acts on this page; left and right must neither start a capture nor reset the
    // keys.
    if (dir != 0 || item < 0) {
        return;
    }
    if (item < actionCount) {
        capture_.start(CaptureKind::Key, item);
    } else if (item == actionCount) {
        settings_.keyboard = defaultBindings().keyboard;
    }
}

void OptionsMenuService::changeGamepad(int32_t item, int32_t dir) {
    // Handled before the direction check below, because left and right must work on this row.
    // Confirm raises the value like right, and the result stays within 10 to 90 percent.
    if (item == deadzoneRow) {
        settings_.deadzone = clampInt(settings_.deadzone + (dir < 0 ? -5 : 5), 10, 90);
        return;
    }
    if (dir != 0 || item < 0) {
        return;
    }
    if (item < gamepadRows) {
        // The capture stores an action number, not a row: row 0 captures for action 4.
        capture_.start(CaptureKind::Button, item + firstButtonAction);
    } else if (item == deadzoneRow + 1) {
        settings_.gamepad = defaultBindings().gamepad;
    }
}

void OptionsMenuService::commit() {
    // Ended first, so that no capture goes on swallowing input after the menu has committed.
    capture_.end();
    spine_.storeSettings();
}

} // namespace j2mehost
