#include "runtime/bridge/KeyScript.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace j2me {
namespace {

struct Entry {
    int64_t tick;
    bool press;
    int32_t code;
    bool operator==(const Entry&) const = default;
};

std::vector<Entry> entries(const KeySchedule& schedule) {
    std::vector<Entry> out;
    for (const auto& [tick, key] : schedule) {
        out.push_back({tick, key.press, key.code});
    }
    return out;
}

std::vector<Entry> read(std::string_view text, ScriptLayout layout) {
    KeySchedule schedule;
    readKeyScript(text, layout, schedule);
    return entries(schedule);
}

struct Case {
    const char* text;
    std::vector<Entry> expected;
};

TEST(KeyScript, FreeRunningTriplesStopAtTheFirstIncompleteOne) {
    const Case cases[] = {
        {"", {}},
        {"0 + -5 3 x -5", {{0, true, -5}, {3, false, -5}}},
        {"0 + -5 3", {{0, true, -5}}},
        {"0 + -5 3 x", {{0, true, -5}}},
        {"0 + -5 3 x y", {{0, true, -5}}},
        {"1 ++ 48 2 - 49 3 press 50", {{1, false, 48}, {2, false, 49}, {3, false, 50}}},
        {"\t7\r\n+\v\f42  ", {{7, true, 42}}},
        {"-1 + 35 +4 + -7", {{-1, true, 35}, {4, true, -7}}},
        // The number stops at the first other character; the rest starts the next field.
        {"3x -1 4 + 5", {{3, false, -1}, {4, true, 5}}},
        {"1 + - 2 + 3", {}},
        // Numbers past their range count as the nearest value in range.
        {"9223372036854775807 + 1 99999999999999999999 + 2", {{INT64_MAX, true, 1}, {INT64_MAX, true, 2}}},
        {"-99999999999999999999 + 99999999999", {{INT64_MIN, true, INT_MAX}}},
        {"0 + -2147483649", {{0, true, INT_MIN}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(read(c.text, ScriptLayout::FreeRunning), c.expected) << '"' << c.text << '"';
    }
}

TEST(KeyScript, OnePerLineSkipsLinesThatDoNotYieldATriple) {
    const Case cases[] = {
        {"0 + -5\n3 x -5\n", {{0, true, -5}, {3, false, -5}}},
        // A line with two items is skipped; the next one is still read.
        {"4 +\n5 + -4\n", {{5, true, -4}}},
        // Anything after the key code is ignored, and "++" is not a press.
        {"1 + 49 and more\n2 ++ 49\n", {{1, true, 49}, {2, false, 49}}},
        {"\t7   -   -3\r\n", {{7, false, -3}}},
        {"8 + -1", {{8, true, -1}}},
        {"x + -1\n9 + y\n\n  \n10 + 5z\n", {{10, true, 5}}},
        // A number outside 32 bits fails its line instead of wrapping into another tick or key.
        {"3000000000 + 1\n1 + -3000000000\n", {}},
        {"-2 + 35\n", {{-2, true, 35}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(read(c.text, ScriptLayout::OnePerLine), c.expected) << '"' << c.text << '"';
    }
}

TEST(KeyScript, EqualTicksKeepTheOrderTheyWereReadIn) {
    KeySchedule schedule;
    readKeyScript("2 + 50 1 + 49 2 - 50 2 + 51", ScriptLayout::FreeRunning, schedule);
    readKeyScript("2 - 51\n1 - 49\n", ScriptLayout::OnePerLine, schedule);
    EXPECT_EQ(
        entries(schedule),
        (std::vector<Entry>{
            {1, true, 49}, {1, false, 49}, {2, true, 50}, {2, false, 50}, {2, true, 51}, {2, false, 51}}));
}

} // namespace
} // namespace j2me
