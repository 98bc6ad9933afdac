#include "game/q.h"

#include <gtest/gtest.h>

namespace j2me {
namespace {

// A grid of 20 x 10 cells of 16 pixels.
class CollisionGrid : public ::testing::Test {
protected:
    void SetUp() override { q::reset(20, 10, 16, 16); }
    void TearDown() override { q::clear(); }
};

TEST_F(CollisionGrid, FindsCellsAndTheirCorners) {
    EXPECT_EQ(q::a(40, 35), 2 + 2 * 20);
    EXPECT_EQ(q::cornerX, 32);
    EXPECT_EQ(q::cornerY, 32);
    // Negative coordinates fall into the first cell of their axis.
    EXPECT_EQ(q::a(-5, 17), 20);
    EXPECT_EQ(q::cornerX, 0);
    EXPECT_EQ(q::a(320, 0), 0) << "past the right edge";
    EXPECT_EQ(q::a(0, 160), 0) << "past the bottom";
    EXPECT_EQ(q::a(2000000000, 5), 0) << "far off, without wrapping back in";
}

TEST_F(CollisionGrid, FlagsAreOredAndCellsOutsideAreIgnored) {
    q::a(3, 4, 1);
    q::a(3, 4, 0x40);
    EXPECT_EQ(q::flagsAt(3, 4), 0x41);
    q::a(-1, 0, 1);
    q::a(20, 0, 1);
    q::a(0, 10, 1);
    int32_t set = 0;
    for (int32_t k = 0; k < q::cells->length; ++k) {
        set += q::cells[k] != 0;
    }
    EXPECT_EQ(set, 1);
    EXPECT_EQ(q::minX, 16);
    EXPECT_EQ(q::maxX, 20 * 16 - 16);
}

// The motion is halved until a step crosses at most one cell, so a one-cell wall between the start
// and the end stops the probe even though neither end touches it.
TEST_F(CollisionGrid, SweepsInHalvedStepsSoThinWallsStopTheProbe) {
    q::a(5, 3, 1); // x 80..95, y 48..63
    struct Case {
        const char* name;
        int32_t x, y, dx, dy, mask;
        bool horizontal;
        int32_t length;
        int32_t expected;
    };
    const Case cases[] = {
        // 100 pixels halve to 12-pixel steps: 10, 22, ..., 82 reaches the wall.
        {"vertical probe across the wall", 10, 40, 100, 0, 1, false, 16, 80},
        {"the same leftwards", 150, 40, -100, 0, 1, false, 16, 80},
        {"a mask that does not match", 10, 40, 100, 0, 2, false, 16, -1},
        {"passing under the wall", 10, 64, 100, 0, 1, false, 16, -1},
        // A horizontal probe reports the top of the row it hits.
        {"horizontal probe falling onto it", 70, 0, 0, 60, 1, true, 20, 48},
        {"no motion, already inside", 85, 50, 0, 0, 1, true, 1, 48},
        {"a segment of length 0 tests nothing", 85, 50, 0, 0, 1, true, 0, -1},
        {"running past the bottom", 10, 100, 0, 200, 1, true, 8, -1},
        {"a diagonal that crosses the cell", 40, 10, 80, 80, 1, false, 1, 80},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(q::a(c.x, c.y, c.dx, c.dy, c.mask, c.horizontal, c.length), c.expected) << c.name;
    }
}

TEST_F(CollisionGrid, AHugeMotionEndsWithoutTestingEveryStep) {
    q::a(0, 0, 1);
    EXPECT_EQ(q::a(-100, 20, INT32_MIN, 0, 1, false, 4), -1);
    EXPECT_EQ(q::a(100, 20, 0, INT32_MAX, 1, true, 4), -1);
}

TEST_F(CollisionGrid, WithoutAGridNothingIsHit) {
    q::clear();
    EXPECT_EQ(q::a(10, 10), 0);
    EXPECT_EQ(q::a(0, 0, 10, 10, 0xFF, true, 10), -1);
    q::a(0, 0, 1);
    EXPECT_EQ(q::flagsAt(0, 0), 0);
}

} // namespace
} // namespace j2me
