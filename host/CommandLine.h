#pragma once
// The desktop program's command line.

#include "host/Settings.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace j2mehost {

class Host;
class Platform;

struct CommandLineOptions {
    std::string dataArg; // --demo also fills it, with the installed demo data's folder
    std::string jarArg;
    std::string configArg;
    std::string logArg;
    std::optional<int32_t> width; // already turned into the setting's value and clamped
    std::optional<int32_t> fps;
    std::optional<int32_t> scale;
    bool fullscreen = false;
    bool windowed = false;
    bool noFocusPause = false;
    bool noPortMenus = false;
    bool helpRequested = false; // reading stopped at --help, -h or /?

    bool operator==(const CommandLineOptions&) const = default;
};

// Reads the arguments after the program name, left to right. --save-dir replaces the host's save
// folder and creates it when met, --autoplay reads its script when met, and a help option ends
// the reading at once.
CommandLineOptions readOptions(const std::vector<std::string>& arguments, Host& host);

// The demo data's folder: where the installation puts it beside the program, or, for a program run
// from its build tree, where the build made it (when only that one is there). The data search
// never looks there: only --demo points the program at it.
std::string demoDataFolder(Platform& platform);

// Applies the options that override settings, in their fixed order; --windowed beats
// --fullscreen wherever each stands.
void applyOverrides(const CommandLineOptions& options, HostSettings& settings);

// The help box's text; `settingsHome` names where the settings file lives when it is not beside
// the program.
std::string helpText(std::string_view settingsHome);

} // namespace j2mehost
