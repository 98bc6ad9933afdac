#pragma once
// Key scripts: phone key presses and releases keyed by world tick, delivered straight to the game
// before the tick of that number. The desktop program reads them from its autoplay files, the
// replay checker from its input scripts; both hand them over through one delivery loop.
//
// A script is text made of triples: a tick, a word ("+" presses the key, any other word releases
// it) and a MIDP key code. Fields are read as a formatted scan reads them: blanks before a field
// are skipped, a number is an optional sign directly followed by at least one digit and ends at
// the first other character, and a word is a run of non-blank characters.

#include <cstdint>
#include <map>
#include <string_view>

namespace j2me {

struct ScriptedKey {
    bool press = false;
    int32_t code = 0; // MIDP key code
};

// Tick to its key events; equal ticks keep the order they were read in.
using KeySchedule = std::multimap<int64_t, ScriptedKey>;

enum class ScriptLayout {
    // Triples run on across lines and reading stops at the first one that cannot be read whole.
    // The tick is 64-bit; a number past its range counts as the nearest value in range.
    FreeRunning,
    // One triple per line: a line that does not yield all three is skipped, anything after its
    // key code is ignored, and a number outside 32 bits fails its line rather than wrapping into
    // another tick or key.
    OnePerLine,
};

// Adds the script's triples to `schedule`.
void readKeyScript(std::string_view text, ScriptLayout layout, KeySchedule& schedule);

// Hands the entries of `tick` to the current game canvas in their order: presses as key presses,
// releases as key releases.
void deliverScriptedKeys(const KeySchedule& schedule, int64_t tick);

} // namespace j2me
