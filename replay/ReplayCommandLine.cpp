/*
 * Turns the replay program's arguments into a ReplayCommand by looking each option up in a table
 * of rules. parseCommandLine walks the arguments, findRule picks the rule, and the rule's function
 * writes the values that follow into ReplayOptions. Numbers go through parseInt32 or parseInt64,
 * which clamp and give no errors, so unfit values show up in the range checks after the walk. The
 * usage text is kept apart from the table, so a new option has to be entered in both.
 */
#include "replay/ReplayCommandLine.h"

#include <functional>
#include <limits>
#include <vector>

namespace j2mehost {

namespace {

// The six characters that C's isspace accepts in the "C" locale, spelled out so that parsing does
// not depend on the current locale.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Reads one number and clamps it to low..high. Text without digits gives 0 and trailing characters
// are ignored, so "12x" gives 12 and "x12" gives 0. A caller that needs to tell a bad number from
// a real 0 has to look at the text itself.
int64_t parseClamped(const std::string& text, int64_t low, int64_t high) {
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i])) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Accumulated towards the sign's side so that the most negative value is reachable.
    int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        int digit = text[i] - '0';
        if (negative) {
            // The limit is tested before multiplying, so value never overflows. With the int32_t
            // low of -2147483648 and value -214748364, digit 8 gives a limit of -214748364 and the
            // exact minimum is reached; digit 9 gives -214748363 and the result sticks at low.
            // Further digits leave it there.
            value = value < (low + digit) / 10 ? low : value * 10 - digit;
        } else {
            // Mirror of the negative case: with high 2147483647 and value 214748364, digit 7 still
            // fits, while digit 8 lowers the limit to 214748363 and gives high.
            value = value > (high - digit) / 10 ? high : value * 10 + digit;
        }
    }
    return value;
}

using Values = std::span<const std::string>;

// One option: its exact spelling, how many arguments it consumes, and the function that stores
// them. The function may index its span only below valueCount, because parseCommandLine hands over
// exactly that many values.
struct OptionRule {
    const char* name;
    int valueCount;
    std::function<void(ReplayOptions&, Values)> apply;
};

// Built on the first call and unchanged afterwards, so the pointers findRule returns stay valid
// for the rest of the run. A repeated option overwrites its earlier value, except for --shot and
// --mid-shot, which add an entry each time.
const std::vector<OptionRule>& optionRules() {
    static const std::vector<OptionRule> rules = {
        {"--data", 1,
         [](ReplayOptions& o, Values v) {
             o.dataFolder = v[0];
         }},
        {"--ticks", 1,
         [](ReplayOptions& o, Values v) {
             o.ticks = parseInt32(v[0]);
         }},
        {"--seed", 1,
         [](ReplayOptions& o, Values v) {
             o.seed = parseInt64(v[0]);
         }},
        {"--script", 1,
         [](ReplayOptions& o, Values v) {
             o.scriptPath = v[0];
         }},
        {"--trace", 1,
         [](ReplayOptions& o, Values v) {
             o.tracePath = v[0];
         }},
        {"--width", 1,
         [](ReplayOptions& o, Values v) {
             o.width = parseInt32(v[0]);
         }},
        {"--dump", 2,
         [](ReplayOptions& o, Values v) {
             o.dumpTick = parseInt32(v[0]);
             o.dumpPath = v[1];
         }},
        {"--calls", 2,
         [](ReplayOptions& o, Values v) {
             o.callsTick = parseInt32(v[0]);
             o.callsPath = v[1];
         }},
        {"--shot", 2,
         [](ReplayOptions& o, Values v) {
             o.shots.emplace(parseInt32(v[0]), v[1]);
         }},
        {"--save-in", 1,
         [](ReplayOptions& o, Values v) {
             o.saveInPath = v[0];
         }},
        {"--save-out", 1,
         [](ReplayOptions& o, Values v) {
             o.saveOutPath = v[0];
         }},
        {"--describe", 0,
         [](ReplayOptions& o, Values) {
             o.describe = true;
         }},
        {"--trace-throws", 1,
         [](ReplayOptions& o, Values v) {
             o.throwBudget = parseInt32(v[0]);
         }},
        {"--interpolation", 0,
         [](ReplayOptions& o, Values) {
             o.interpolation = true;
         }},
        {"--verify-replay", 0,
         [](ReplayOptions& o, Values) {
             // Checking needs the recorded paints, so this switches interpolation on as well. No
             // rule switches it off again, so the order of the options does not matter.
             o.verify = true;
             o.interpolation = true;
         }},
        {"--mid-shot", 2,
         [](ReplayOptions& o, Values v) {
             o.midShots.emplace(parseInt32(v[0]), v[1]);
             o.interpolation = true;
         }},
        {"--quiet", 0,
         [](ReplayOptions& o, Values) {
             o.quiet = true;
         }},
        {"--font-metrics", 1,
         [](ReplayOptions& o, Values v) {
             o.fontMetricsPath = v[0];
         }},
        {"--save-state", 2,
         [](ReplayOptions& o, Values v) {
             o.saveStateTick = parseInt32(v[0]);
             o.saveStatePath = v[1];
         }},
        {"--load-state", 1,
         [](ReplayOptions& o, Values v) {
             o.loadStatePath = v[0];
         }},
        {"--check-states", 1,
         [](ReplayOptions& o, Values v) {
             o.checkStatesEvery = parseInt32(v[0]);
         }},
        {"--options-menu", 0,
         [](ReplayOptions& o, Values) {
             o.optionsMenu = true;
         }},
    };
    return rules;
}

// Compares the whole argument, so "--width=800" or a shortened name matches nothing and gives
// nullptr. --help has no rule; parseCommandLine handles it before asking here.
const OptionRule* findRule(const std::string& argument) {
    for (const OptionRule& rule : optionRules()) {
        if (argument == rule.name) {
            return &rule;
        }
    }
    return nullptr;
}

// The port lays the game out for at most 3200 pixels, as the desktop's --width allows; a wider
// screen only costs memory and time (a width of millions took gigabytes and minutes).
constexpr int32_t widestScreen = 3200;

} // namespace

// The view points at a string literal, which lives as long as the program, so callers may keep it.
std::string_view usageText() {
    return R"(veyraplus-replay [options]
  --data DIR            extracted game data (default vp/extracted, below the working directory)
  --ticks N             world ticks to run (default 100); the run ends early when the game ends
  --script FILE         key events: lines "TICK + CODE" (press) or "TICK - CODE" (release)
  --width N             logical width given to the game, 1 to 3200 (default 800)
  --seed N              accepted and ignored: the game's random numbers follow its own clock
  --trace FILE          one line per tick: tick, state digest, screen state
  --dump N FILE         the state digest's field lines after tick N
  --calls N FILE        the method trace of tick N
  --shot N FILE         the picture after tick N as a PPM file (may repeat)
  --mid-shot N FILE     the in-between picture at alpha 0.5 after tick N (turns interpolation on)
  --interpolation       record paints so in-between pictures can be drawn
  --verify-replay       interpolation plus the alpha-1 check; mismatches go to replay-mismatch-TICK.ppm
  --describe            a progress line every 50 ticks and after the last
  --save-in FILE        the initial record store "1"; --save-out FILE writes it back at the end
  --trace-throws N      print the first N Java exceptions with their native stack
  --font-metrics FILE   the font metrics table
  --save-state N FILE   the state of the game after tick N (or after the first tick from N on where
                        it can be taken) as a state file
  --load-state FILE     start from a state file: the run goes on after the state's tick, and ticks
                        keep counting from the start of the game (--ticks, --shot, --script, --trace)
  --check-states N      every N ticks take the game's state and restore it at once; the run's
                        outputs stay those of a run without it, and a failed restore fails the run
  --options-menu        start with the PC options entry in the game's menus
  --quiet               no "[game]" log lines on standard error, except the one telling of the game's death
  --help                this text

Exit codes: 0 success; 1 when --verify-replay found a mismatch or compared no tick, or when
--check-states could not take or restore a state; 2 for command-line errors and
unreadable inputs (the data folder included); 3 when the game ended
through an uncaught Java exception. A state file that is damaged, truncated, too large or of other
game data is an unreadable input.
)";
}

int32_t parseInt32(const std::string& text) {
    // The cast loses nothing because the value is already held to the int32_t range.
    return static_cast<int32_t>(
        parseClamped(text, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

int64_t parseInt64(const std::string& text) {
    return parseClamped(text, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max());
}

j2me::sys::Result<ReplayCommand> parseCommandLine(std::span<const std::string> arguments) {
    ReplayCommand result;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        // Help wins over whatever follows it and over the range checks below, but not over an
        // unknown option or a missing value further left, which has already returned an error.
        if (arguments[i] == "--help") {
            result.helpRequested = true;
            return result;
        }
        const OptionRule* rule = findRule(arguments[i]);
        if (rule == nullptr) {
            return j2me::sys::makeError("unknown option " + arguments[i] + "\n");
        }
        const std::size_t count = static_cast<std::size_t>(rule->valueCount);
        // i is below the size, so the subtraction cannot wrap. With three arguments and --dump at
        // index 1, 3 - 1 - 1 = 1 value is left where 2 are needed, which is an error.
        if (arguments.size() - i - 1 < count) {
            return j2me::sys::makeError("missing value for " + arguments[i] + "\n");
        }
        // Values are taken as they come, even when they look like options: "--trace --quiet" sets
        // the trace path to "--quiet".
        rule->apply(result.options, arguments.subspan(i + 1, count));
        i += count;
    }
    // -1 is the default and stands for no state to save, so it passes only while the path is
    // empty. Given on the command line with a file name, it is refused like other negative ticks.
    if (result.options.saveStateTick < -1 ||
        (result.options.saveStateTick == -1 && !result.options.saveStatePath.empty())) {
        return j2me::sys::makeError("invalid value for --save-state\n");
    }
    // 0 is the default, so a value without digits, which parses to 0, passes as if the option had
    // not been given.
    if (result.options.checkStatesEvery < 0) {
        return j2me::sys::makeError("invalid value for --check-states\n");
    }
    // Clamping matters here: 4294967297 becomes 2147483647 and is refused, where a wrapped
    // conversion would give a width of 1. Text without digits becomes 0 and is refused too.
    if (result.options.width < 1 || result.options.width > widestScreen) {
        return j2me::sys::makeError("invalid value for --width\n");
    }
    return result;
}

} // namespace j2mehost
