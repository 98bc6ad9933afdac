/*
 * The doubles count calls or keep their arguments in public fields, which a test reads after
 * driving the Host. Answers are set beforehand in the same way, through createSucceeds, the pump
 * script and pendingLines. HostRig owns the Host with everything it is built from and attached to,
 * so one local variable gives a test a complete host with its own temporary folder.
 */
#pragma once
// Services that record how the program uses them, and a rig that wires a Host to them.

#include "host/Host.h"
#include "host/NullServices.h"
#include "host/WindowEvents.h"
#include "tests/host/support/TestPlatform.h"

#include <functional>

namespace j2mehost::testing {

// A null window whose event pumps follow a script: pump i runs script[i] when present, and the
// pump numbered closeAtPump (if not negative) reports a close.
class ScriptedWindow final : public NullWindow {
public:
    bool create() override {
        ++creates;
        return createSucceeds;
    }
    void show() override {
        ++shows;
        // The hook is optional, and calling an empty std::function would throw.
        if (onShow) {
            onShow();
        }
    }
    void pumpEvents(WindowEvents& events) override;
    void present(const PictureView&, std::string_view) override { ++presents; }
    void setFullscreen(bool on) override {
        fullscreenCalls.push_back(on);
        // The base class still handles the switch; the list only adds a record of it.
        NullWindow::setFullscreen(on);
    }
    void destroy() override { ++destroys; }

    bool createSucceeds = true;
    std::function<void()> onShow;
    std::vector<std::function<void(WindowEvents&)>> script;
    int64_t closeAtPump = -1;
    int64_t pumps = 0;
    int32_t creates = 0, shows = 0, presents = 0, destroys = 0;
    std::vector<bool> fullscreenCalls;
};

class RecordingInput final : public Input {
public:
    void openGamepad() override { ++gamepadOpened; }
    void onKeyDown(int32_t key) override { keysDown.push_back(key); }
    void onKeyUp(int32_t key) override { keysUp.push_back(key); }
    void releaseAllKeys() override { ++releases; }
    void pollGamepad() override { ++polls; }

    int32_t gamepadOpened = 0, releases = 0;
    int64_t polls = 0;
    std::vector<int32_t> keysDown, keysUp;
};

class RecordingOverlay final : public Overlay {
public:
    void showToast(std::string_view text) override { toasts.emplace_back(text); }
    void showHelp() override { ++helps; }
    std::string overlayText() override { return {}; }

    std::vector<std::string> toasts;
    int32_t helps = 0;
};

class RecordingSound final : public Sound {
public:
    void setMusicVolume(int32_t volume) override { volumes.push_back(volume); }
    std::vector<std::string> shutDown() override {
        ++shutDowns;
        return pendingLines;
    }

    std::vector<int32_t> volumes;
    std::vector<std::string> pendingLines;
    int32_t shutDowns = 0;
};

// The order of the members matters: folder comes before platform, which takes its path, and
// platform and dialogs come before the Host made from them. The services are declared after host,
// so they can only be attached in the constructor's body, once all members exist.
struct HostRig {
    HostRig() {
        host.attach(window, input, overlay, sound);
        applyDefaultBindings(host.settings);
    }

    TempFolder folder;
    TestPlatform platform{folder.path()};
    ScriptedDialogs dialogs;
    Host host{platform, dialogs};
    ScriptedWindow window;
    RecordingInput input;
    RecordingOverlay overlay;
    RecordingSound sound;
};

} // namespace j2mehost::testing
