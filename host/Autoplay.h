#pragma once
// The input script: phone key presses and releases keyed by world tick, delivered straight to the
// game before the tick of that number.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace j2mehost {

struct AutoplayEntry {
    bool press = false;
    int32_t code = 0; // MIDP key code
};

// Entries of equal ticks keep the order they were read in.
using AutoplaySchedule = std::multimap<int64_t, AutoplayEntry>;

// Adds the script's triples (tick, "+" for press or any other word for release, key code) up to
// the first that cannot be read whole.
void parseAutoplayScript(std::string_view text, AutoplaySchedule& schedule);
// Reads a script file; false, adding nothing, when it cannot be read whole.
bool readAutoplayFile(const std::string& path, AutoplaySchedule& schedule);

} // namespace j2mehost
