#pragma once
// Small text helpers shared by the host's readers: the command line, the settings file and the
// input script all read numbers and trim the same way.

#include <cstdint>
#include <string>
#include <string_view>

namespace j2mehost {

// Blanks, tabs, carriage returns and line feeds.
bool isBlank(char c);
std::string_view trimBlanks(std::string_view text);
// ASCII letters only; every other byte stays as it is.
std::string upperCase(std::string_view text);
bool equalsIgnoringCase(std::string_view a, std::string_view b);

// A decimal integer read the way C's atoi reads one: leading white space skipped, an optional
// sign, then digits up to the first other character; no digits gives 0. Values beyond the 32-bit
// range saturate, so clamping afterwards still lands on the right end.
int32_t readLeadingInt(std::string_view text);

int32_t clampInt(int32_t value, int32_t low, int32_t high);

// folder + separator + name, with the separator of this system.
std::string joinPath(std::string_view folder, std::string_view name);

} // namespace j2mehost
