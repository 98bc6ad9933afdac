#include "host/Autoplay.h"

#include <gtest/gtest.h>

#include <climits>

namespace j2mehost {
namespace {

struct Entry {
    int64_t tick;
    bool press;
    int32_t code;
    bool operator==(const Entry&) const = default;
};

std::vector<Entry> parsed(std::string_view text) {
    AutoplaySchedule schedule;
    parseAutoplayScript(text, schedule);
    std::vector<Entry> entries;
    for (const auto& [tick, entry] : schedule) {
        entries.push_back({tick, entry.press, entry.code});
    }
    return entries;
}

TEST(AutoplayTest, ScriptsGiveEntries) {
    const std::pair<const char*, std::vector<Entry>> cases[] = {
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
        {"9223372036854775807 + 1 99999999999999999999 + 2", {{INT64_MAX, true, 1}, {INT64_MAX, true, 2}}},
        {"-99999999999999999999 + 99999999999", {{INT64_MIN, true, INT_MAX}}},
        {"0 + -2147483649", {{0, true, INT_MIN}}},
    };
    for (const auto& [text, entries] : cases) {
        EXPECT_EQ(parsed(text), entries) << '"' << text << '"';
    }
}

TEST(AutoplayTest, EqualTicksKeepTheirOrder) {
    AutoplaySchedule schedule;
    parseAutoplayScript("2 + 50 1 + 49 2 - 50 2 + 51", schedule);
    parseAutoplayScript("2 - 51", schedule);
    auto [first, end] = schedule.equal_range(2);
    std::vector<std::pair<bool, int32_t>> atTwo;
    for (auto it = first; it != end; ++it) {
        atTwo.emplace_back(it->second.press, it->second.code);
    }
    EXPECT_EQ(atTwo,
              (std::vector<std::pair<bool, int32_t>>{{true, 50}, {false, 50}, {true, 51}, {false, 51}}));
}

TEST(AutoplayTest, AMissingFileAddsNothing) {
    AutoplaySchedule schedule;
    EXPECT_FALSE(readAutoplayFile("/nonexistent/script.txt", schedule));
    EXPECT_TRUE(schedule.empty());
}

} // namespace
} // namespace j2mehost
