#pragma once
// The state one run of the desktop program shares between its parts, and the services it
// reaches them through. There is exactly one Host per process; parts receive it rather than
// reaching for globals.

#include "host/Autoplay.h"
#include "host/HostLog.h"
#include "host/Platform.h"
#include "host/Services.h"
#include "host/Settings.h"
#include "host/Spine.h"
#include "runtime/bridge/Services.h"
#include "runtime/io/Sha256.h"

#include <cstdint>
#include <string>

namespace j2mehost {

// What a capture started from the options menu waits for: a keyboard key or a pad button.
enum class CaptureKind { Key, Button };

// A key or button capture started from the options menu: the next key or pad button becomes the
// only binding of the action.
struct CaptureState {
    bool capturing = false;
    CaptureKind kind = CaptureKind::Key;
    int32_t action = 0;

    void start(CaptureKind captureKind, int32_t captureAction) {
        capturing = true;
        kind = captureKind;
        action = captureAction;
    }
    void end() { capturing = false; }
};

// A quick save asked for while the game stood inside one of its sleeps, where it cannot be saved:
// it waits for the first tick that ends a pass of the game's main loop.
struct WaitingSave {
    bool waiting = false;
    int32_t slot = 0; // the slot it was asked for
    int32_t ticksWaited = 0;
};

class Host final : public Spine {
public:
    Host(Platform& platform, Dialogs& dialogs);
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // The services that need the Host themselves are attached once they exist, before the run.
    void attach(Window& window, Input& input, Overlay& overlay, Sound& sound);

    Platform& platform;
    Dialogs& dialogs;
    Window& window() { return *window_; }
    Input& input() { return *input_; }
    Overlay& overlay() { return *overlay_; }
    Sound& sound() { return *sound_; }

    HostSettings settings;
    std::string settingsPath;
    std::string saveDir;
    // The game data found at start-up, handed to the game when it starts.
    j2me::GameResources gameResources;
    bool windowReady = false;   // the window exists; size events may reshape it
    bool quitRequested = false; // the player closed the window or the system asked to quit
    bool focusRunning = true;   // false while paused because another window has the focus
    int32_t logicalWidth = 800;
    int64_t tickCounter = 0;
    j2me::KeySchedule autoplay;
    HostLog log;
    double measuredFps = 0;
    CaptureState capture;
    // SHA-256 of the one verified build as 64 lower-case hexadecimal digits; empty when this
    // build does not know it, and then no JAR counts as verified by itself.
    std::string verifiedJarDigest;
    // Names the game data in state files: the JAR's SHA-256, or the data folder's digest.
    j2me::Sha256Digest gameDataName{};
    // The state slot that quick save writes and quick load reads, 0 to stateSlotCount - 1.
    int32_t stateSlot = 0;
    WaitingSave waitingSave;
    // The rewind key or button is held: the ticks go backwards through the last minute of play.
    bool rewindHeld = false;

    // Spine, for the services.
    int32_t currentLogicalWidth() const override { return logicalWidth; }
    void reshapeWindow() override;
    void windowResized() override;
    void setFullscreen(bool on) override;
    void storeSettings() override;
    void presentPicture() override;
    void runFunctionKey(int32_t virtualKey) override;
    void runStateAction(int32_t action) override;
    void requestQuit() override { quitRequested = true; }
    void holdRewind(bool held) override { rewindHeld = held; }

private:
    Window* window_ = nullptr;
    Input* input_ = nullptr;
    Overlay* overlay_ = nullptr;
    Sound* sound_ = nullptr;
};

// The automatic logical width for a client area: its aspect ratio at a height of 480, between
// 800 and 970 and even; a width setting other than 0 wins.
int32_t autoWidth(int32_t widthSetting, ClientSize client);
// Makes `width` the logical width in force and tells the game when it changed.
void useLogicalWidth(Host& host, int32_t width);
// Chooses the logical width again from the width setting and the window's shape, and applies it
// when it changed.
void applyWindowShape(Host& host);
// Switches the window between windowed and fullscreen and records the mode in the settings.
void switchFullscreen(Host& host, bool on);

} // namespace j2mehost
