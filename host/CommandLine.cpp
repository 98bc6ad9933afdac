/*
 * Turns the argument list into a CommandLineOptions value, which is later laid over the loaded
 * settings. Numbers are converted and clamped while reading, so applyOverrides copies them
 * unchecked. Reading also acts on the host at once, through its save folder, autoplay schedule and
 * log, so a default save folder must be set before readOptions or it would undo --save-dir.
 * applyOverrides has to run after the settings file is loaded, otherwise the file's values would
 * replace the overrides.
 */
#include "host/CommandLine.h"

#include "host/Host.h"
#include "host/Platform.h"
#include "host/Text.h"

// Where the installation puts the demo data, seen from the program's folder; the build passes the
// layout it installs, and where it makes the demo data in its own tree when it does.
#ifndef VP_DEMO_DATA_FROM_PROGRAM
#ifdef _WIN32
#define VP_DEMO_DATA_FROM_PROGRAM "demo"
#else
// Climbs out of the program's folder first: from /usr/bin this leads to /usr/share/veyraplus/demo.
#define VP_DEMO_DATA_FROM_PROGRAM "../share/veyraplus/demo"
#endif
#endif

namespace j2mehost {

namespace {

// The word auto becomes 0, which lies outside the clamped range and so cannot be mistaken for a
// typed width: a parsed 500 becomes 800, a parsed 5000 becomes 3200.
int32_t widthOption(std::string_view value) {
    return value == "auto" ? 0 : clampInt(readLeadingInt(value), 800, 3200);
}

// The words display and unlimited map to -1 and 0, below the smallest number the clamp lets
// through, so typing 0 gives 1 and not unlimited. The word native is plain 50, one picture for
// each 20 ms tick.
int32_t fpsOption(std::string_view value) {
    if (value == "display") {
        return -1;
    }
    if (value == "unlimited") {
        return 0;
    }
    if (value == "native") {
        return 50;
    }
    return clampInt(readLeadingInt(value), 1, 1000);
}

bool isHelp(std::string_view argument) {
    return argument == "--help" || argument == "-h" || argument == "/?";
}

// The program goes on without it; whoever started it reads why on standard error, and the log
// keeps it.
void reportUnknownOption(Host& host, std::string_view argument) {
    const std::string line = "unknown option ignored: " + std::string(argument);
    host.platform.standardError("veyraplus: " + line + "\n");
    host.log.logLine(line);
}

} // namespace

CommandLineOptions readOptions(const std::vector<std::string>& arguments, Host& host) {
    CommandLineOptions options;
    // An option's value is the next argument whatever it looks like; at the end it is empty.
    std::size_t next = 1;
    // Advances the same index as the loop, so a value is not read again as an option: in "--width
    // --fps", --fps is taken as the width's text.
    auto value = [&]() -> std::string {
        if (next >= arguments.size()) {
            return {};
        }
        return arguments[next++];
    };
    while (next < arguments.size()) {
        const std::string& option = arguments[next++];
        if (option == "--data") {
            options.dataArg = value();
        } else if (option == "--demo") {
            // Shares its field with --data, so whichever of the two comes later wins.
            options.dataArg = demoDataFolder(host.platform);
        } else if (option == "--jar") {
            options.jarArg = value();
        } else if (option == "--config") {
            options.configArg = value();
        } else if (option == "--save-dir") {
            // An empty folder name would put the settings and saves at the root of the file system.
            std::string folder = value();
            if (!folder.empty()) {
                host.saveDir = folder;
                host.platform.createFolder(folder);
            }
        } else if (option == "--width") {
            options.width = widthOption(value());
        } else if (option == "--fps") {
            options.fps = fpsOption(value());
        } else if (option == "--scale") {
            options.scale = clampInt(readLeadingInt(value()), 1, 8);
        } else if (option == "--fullscreen") {
            options.fullscreen = true;
        } else if (option == "--windowed") {
            options.windowed = true;
        } else if (option == "--no-focus-pause") {
            options.noFocusPause = true;
        } else if (option == "--log") {
            options.logArg = value();
        } else if (option == "--original-menus") {
            options.noPortMenus = true;
        } else if (option == "--autoplay") {
            // An unreadable script is ignored without a message.
            (void)readAutoplayFile(value(), host.autoplay);
        } else if (isHelp(option)) {
            // Options to the left have already taken effect by now, including a created save
            // folder; those to the right are not looked at.
            options.helpRequested = true;
            break;
        } else {
            // Only the option itself is consumed. A value after it is read as an option next, so
            // "--foo 5" is reported twice.
            reportUnknownOption(host, option);
        }
    }
    return options;
}

std::string demoDataFolder(Platform& platform) {
    const std::string programFolder = platform.programFolder();
    std::string installed = joinPath(programFolder, VP_DEMO_DATA_FROM_PROGRAM);
#ifdef VP_DEMO_DATA_IN_BUILD_TREE
    // The build tree counts only when the installed folder is missing, so an installed copy wins
    // when both exist.
    if (!platform.isFolder(installed)) {
        std::string built = joinPath(programFolder, VP_DEMO_DATA_IN_BUILD_TREE);
        if (platform.isFolder(built)) {
            return built;
        }
    }
#endif
    // Also reached when neither folder exists, so callers cannot take the result as proof that the
    // data is there.
    return installed;
}

void applyOverrides(const CommandLineOptions& options, HostSettings& settings) {
    // Tests whether the option was given, not its value: 0 is a real choice for both width and fps
    // and must still override the file.
    if (options.width) {
        settings.width = *options.width;
    }
    if (options.fps) {
        settings.fps = *options.fps;
    }
    if (options.scale) {
        settings.windowScale = *options.scale;
    }
    if (options.fullscreen) {
        settings.fullscreen = true;
    }
    // Has to stay below the fullscreen test, since the last assignment decides when both flags are
    // set. With neither, the loaded value stands.
    if (options.windowed) {
        settings.fullscreen = false;
    }
    if (options.noFocusPause) {
        settings.pauseOnFocusLoss = false;
    }
}

std::string helpText(std::string_view settingsHome) {
    std::string text = "Veyra+";
    text += " (desktop port)\n\n--jar FILE        use this J2ME JAR\n--data DIR        use an extracted data "
            "folder "
            "instead\n--width N|auto    logical width: ";
    // These are samples; widthOption accepts other numbers within its range too.
    text += "800, 854, 1120 or auto";
    text +=
        "\n--fps N|display|unlimited|native\n--scale N         window size as a multiple of the original "
        "pixels (1-8)\n--fullscreen / --windowed\n--no-focus-pause  keep running while another window has "
        "focus\n--config FILE     settings file (default: settings.ini beside the program, else in ";
    // Completes the phrase "else in" inside a parenthesis that the next piece closes, so the text
    // passed in should read as a place.
    text += settingsHome;
    text += ")\n--save-dir DIR    where the save record is kept\n";
    text += "--log FILE        write the program's log to FILE at exit\n"
            "--demo            play the demo data that comes with the program\n"
            "--original-menus  the game's own menus, without the PC options\n"
            "--autoplay FILE   press and release keys at the ticks a script names (for tests)\n";
    text += "\nPress F1 in the game for controls.";
    return text;
}

} // namespace j2mehost
