/*
 * Checks that reading an autoplay script from a missing path fails and leaves the schedule empty.
 */
#include "host/Autoplay.h"

#include <gtest/gtest.h>

namespace j2mehost {
namespace {

TEST(AutoplayTest, AMissingFileAddsNothing) {
    j2me::KeySchedule schedule;
    EXPECT_FALSE(readAutoplayFile("/nonexistent/script.txt", schedule));
    EXPECT_TRUE(schedule.empty());
}

} // namespace
} // namespace j2mehost
