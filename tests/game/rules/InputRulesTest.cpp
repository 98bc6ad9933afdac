// The per-tick input flags read from the key slots: which slot sets which flag, the soft keys
// with and without their swap, and what a cut-scene takes away.
#include "tests/game/rules/RulesWorld.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace j2me::rules {
namespace {

using InputRules = RulesWorld;

constexpr int8_t pressedHeldReleased = static_cast<int8_t>(1 | 0x40 | 0x80);

struct Flags {
    bool up, down, left, right, fire;
    bool upHeld, downHeld, leftHeld, rightHeld, fireHeld;
    bool leftReleased, rightReleased, leftSoft, rightSoft, back, confirm;
    bool operator==(const Flags&) const = default;
};

Flags readFlags() {
    return {n::upPressed,       n::downPressed,      n::leftPressed,  n::rightPressed,
            n::firePressed,     n::upHeld,           n::downHeld,     n::leftHeld,
            n::rightHeld,       n::fireHeld,         n::leftReleased, n::rightReleased,
            n::leftSoftPressed, n::rightSoftPressed, n::backPressed,  n::confirmPressed};
}

std::string describe(const Flags& f) {
    std::string text;
    const bool values[] = {f.up,       f.down,      f.left,      f.right,    f.fire,         f.upHeld,
                           f.downHeld, f.leftHeld,  f.rightHeld, f.fireHeld, f.leftReleased, f.rightReleased,
                           f.leftSoft, f.rightSoft, f.back,      f.confirm};
    for (bool v : values) {
        text += v ? '1' : '0';
    }
    return text;
}

// The flags one slot, pressed, held and released at once, gives.
Flags expectedFor(int32_t slot, bool reversed) {
    const std::set<int32_t> up = {1, 18}, down = {6, 24}, left = {2, 20}, right = {5, 22}, fire = {8, 21};
    Flags f{};
    f.up = f.upHeld = up.count(slot) > 0;
    f.down = f.downHeld = down.count(slot) > 0;
    f.left = f.leftHeld = f.leftReleased = left.count(slot) > 0;
    f.right = f.rightHeld = f.rightReleased = right.count(slot) > 0;
    f.fire = f.fireHeld = fire.count(slot) > 0;
    f.leftSoft = slot == (reversed ? 29 : 27);
    f.rightSoft = slot == (reversed ? 27 : 29);
    f.back = slot == 4 || slot == 15;
    f.confirm = f.fire || f.down;
    return f;
}

TEST_F(InputRules, EverySlotSetsItsFlags) {
    for (bool reversed : {false, true}) {
        n::softkeyReverse = reversed;
        for (int32_t slot = 0; slot < 64; ++slot) {
            for (int32_t k = 0; k < canvas->d_Ab->length; ++k) {
                canvas->d_Ab[k] = 0;
            }
            canvas->d_Ab[slot] = pressedHeldReleased;
            canvas->f();
            Flags expected = expectedFor(slot, reversed);
            EXPECT_EQ(describe(readFlags()), describe(expected))
                << "slot " << slot << (reversed ? ", reversed" : "");
        }
    }
}

// In a cut-scene the movement keys count for nothing, and held keys only while the dialog types
// or waits; the soft keys, back and the confirm keys still count.
TEST_F(InputRules, ACutsceneTakesTheMovementKeys) {
    for (int32_t phase = 0; phase <= 4; ++phase) {
        for (int32_t slot : {1, 6, 2, 5, 8, 27, 4}) {
            for (int32_t k = 0; k < canvas->d_Ab->length; ++k) {
                canvas->d_Ab[k] = 0;
            }
            canvas->d_Ab[slot] = pressedHeldReleased;
            n::cutscene = true;
            n::barPhase = phase;
            canvas->f();
            Flags expected = expectedFor(slot, false);
            expected.up = expected.down = expected.left = expected.right = expected.fire = false;
            if (phase != 2 && phase != 3) {
                expected.upHeld = expected.downHeld = expected.leftHeld = expected.rightHeld =
                    expected.fireHeld = false;
            }
            EXPECT_EQ(describe(readFlags()), describe(expected))
                << "slot " << slot << " in bar phase " << phase;
        }
    }
    // Outside play a cut-scene flag takes nothing.
    n::screen = 7;
    canvas->d_Ab[1] = pressedHeldReleased;
    canvas->f();
    EXPECT_TRUE(n::upPressed);
}

} // namespace
} // namespace j2me::rules
