// The player's rules that hold for every state: what the state setter does with each of the 104
// states, what damage does and when it is refused, and the veyralust mode's phases, drain and
// meter.
#include "game/o.h"
#include "tests/game/rules/RulesWorld.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace j2me::rules {
namespace {

using PlayerRules = RulesWorld;

// Both ends count, so within(12, 7, 12) is true and within(13, 7, 12) is false.
bool within(int32_t value, int32_t low, int32_t high) {
    return low <= value && value <= high;
}

// One player goes through all 104 states, twice each, without a new SetUp. Every field the setter
// may touch is therefore given a telltale value before each call (combo 5, idle timer 7, queued
// state 77), so that a result left by the previous state cannot pass for this one's.
TEST_F(PlayerRules, TheStateSetterByState) {
    // The states that leave the player off the ground: five single ones here, and the ranges added
    // below with both their ends.
    std::set<int32_t> inTheAir = {47, 66, 79, 94, 101};
    for (auto [low, high] : {std::pair{12, 18}, {34, 42}, {59, 61}, {71, 73}, {90, 92}}) {
        for (int32_t s = low; s <= high; ++s) {
            inTheAir.insert(s);
        }
    }
    Ref<a> partner = addEnemy(0, 600);
    Ref<a> block = make<a>();
    for (int32_t state = 0; state < 104; ++state) {
        for (bool grounded : {true, false}) {
            n::comboCounter = 5;
            n::worldFrozen = true;
            n::partner = partner;
            n::heldBlock = block;
            n::idleTimer = 7;
            n::queuedState = 77;
            player().grounded = grounded;
            player().hitConfirm = true;
            canvas->b(n::player.get(), state);
            // States 23 and 24 need the ground. Asked for in the air they turn into 18, so every
            // expectation below is worked out from the state taken: 23 in the air must give state
            // 18, not grounded, with the combo cleared.
            int32_t taken = (state == 23 || state == 24) && !grounded ? 18 : state;
            const std::string what = "state " + std::to_string(state) + (grounded ? "" : " in the air");
            EXPECT_EQ(player().state, taken) << what;
            // The state taken alone decides this flag, so both starting values of grounded must
            // end in the same result.
            EXPECT_EQ(player().grounded, !inTheAir.count(taken)) << what;
            // Only states 7 to 12 and 20 carry the combo on; any other one sets the counter back
            // to 0.
            bool keepsCombo = within(taken, 7, 12) || taken == 20;
            EXPECT_EQ(n::comboCounter, keepsCombo ? 5 : 0) << what;
            // The frozen world and the partner go together: these states keep both, the others
            // thaw the world and let the partner go. The gaps count as others, so 62, 63, 70 and
            // 83 to 89 must release them.
            bool finishing = within(taken, 50, 61) || within(taken, 64, 69) || within(taken, 71, 82) ||
                             within(taken, 90, 92);
            EXPECT_EQ(n::worldFrozen, finishing) << what;
            EXPECT_EQ(static_cast<bool>(n::partner.get()), finishing) << what;
            EXPECT_EQ(static_cast<bool>(n::heldBlock.get()), within(taken, 28, 30)) << what;
            // Entering state 0 restarts the idle timer at 10000; the other states leave the 7
            // alone.
            EXPECT_EQ(n::idleTimer, taken == 0 ? 10000 : 7) << what;
            EXPECT_EQ(n::queuedState, n::baseState) << what;
            EXPECT_FALSE(player().hitConfirm) << what;
        }
    }
}

// Each case starts from a new world, since a hit that empties the health changes the state and
// would spoil the next case. Health stops at 0 (100 less 300 gives 0), and the last hit leads to
// state 45 on the ground but to 17 in the air.
TEST_F(PlayerRules, DamageAndWhenItIsRefused) {
    struct Case {
        const char* what;
        bool grounded;
        int32_t health;
        int32_t amount;
        bool cheat;
        int32_t invulnerable;
        bool frozen;
        int32_t healthAfter;
        int32_t stateAfter; // -1: the state stays
    };
    const Case cases[] = {
        {"a hit", true, 1300, 100, false, 0, false, 1200, -1},
        {"the last point", true, 100, 100, false, 0, false, 0, 45},
        {"below zero", true, 100, 300, false, 0, false, 0, 45},
        {"one point left", true, 101, 100, false, 0, false, 1, -1},
        {"in the air", false, 100, 100, false, 0, false, 0, 17},
        {"invincible", true, 1300, 100, true, 0, false, 1300, -1},
        {"still invulnerable", true, 1300, 100, false, 1, false, 1300, -1},
        {"the world frozen", true, 1300, 100, false, 0, true, 1300, -1},
    };
    for (const Case& c : cases) {
        SetUp();
        // The setter writes grounded and worldFrozen itself, so it has to run before the case's
        // own values are put in.
        canvas->b(n::player.get(), 0);
        player().grounded = c.grounded;
        player().health = c.health;
        n::cheatFlags[0] = c.cheat;
        player().invulnerableTime = static_cast<int16_t>(c.invulnerable);
        n::worldFrozen = c.frozen;
        canvas->d(n::player.get(), c.amount);
        EXPECT_EQ(player().health, c.healthAfter) << c.what;
        EXPECT_EQ(player().state, c.stateAfter < 0 ? 0 : c.stateAfter) << c.what;
        // Each accepted hit in the table changes the health, so a changed health marks a hit that
        // counted. Such a hit sets the invulnerable time to 250; a refused one leaves it as it
        // was, 1 staying 1.
        bool hurt = c.healthAfter != c.health;
        EXPECT_EQ(player().invulnerableTime, hurt ? 250 : c.invulnerable) << c.what;
    }
}

TEST_F(PlayerRules, CanBeHurtOnlyOutsideTheFallenStates) {
    const std::set<int32_t> unhurt = {17, 18, 22, 45, 46, 102, 103};
    for (int32_t state = 0; state < 104; ++state) {
        canvas->b(n::player.get(), state);
        // The setter freezes the world in some of these states, and a frozen world refuses damage.
        // Clearing the flag leaves the answer to the state alone.
        n::worldFrozen = false;
        EXPECT_EQ(n::playerCanBeHurt(), !unhurt.count(state)) << "state " << state;
    }
}

// ---------------------------------------------------------------------------------------------
// The veyralust mode

// Ticks of 1 ms from the start of `phase` until the next one begins.
int32_t phaseLength(n& canvas, int32_t phase) {
    // The count equals milliseconds only while n::dt is 1, which the caller has to set. The limit
    // of 10000 ticks turns a phase that never ends into a wrong length instead of a hang.
    canvas.f(phase);
    int32_t ticks = 0;
    while (n::veyralustPhase == phase && ticks < 10000) {
        canvas.G();
        ++ticks;
    }
    return ticks;
}

TEST_F(PlayerRules, TheModesPhasesLastTheirLengths) {
    n::dt = 1;
    n::veyralustMeter = 500;
    // Indexed by the phase itself, which starts at 1, so entry 0 is only a filler.
    const int32_t lengths[] = {0, 150, 1500, 150, 2715};
    for (int32_t phase = 1; phase <= 4; ++phase) {
        EXPECT_EQ(phaseLength(*canvas, phase), lengths[phase]) << "phase " << phase;
        EXPECT_EQ(n::veyralustPhase, phase + 1) << "phase " << phase;
    }
    // The fourth phase has just run out, so phase 5 has begun and these lines check what its start
    // does to the player.
    EXPECT_EQ(player().state, 1) << "the active mode stands the player in state 1";
    EXPECT_EQ(n::baseState, 1);
}

// The banner slides in from x = W to (W - 240) / 2, and out to 240 left of the screen.
TEST_F(PlayerRules, TheBannerSlidesInAndOut) {
    n::dt = 1;
    canvas->f(1);
    EXPECT_EQ(n::bannerSlideX, 800);
    for (int32_t k = 0; k < 75; ++k) {
        canvas->G();
    }
    // Halfway through the 150 ms the banner has covered 260 of its 520 pixels and stands at 540.
    EXPECT_EQ(n::bannerSlideX, 800 - (800 - 280) / 2);
    // These make 149 ticks in all, one short of the phase's end, because the 150th would start the
    // next phase. The division drops the fraction: 520 * 149 / 150 is 516, which puts the banner
    // at 284.
    for (int32_t k = 0; k < 74; ++k) {
        canvas->G();
    }
    EXPECT_EQ(n::bannerSlideX, 800 - (800 - 280) * 149 / 150);
    canvas->f(3);
    for (int32_t k = 0; k < 75; ++k) {
        canvas->G();
    }
    // The way out is 520 pixels as well, from 280 to -240, so half the time leaves the banner at
    // 20.
    EXPECT_EQ(n::bannerSlideX, 280 - (280 + 240) / 2);
}

TEST_F(PlayerRules, TheMeterDrainsAPointEvery20MsAndWarnsAt125) {
    struct Case {
        int32_t meter;
        int32_t tick;
        int32_t ticks;
        int32_t meterAfter;
        int32_t phaseAfter;
    };
    // Time left over from a tick is carried on: two ticks of 30 ms make 60 ms and take 3 points,
    // the first taking 1 and keeping 10 ms. Reaching 125 moves phase 5 to phase 6, 126 does not
    // yet, and reaching 0 ends the mode with phase 0.
    const Case cases[] = {
        {300, 20, 1, 299, 5}, {300, 30, 1, 299, 5}, {300, 30, 2, 297, 5},
        {300, 10, 1, 300, 5}, {300, 10, 2, 299, 5}, {126, 20, 1, 125, 6},
        {127, 20, 1, 126, 5}, {1, 20, 1, 0, 0},     {2, 20, 1, 1, 6},
    };
    for (const Case& c : cases) {
        SetUp();
        n::veyralustMeter = 500;
        canvas->f(5);
        // Set after the mode is entered, so that the first tick counted starts from exactly this
        // value.
        n::veyralustMeter = c.meter;
        n::dt = c.tick;
        for (int32_t k = 0; k < c.ticks; ++k) {
            canvas->G();
        }
        const std::string what = "from " + std::to_string(c.meter) + " by " + std::to_string(c.ticks) +
                                 " ticks of " + std::to_string(c.tick) + " ms";
        EXPECT_EQ(n::veyralustMeter, c.meterAfter) << what;
        EXPECT_EQ(n::veyralustPhase, c.phaseAfter) << what;
        if (c.phaseAfter == 0) {
            EXPECT_EQ(n::baseState, 0) << what;
            EXPECT_EQ(player().state, 0) << what;
        }
    }
}

TEST_F(PlayerRules, TheMeterIsCappedAt500AndShowsReadyWhenFull) {
    n::veyralustBanner = make<o>();
    // Twenty animations make 8, 9 and 11 all valid choices for the banner.
    n::veyralustBanner->a(fighterBank(20, Pace::Repeating));
    n::veyralustBanner->a_v(8);
    n::veyralustMeter = 450;
    canvas->e(49);
    EXPECT_EQ(n::veyralustMeter, 499);
    EXPECT_EQ(n::veyralustBanner->animation, 8);
    canvas->e(1);
    EXPECT_EQ(n::veyralustMeter, 500);
    EXPECT_EQ(n::veyralustBanner->animation, 9);
    // Points above the cap are dropped, not kept for later.
    canvas->e(200);
    EXPECT_EQ(n::veyralustMeter, 500);
    // In the mode the meter fills without the ready animation.
    n::veyralustMeter = 300;
    n::veyralustPhase = 5;
    n::veyralustBanner->a_v(11);
    canvas->e(300);
    EXPECT_EQ(n::veyralustMeter, 500);
    EXPECT_EQ(n::veyralustBanner->animation, 11);
}

} // namespace
} // namespace j2me::rules
