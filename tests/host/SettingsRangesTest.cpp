// Every range of the settings file at both of its edges: a number just inside is kept, one just
// outside is brought to the edge.
#include "host/Settings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace j2mehost {
namespace {

// One line of settings text and the number it must give. The pointer to member names the field to
// check, so one loop can serve fields of the same type without a branch for each.
struct RangeCase {
    const char* text;
    int32_t HostSettings::*field;
    int32_t expected;
};

// Numbers are clamped, while words choose values a number cannot reach: fps=display gives -1 and
// fps=unlimited gives 0, but fps=-1 is raised to 1, so a typed number cannot switch the mode by
// accident. In the same way width=auto gives 0 while width=-5 gives 800. The deadzone rows open
// the gamepad section first because the entry is read only there.
TEST(SettingsRangesTest, EveryNumberIsKeptWithinItsRange) {
    const RangeCase cases[] = {
        {"width=799", &HostSettings::width, 800},
        {"width=800", &HostSettings::width, 800},
        {"width=801", &HostSettings::width, 801},
        {"width=3199", &HostSettings::width, 3199},
        {"width=3200", &HostSettings::width, 3200},
        {"width=3201", &HostSettings::width, 3200},
        {"width=-5", &HostSettings::width, 800},
        {"width=auto", &HostSettings::width, 0},
        {"fps=-1", &HostSettings::fps, 1},
        {"fps=1", &HostSettings::fps, 1},
        {"fps=2", &HostSettings::fps, 2},
        {"fps=999", &HostSettings::fps, 999},
        {"fps=1000", &HostSettings::fps, 1000},
        {"fps=1001", &HostSettings::fps, 1000},
        {"fps=native", &HostSettings::fps, 50},
        {"fps=unlimited", &HostSettings::fps, 0},
        {"fps=display", &HostSettings::fps, -1},
        {"volume=-1", &HostSettings::volume, 0},
        {"volume=0", &HostSettings::volume, 0},
        {"volume=1", &HostSettings::volume, 1},
        {"volume=99", &HostSettings::volume, 99},
        {"volume=100", &HostSettings::volume, 100},
        {"volume=101", &HostSettings::volume, 100},
        {"window_scale=0", &HostSettings::windowScale, 1},
        {"window_scale=1", &HostSettings::windowScale, 1},
        {"window_scale=2", &HostSettings::windowScale, 2},
        {"window_scale=7", &HostSettings::windowScale, 7},
        {"window_scale=8", &HostSettings::windowScale, 8},
        {"window_scale=9", &HostSettings::windowScale, 8},
        {"[gamepad]\ndeadzone=4", &HostSettings::deadzone, 5},
        {"[gamepad]\ndeadzone=5", &HostSettings::deadzone, 5},
        {"[gamepad]\ndeadzone=6", &HostSettings::deadzone, 6},
        {"[gamepad]\ndeadzone=94", &HostSettings::deadzone, 94},
        {"[gamepad]\ndeadzone=95", &HostSettings::deadzone, 95},
        {"[gamepad]\ndeadzone=96", &HostSettings::deadzone, 95},
    };
    for (const RangeCase& c : cases) {
        // A record whose fields all lie outside what the file can give, so that every read shows.
        HostSettings settings;
        // 12345 lies above every upper edge in the table. An entry that was skipped would leave it
        // in place and fail the check, even where the expected value equals the default.
        settings.width = 12345;
        settings.fps = 12345;
        settings.volume = 12345;
        settings.windowScale = 12345;
        settings.deadzone = 12345;
        parseSettings(c.text, settings);
        // Reads the field chosen by the row; the entry's text is printed on failure because the
        // rows have no names.
        EXPECT_EQ(settings.*c.field, c.expected) << c.text;
    }
}

} // namespace
} // namespace j2mehost
