#pragma once
// What the window, input and overlay tests share: a platform whose clock the test sets, phone
// keys and a pad that record and follow a script, and a Host wired to the real input and overlay
// services over them.

#include "host/Host.h"
#include "host/NullServices.h"
#include "host/OverlayTexts.h"
#include "host/PlayerInput.h"

#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace j2mehost::windowtest {

class ClockPlatform final : public Platform {
public:
    double now() override { return clock; }
    void sleepMillis(int32_t) override {}
    void spinPause() override {}
    void holdFineTimer(bool) override {}
    int32_t displayRefreshRate() override { return refreshRate; }
    std::string programFolder() override { return "."; }
    std::string makeDefaultSaveFolder() override { return "."; }
    std::string_view settingsHomeHint() override { return ""; }
    std::string absolutePath(const std::string& path) override { return path; }
    bool createFolder(const std::string&) override { return false; }
    bool fileExists(const std::string&) override { return false; }
    bool isFolder(const std::string&) override { return false; }
    std::vector<std::string> listJarFiles(const std::string&) override { return {}; }
    void debugOutput(std::string_view) override {}
    void standardOutput(std::string_view) override {}
    void standardError(std::string_view) override {}

    double clock = 100.0;
    int32_t refreshRate = 0;
};

class SilentDialogs final : public Dialogs {
public:
    MessageAnswer showMessage(std::string_view, MessageButtons, MessageIcon) override {
        return MessageAnswer::Ok;
    }
    std::optional<std::string> chooseFile(const OpenFileRequest&) override { return std::nullopt; }
};

// Every delivery as "+code" or "-code", in order.
class RecordingPhoneKeys final : public PhoneKeys {
public:
    void pressed(int32_t code) override { events.push_back("+" + std::to_string(code)); }
    void released(int32_t code) override { events.push_back("-" + std::to_string(code)); }
    bool inPlay() override { return play; }

    std::vector<std::string> taken() {
        std::vector<std::string> out;
        out.swap(events);
        return out;
    }

    std::vector<std::string> events;
    bool play = false;
};

// A pad whose state the test sets; `connected` false makes it stop answering.
class ScriptedGamepad final : public Gamepad {
public:
    bool open() override { return libraryPresent; }
    bool read(PadState& out) override {
        ++reads;
        if (connected) {
            out = state;
        }
        return connected;
    }

    bool libraryPresent = true;
    bool connected = false;
    PadState state;
    int reads = 0;
};

class RecordingSound final : public Sound {
public:
    void setMusicVolume(int32_t volume) override { volumes.push_back(volume); }
    std::vector<std::string> shutDown() override { return {}; }
    std::vector<int32_t> volumes;
};

// A folder of its own under the system's temporary folder, removed at the end.
class ScratchFolder {
public:
    ScratchFolder() {
        path_ = std::filesystem::temp_directory_path() / ("vp-window-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

// A Host with the real input and overlay services; the window is the null one unless a test
// attaches its own.
struct InputRig {
    explicit InputRig(Window* window = nullptr) {
        host.attach(window != nullptr ? *window : nullWindow, input, overlay, sound);
        applyDefaultBindings(host.settings);
        host.windowReady = true;
    }

    // Puts a real window in place of the null one.
    void useWindow(Window& window) { host.attach(window, input, overlay, sound); }

    ClockPlatform platform;
    SilentDialogs dialogs;
    Host host{platform, dialogs};
    NullWindow nullWindow;
    ScriptedGamepad gamepad;
    RecordingPhoneKeys keys;
    OverlayTexts overlay{platform, host.settings, host.measuredFps};
    PlayerInput input{platform, host.settings, host.capture, overlay, gamepad, keys};
    RecordingSound sound;
};

} // namespace j2mehost::windowtest
