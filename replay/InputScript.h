#pragma once
// The replay checker's input script: key events by world tick.
//
// Text, read line by line. Each line holds a tick, a word and a MIDP key code separated by blanks:
// "+" as the word presses the key, any other word releases it. A line that does not yield all
// three is skipped and the next line is read; anything after the key code is ignored.

#include <cstdint>
#include <map>
#include <span>

namespace j2mehost {

struct ScriptEntry {
    bool press = false;
    int32_t code = 0;
};

// Tick to its key events; equal ticks keep the file's order.
using InputScript = std::multimap<int32_t, ScriptEntry>;

InputScript readInputScript(std::span<const uint8_t> text);

} // namespace j2mehost
