#pragma once
// The desktop program's own settings and their file, "settings.ini".

#include "host/KeyNames.h"
#include "runtime/sys/Result.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace j2mehost {

struct HostSettings {
    int32_t width = 0; // 0 follows the window; else 800..3200
    int32_t fps = -1;  // -1 display refresh, 0 unlimited, 50 native, else 1..1000
    bool fullscreen = false;
    bool interpolation = true;
    bool integerScale = false;
    bool smooth = false;
    int32_t volume = 80;
    bool mute = false;
    bool showFps = false;
    bool pauseOnFocusLoss = true;
    bool resumeOnStart = true; // keep the moment at quit and offer it at the next start
    int32_t windowScale = 2;
    std::string jar;                                        // UTF-8 path of the remembered JAR
    std::array<std::vector<int32_t>, actionCount> keyboard; // virtual keys per action
    std::array<uint32_t, actionCount> gamepad{};            // button masks; actions 4.. used
    int32_t deadzone = 40;                                  // percent

    bool operator==(const HostSettings&) const = default;
};

// The key and button bindings a new player starts with.
struct Bindings {
    std::array<std::vector<int32_t>, actionCount> keyboard;
    std::array<uint32_t, actionCount> gamepad{};
};
const Bindings& defaultBindings();
void applyDefaultBindings(HostSettings& settings);
// The first action a keyboard key is bound to, or -1 when it serves none.
int32_t keyboardAction(const HostSettings& settings, int32_t virtualKey);

// The file's whole text for these settings.
std::string formatSettings(const HostSettings& settings);
// Applies a file's text to the settings: entries the text does not mention keep their values, and
// lines that cannot be understood are skipped.
void parseSettings(std::string_view text, HostSettings& settings);

// The file the program writes is about 2 KB; comments and blank lines a player adds stay far below
// this. A larger file is no settings file and is not read.
inline constexpr std::size_t maxSettingsFileSize = std::size_t{1} << 20;

// Fails, with the settings untouched, when the file is missing, larger than maxSettingsFileSize,
// not a regular file (a pipe would block start-up) or cannot be read whole.
j2me::sys::Result<void> loadSettings(const std::string& path, HostSettings& settings);
// Replaces the file as a whole; a failed write leaves the previous file as it was.
j2me::sys::Result<void> saveSettings(const std::string& path, const HostSettings& settings);

} // namespace j2mehost
