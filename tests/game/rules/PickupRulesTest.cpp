// The energy pickups' flight towards the player at the edges of each of its bands, the touch that
// collects them, and their position history.
#include "tests/game/rules/RulesWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace j2me::rules {
namespace {

using PickupRules = RulesWorld;

// One pickup at (x, y) with velocity (vx, vy); the player stands at (200, 360) with its 30 x 50
// rectangle from (185, 310): its middle height is 335 and half a cell is 12.
void placePickup(n& canvas, int32_t x, int32_t y, int32_t vx, int32_t vy, int32_t counter = 0) {
    canvas.d(x, y, 1);
    n::pickupCount = 1;
    for (int32_t h = 0; h < 4; ++h) {
        n::pickupX[h] = x - h;
        n::pickupY[h] = y - 10 * h;
    }
    n::pickupVX[0] = vx;
    n::pickupVY[0] = vy;
    n::pickupCounter[0] = counter;
    n::pickupValue[0] = 6;
}

TEST_F(PickupRules, VelocitiesPullTowardsThePlayerUpToTheirLimit) {
    struct Case {
        int32_t x, y, vx, vy;
        int32_t vxAfter, vyAfter;
    };
    const Case cases[] = {
        {300, 335, 0, 0, -240, 0},    {300, 335, -4607, 0, -4847, 0}, {300, 335, -4608, 0, -1152, 0},
        {100, 335, 0, 0, 240, 0},     {100, 335, 4607, 0, 4847, 0},   {100, 335, 4608, 0, 1152, 0},
        {200, 335, -5, 0, -2, 0},     {200, 335, 9, 0, 2, 0},         {200, 348, 0, 0, 0, -240},
        {200, 347, 0, 80, 0, 70},     {200, 348, 0, -4607, 0, -4847}, {200, 348, 0, -4608, 0, -4032},
        {200, 323, 0, -80, 0, -70},   {200, 322, 0, 0, 0, 240},       {200, 322, 0, 4607, 0, 4847},
        {200, 322, 0, 4608, 0, 4032},
    };
    for (const Case& c : cases) {
        SetUp();
        placePickup(*canvas, c.x, c.y, c.vx, c.vy);
        canvas->E();
        const std::string what = "at " + std::to_string(c.x) + "," + std::to_string(c.y) + " moving " +
                                 std::to_string(c.vx) + "," + std::to_string(c.vy);
        ASSERT_EQ(n::pickupCount, 1) << what;
        EXPECT_EQ(n::pickupVX[0], c.vxAfter) << what;
        EXPECT_EQ(n::pickupVY[0], c.vyAfter) << what;
        EXPECT_EQ(n::pickupX[0], c.x + (c.vxAfter >> 8)) << what;
        EXPECT_EQ(n::pickupY[0], c.y + (c.vyAfter >> 8)) << what;
        // The history moves on by one entry.
        EXPECT_EQ(n::pickupX[1], c.x) << what;
        EXPECT_EQ(n::pickupX[2], c.x - 1) << what;
        EXPECT_EQ(n::pickupX[3], c.x - 2) << what;
        EXPECT_EQ(n::pickupY[3], c.y - 20) << what;
    }
}

// The player's rectangle, edges included, holds a pickup for 76 ms before it is taken.
TEST_F(PickupRules, TouchedForSeventySixMsItIsCollected) {
    struct Case {
        int32_t x, y, counter;
        int32_t counterAfter; // -1: collected
    };
    const Case cases[] = {
        {185, 310, 0, 20}, {215, 360, 0, 20},  {184, 335, 0, 0},   {216, 335, 0, 0},   {200, 309, 0, 0},
        {200, 361, 0, 0},  {200, 335, 55, 75}, {200, 335, 75, 95}, {200, 335, 76, -1}, {185, 360, 95, -1},
    };
    for (const Case& c : cases) {
        SetUp();
        n::veyralustMeter = 100;
        placePickup(*canvas, c.x, c.y, 0, 0, c.counter);
        canvas->E();
        const std::string what = "at " + std::to_string(c.x) + "," + std::to_string(c.y) + " after " +
                                 std::to_string(c.counter) + " ms";
        if (c.counterAfter < 0) {
            EXPECT_EQ(n::pickupCount, 0) << what;
            EXPECT_EQ(n::veyralustMeter, 106) << what;
            ASSERT_EQ(n::hitEffectCount, 1) << what;
            EXPECT_EQ(n::hitEffects[0]->animation, 4) << what;
            EXPECT_EQ(n::hitEffects[0]->transform, 0) << what;
        } else {
            ASSERT_EQ(n::pickupCount, 1) << what;
            EXPECT_EQ(n::pickupCounter[0], c.counterAfter) << what;
            EXPECT_EQ(n::veyralustMeter, 100) << what;
        }
    }
}

// The pull and the touch run on world time: while the world is frozen neither moves on.
TEST_F(PickupRules, AFrozenWorldHoldsThePickupsPull) {
    n::dtWorld = 0;
    placePickup(*canvas, 300, 335, -100, 0);
    canvas->E();
    EXPECT_EQ(n::pickupVX[0], -100);
    placePickup(*canvas, 200, 335, 0, 0, 20);
    canvas->E();
    EXPECT_EQ(n::pickupCounter[0], 20);
}

// A release draws a value per pickup: position, velocity and type all come from that value.
TEST_F(PickupRules, EachPickupIsMadeFromItsOwnDraw) {
    for (int64_t seed = 1; seed <= 12; ++seed) {
        SetUp();
        n::random.get()->seed = seed;
        Random probe;
        probe.seed = seed;
        int32_t r = probe.nextInt();
        canvas->d(300, 200, 6);
        int32_t sx = (r & 0x80) != 0 ? 1 : -1;
        int32_t sy = (r & 0x100) != 0 ? 1 : -1;
        const std::string what = "seed " + std::to_string(seed);
        EXPECT_EQ(n::pickupX[0], 300 + sx * (r & 15)) << what;
        EXPECT_EQ(n::pickupY[0], 200 + sy * (r & 15) - 10) << what;
        EXPECT_EQ(n::pickupVX[0], sx * (r & 7) * 256) << what;
        EXPECT_EQ(n::pickupVY[0], ((r >> 3) & 7) * 256) << what;
        EXPECT_EQ(n::pickupType[0], r & 3) << what;
        EXPECT_EQ(n::pickupCounter[0], 0) << what;
    }
}

} // namespace
} // namespace j2me::rules
