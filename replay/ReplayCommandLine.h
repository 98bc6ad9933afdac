#pragma once
// The replay checker's options and its command line.

#include "runtime/sys/Result.h"

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>

namespace j2mehost {

struct ReplayOptions {
    int32_t ticks = 100;
    // Parsed and kept, but nothing uses it: the game's random numbers follow from its own virtual
    // clock, so a run is already fixed by its script.
    int64_t seed = 12345;
    int32_t width = 800; // the logical width, taken as given
    std::string scriptPath, tracePath, dumpPath, callsPath, fontMetricsPath;
    int32_t dumpTick = -1;
    int32_t callsTick = -1;
    // Pictures to write after a tick; equal ticks keep the command line's order.
    std::multimap<int32_t, std::string> shots;
    std::multimap<int32_t, std::string> midShots;
    bool describe = false;
    bool interpolation = false;
    bool verify = false;
    bool optionsMenu = false;
    // States: written after a tick, loaded before the first, or taken and restored every N ticks.
    int32_t saveStateTick = -1;
    std::string saveStatePath, loadStatePath;
    int32_t checkStatesEvery = 0;

    // The headless host's settings.
    std::string dataFolder = "vp/extracted";
    std::string saveInPath;
    std::string saveOutPath;
    bool quiet = false;
    int32_t throwBudget = 0;

    // Folder of the mismatch pictures; empty is the working directory. Not on the command line:
    // tests point it elsewhere.
    std::string mismatchFolder;
};

struct ReplayCommand {
    bool helpRequested = false; // --help: print usageText() and exit 0; later arguments are not read
    ReplayOptions options;
};

// Reads the arguments after the program's name, left to right. Every failure is a usage error
// (exit code 2); its text is the message for standard error, line feed included.
j2me::sys::Result<ReplayCommand> parseCommandLine(std::span<const std::string> arguments);

// What --help prints: the options and the exit codes.
std::string_view usageText();

// Decimal numbers as the C library's atoi reads them (leading blanks, an optional sign, digits up
// to the first other character; none gives 0), held to the type's range instead of overflowing.
int32_t parseInt32(const std::string& text);
int64_t parseInt64(const std::string& text);

} // namespace j2mehost
