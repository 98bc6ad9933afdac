/*
 * Provides locale-independent character tests, trimming, case folding, number reading and path
 * joining. Case folding and comparison both go through upper, so they agree on which letters
 * match. The number reader has its own, wider idea of white space than trimBlanks.
 */
#include "host/Text.h"

#include "runtime/sys/Files.h"

#include <algorithm>
#include <limits>

namespace j2mehost {

namespace {

// Adds vertical tab and form feed to what isBlank accepts.
bool isCSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

char upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

} // namespace

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view trimBlanks(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

std::string upperCase(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(), upper);
    return result;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    // The sizes are compared first because std::equal would otherwise read past the end of a
    // shorter b.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return upper(x) == upper(y); });
}

// "  -12px" gives -12, and "-" alone gives 0.
int32_t readLeadingInt(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size() && isCSpace(text[at])) {
        ++at;
    }
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    // Accumulated as a magnitude in 64 bits and capped just past the 32-bit range.
    constexpr int64_t cap = int64_t{std::numeric_limits<int32_t>::max()} + 1;
    int64_t magnitude = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
        // Capping at every digit keeps the product far from 64-bit overflow: 9999999999 stays at
        // 2147483648, which becomes 2147483647, or -2147483648 with a minus sign.
        magnitude = std::min(magnitude * 10 + (text[at] - '0'), cap);
        ++at;
    }
    int64_t value = negative ? -magnitude : magnitude;
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// low must not exceed high, as std::clamp requires.
int32_t clampInt(int32_t value, int32_t low, int32_t high) {
    return std::clamp(value, low, high);
}

std::string joinPath(std::string_view folder, std::string_view name) {
    std::string path(folder);
    path += j2me::sys::pathSeparator;
    path += name;
    return path;
}

} // namespace j2mehost
