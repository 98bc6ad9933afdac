/*
 * Carries out the program's own shortcuts: function keys that change settings, and the actions
 * that save, load and choose state slots. Each works directly on the Host it is given, and nearly
 * all report their outcome as a toast. A quick save that cannot be made yet is parked in
 * host.waitingSave, and makeWaitingSave must then be called as ticks pass until it is made or its
 * wait runs out. Loading a state drops such a parked save.
 */
#include "host/Shortcuts.h"

#include "host/Host.h"
#include "host/KeyNames.h"
#include "host/Pacer.h"
#include "host/Text.h"
#include "runtime/bridge/Bridge.h"
#include "runtime/sys/Clock.h"

#include <algorithm>
#include <array>
#include <ctime>

namespace j2mehost {

namespace {

// Function key codes are consecutive, so F3 is F1 + 2. F2, F4 and F7 are left out because they are
// default bindings of state actions, which arrive through runStateShortcut.
constexpr int32_t f1 = vk::f1, f3 = vk::f1 + 2, f5 = vk::f1 + 4, f6 = vk::f1 + 5, f8 = vk::f1 + 7,
                  f9 = vk::f1 + 8, f10 = vk::f1 + 9, f11 = vk::f1 + 10;

// Values as HostSettings stores them, in the order the key steps through: width 0 follows the
// window, and frame rate -1 is the display's, 0 unlimited.
constexpr std::array<int32_t, 4> widthSteps = {0, 800, 854, 1120};
constexpr std::array<int32_t, 8> frameRateSteps = {-1, 50, 30, 60, 120, 144, 240, 0};

// The entry after `current`, wrapping round; a value not in the list counts as its first entry.
template <std::size_t N> int32_t nextStep(const std::array<int32_t, N>& steps, int32_t current) {
    const auto found = std::find(steps.begin(), steps.end(), current);
    const std::size_t position = found == steps.end() ? 0 : static_cast<std::size_t>(found - steps.begin());
    // From 1120 the width wraps to 0. A width of 1000, set by hand in the file, counts as position
    // 0 and so steps to 800.
    return steps[(position + 1) % N];
}

// Writes all settings as they stand, including changes made by earlier shortcuts; muting or
// stepping the frame rate by itself only alters them in memory.
void saveNow(Host& host) {
    host.overlay().showToast(saveSettings(host.settingsPath, host.settings) ? "Settings saved"
                                                                            : "Could not save settings");
}

void toggleMute(Host& host) {
    HostSettings& settings = host.settings;
    settings.mute = !settings.mute;
    // Muting sends 0 but leaves settings.volume alone, so with a volume of 80 the next press
    // brings back 80.
    host.sound().setMusicVolume(settings.mute ? 0 : settings.volume);
    host.overlay().showToast(settings.mute ? "Music muted" : "Music on");
}

void stepWidth(Host& host) {
    HostSettings& settings = host.settings;
    settings.width = nextStep(widthSteps, settings.width);
    // Comes before the toast, whose text for the automatic width reads host.logicalWidth and
    // should show the value after the change.
    applyWindowShape(host);
    if (settings.width == 0) {
        host.overlay().showToast("Width: auto (" + std::to_string(host.logicalWidth) +
                                 ", follows the window)");
    } else {
        host.overlay().showToast("Width: " + std::to_string(settings.width) +
                                 (settings.width == 800 ? " (original)" : ""));
    }
}

void stepFrameRate(Host& host) {
    HostSettings& settings = host.settings;
    settings.fps = nextStep(frameRateSteps, settings.fps);
    host.overlay().showToast("Frame rate: " + frameRateText(settings.fps, refreshRateOr60(host.platform)));
}

// Slots count from 0 in the code and from 1 for the player: slot 0 is "Slot 1", as in the file
// names.
std::string slotName(int32_t slot) {
    return "Slot " + std::to_string(slot + 1);
}

// The local time of day a state was saved at.
std::string timeOfDay(int64_t millis) {
    const std::time_t seconds = static_cast<std::time_t>(millis / 1000);
    const std::tm* local = std::localtime(&seconds);
    // The placeholder stays when localtime cannot convert the time and returns null. A formatted
    // time takes eight characters and the closing zero, which fits.
    char text[16] = "--:--:--";
    if (local != nullptr) {
        std::strftime(text, sizeof text, "%H:%M:%S", local);
    }
    return text;
}

void saveIntoSlot(Host& host, int32_t slot) {
    // Read once and used for both the file and the toast, so a later load shows the same time the
    // player saw when saving.
    const int64_t now = j2me::sys::wallClockMillis();
    // The state is the game after the last tick run; a load counts on from the one after it.
    const j2me::sys::Result<void> saved =
        j2me::saveGameState(stateSlotPath(host, slot), host.gameDataName, host.tickCounter - 1, now);
    host.overlay().showToast(saved.ok() ? slotName(slot) + " saved (" + timeOfDay(now) + ")"
                                        : slotName(slot) + ": " + saved.errorText());
}

// Only a game standing inside a sleep is worth waiting for, and only so far: every other refusal
// lasts and is shown at once.
bool saveMustWait(int32_t ticksWaited) {
    // Once ticksWaited reaches the limit the answer is false even if the game is still not ready.
    // The caller then tries the save anyway, and a refusal appears as its error text.
    const j2me::sys::Result<void, j2me::SnapshotRefusal> possible = j2me::checkSnapshotPossible();
    return !possible.ok() && possible.error().waitsForPassEnd && ticksWaited < maxTicksToReachASaveableMoment;
}

// A press while a save waits adds nothing: the one asked for first is made at the end of the pass.
void quickSave(Host& host) {
    if (host.waitingSave.waiting) {
        return;
    }
    if (saveMustWait(0)) {
        // Keeps the slot chosen at the moment of the press, so stepping to another slot while the
        // save waits does not redirect it.
        host.waitingSave = {true, host.stateSlot, 0};
        return;
    }
    saveIntoSlot(host, host.stateSlot);
}

// An empty slot ends the call before anything is changed. After a failed load the tick counter and
// a waiting save are as before, but the keys have already been released.
void quickLoad(Host& host) {
    const std::string path = stateSlotPath(host, host.stateSlot);
    if (!host.platform.fileExists(path)) {
        host.overlay().showToast(slotName(host.stateSlot) + " is empty");
        return;
    }
    // The keys held now belong to the game being left: the loaded one has its own.
    host.input().releaseAllKeys();
    const j2me::sys::Result<j2me::SavedMoment> read = j2me::loadGameState(path, host.gameDataName);
    if (!read.ok()) {
        host.overlay().showToast(slotName(host.stateSlot) + ": " + read.errorText());
        return;
    }
    // Reverses the subtraction made when saving: with the counter at 501 the file gets tick 500,
    // and loading sets the counter to 501 again.
    host.tickCounter = read->tick + 1;
    // The moment a waiting save was for is gone: the loaded one is in its place.
    host.waitingSave = {};
    host.overlay().showToast(slotName(host.stateSlot) + " loaded (saved " + timeOfDay(read->savedAtMillis) +
                             ")");
}

void stepSlot(Host& host) {
    // The remainder leads from the last slot back to the first. A save already waiting keeps its
    // own slot.
    host.stateSlot = (host.stateSlot + 1) % stateSlotCount;
    const std::string path = stateSlotPath(host, host.stateSlot);
    if (!host.platform.fileExists(path)) {
        host.overlay().showToast(slotName(host.stateSlot) + ": empty");
        return;
    }
    // Only the time of the save is wanted here, so the tick counter and a waiting save stay
    // untouched.
    const j2me::sys::Result<j2me::SavedMoment> read = j2me::peekGameState(path, host.gameDataName);
    host.overlay().showToast(read.ok()
                                 ? slotName(host.stateSlot) + ": saved " + timeOfDay(read->savedAtMillis)
                                 : slotName(host.stateSlot) + ": " + read.errorText());
}

void toggleInterpolation(Host& host) {
    HostSettings& settings = host.settings;
    settings.interpolation = !settings.interpolation;
    // The setting alone is not enough: the runtime is told through this call, which takes the
    // current logical width along with the new choice.
    j2me::configurePort(host.logicalWidth, settings.interpolation, false);
    host.overlay().showToast(settings.interpolation ? "Interpolation on"
                                                    : "Interpolation off (original motion)");
}

} // namespace

std::string stateSlotPath(const Host& host, int32_t slot) {
    return joinPath(host.saveDir, "state-" + std::to_string(slot + 1) + ".vpstate");
}

// The refresh rate matters only for -1, the one text that shows it.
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

// Each call counts as one tick of waiting, so calling it more often than once per tick would use
// up the limit too soon.
void makeWaitingSave(Host& host) {
    WaitingSave& save = host.waitingSave;
    if (!save.waiting) {
        return;
    }
    ++save.ticksWaited;
    if (saveMustWait(save.ticksWaited)) {
        return;
    }
    // Cleared whether or not the save succeeds: there is one attempt, and afterwards a new press
    // can ask again.
    save.waiting = false;
    saveIntoSlot(host, save.slot);
}

// Keys without a case are ignored. F3 shows no toast.
void runShortcut(Host& host, int32_t virtualKey) {
    switch (virtualKey) {
    case f1:
        host.overlay().showHelp();
        break;
    case f3:
        host.settings.showFps = !host.settings.showFps;
        break;
    case f5:
        saveNow(host);
        break;
    case f6:
        toggleMute(host);
        break;
    case f8:
        stepWidth(host);
        break;
    case f9:
        stepFrameRate(host);
        break;
    case f10:
        toggleInterpolation(host);
        break;
    case f11:
        // Passes the mode wanted, the opposite of the current one; the setting itself is not
        // changed on this line.
        switchFullscreen(host, !host.settings.fullscreen);
        break;
    default:
        break;
    }
}

// Handles the actions that happen once per press. Rewind works for as long as it is held, so it
// has no case here and does nothing.
void runStateShortcut(Host& host, int32_t action) {
    switch (action) {
    case quickSaveAction:
        quickSave(host);
        break;
    case quickLoadAction:
        quickLoad(host);
        break;
    case nextSlotAction:
        stepSlot(host);
        break;
    default:
        break;
    }
}

} // namespace j2mehost
