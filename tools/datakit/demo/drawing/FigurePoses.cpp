// The pose library of the jointed figure (a sword fighter facing right), shared by the player
// and the enemies, and the helpers that vary its poses.

#include "tools/datakit/demo/drawing/FigurePoses.h"

#include <array>

namespace datakit::demo::poses {

// Only these six values are set; the rest keep the Pose defaults: ground support, no lift or
// shift, the weapon in the near hand, tails at -70. The helpers below adjust what is left. Near
// limbs come before far ones in both pairs.
Pose body(double lean, Limb nearLeg, Limb farLeg, Limb nearArm, Limb farArm, double weapon) {
    Pose p;
    p.lean = lean;
    p.nearLeg = nearLeg;
    p.farLeg = farLeg;
    p.nearArm = nearArm;
    p.farArm = farArm;
    p.weapon = weapon;
    return p;
}

// The pose is taken by value, so helpers like this one can be nested without changing the pose the
// caller holds.
Pose lifted(Pose p, double lift) {
    p.lift = lift;
    return p;
}

Pose shifted(Pose p, double shift) {
    p.shift = shift;
    return p;
}

Pose pitched(Pose p, double pitch) {
    p.pitch = pitch;
    return p;
}

Pose glowing(Pose p) {
    p.glowing = true;
    return p;
}

Pose dazed(Pose p) {
    p.eyesShut = true;
    return p;
}

Pose sheathed(Pose p) {
    p.weaponHand = Hand::None;
    return p;
}

// Switching the support makes the hand position the fixed point of the figure; lift and shift
// describe a figure resting on the ground.
Pose hangingAt(Pose p, double x, double y) {
    p.support = Support::NearHand;
    p.handX = x;
    p.handY = y;
    return p;
}

// This overwrites the angle instead of adding to it, so with nested calls the outermost one wins.
Pose withTails(Pose p, double tails) {
    p.tails = tails;
    return p;
}

// Breath 0 is the resting pose and each unit adds a small offset to every joint but the far thigh
// and far upper arm. Breath 1 gives lean 8, near leg {24, 1}, blade 121 and tails -67.
Pose stance(int breath) {
    double b = breath;
    return withTails(body(6 + 2 * b, {22 + 2 * b, 4 - 3 * b}, {-18, -22 - 2 * b}, {30 + 2 * b, 100 - 4 * b},
                          {-10, 45 - 5 * b}, 125 - 4 * b),
                     -75 + 8 * b);
}

Pose powerStance(int breath) {
    double b = breath;
    return glowing(withTails(body(14 + 2 * b, {40 + 3 * b, -6 - 3 * b}, {-28, -34 - 3 * b}, {70, 150 - 4 * b},
                                  {60, 95 - 5 * b}, 165 - 4 * b),
                             -95 + 10 * b));
}

// Needs k of 0 or more: the remainder is taken before the cast, so a negative k would index
// outside the table.
Pose runFrame(int k) {
    struct Stride {
        Limb nearLeg, farLeg, farArm, nearArm;
        double lift;
    };
    // Rows follow the field order of Stride, with the far arm before the near one, unlike body().
    // Rows 3 to 5 repeat the legs of rows 0 to 2 with near and far swapped, while the near arm
    // barely moves.
    static const std::array<Stride, 6> strides = {{
        {{42, 15}, {-28, -75}, {40, 100}, {-25, 30}, 0},
        {{25, -8}, {-8, -85}, {20, 80}, {-20, 35}, 0},
        {{2, -25}, {30, -40}, {-10, 40}, {-15, 40}, 2},
        {{-28, -75}, {42, 15}, {-40, -10}, {-10, 45}, 0},
        {{-8, -85}, {25, -8}, {-25, 10}, {-15, 40}, 0},
        {{30, -40}, {2, -25}, {10, 60}, {-20, 35}, 2},
    }};
    const Stride& s = strides[static_cast<std::size_t>(k % 6)];
    // The tails repeat every three frames, once per half stride: -95, -90, -85.
    return withTails(lifted(body(16, s.nearLeg, s.farLeg, s.nearArm, s.farArm, -110), s.lift),
                     -95 + 5 * (k % 3));
}

Pose walkFrame(int k) {
    static const std::array<std::array<Limb, 2>, 4> legs = {{
        {{{20, 5}, {-15, -20}}},
        {{{5, -10}, {4, -35}}},
        {{{-15, -20}, {20, 5}}},
        {{{4, -35}, {5, -10}}},
    }};
    const auto& l = legs[static_cast<std::size_t>(k % 4)];
    // The bob does not lift the body; it only takes the near upper arm from 30 to 32 and the tails
    // from -80 to -72.
    double bob = k % 2 == 0 ? 0 : 2;
    return withTails(body(5, l[0], l[1], {30 + bob, 100},
                          {k == 0   ? 0.0
                           : k == 2 ? -20.0
                                    : -10.0,
                           40},
                          125),
                     -80 + 4 * bob);
}

Pose crouch() {
    return body(18, {75, -10}, {35, -50}, {40, 100}, {30, 70}, 110);
}

Pose guard() {
    return withTails(body(4, {50, -10}, {0, -45}, {50, 150}, {70, 155}, 178), -70);
}

// The nod adds to the lean, so the head tips back 37 degrees from upright.
Pose recoil() {
    Pose p = dazed(body(-22, {25, 10}, {-10, -20}, {70, 120}, {-70, -40}, 160));
    p.nod = -15;
    return withTails(p, -40);
}

Pose stumble() {
    Pose p = body(35, {45, 0}, {-30, -60}, {-60, -40}, {-50, -20}, -130);
    p.nod = 15;
    return withTails(p, -110);
}

Pose kneeling() {
    return dazed(body(12, {85, 5}, {5, -85}, {20, 40}, {40, 60}, 20));
}

// The joints are given as if the figure stood upright, and the pitch then turns all of it onto its
// back. Arms near 180 therefore end up stretched out beyond the head.
Pose lyingOnBack() {
    return withTails(dazed(pitched(body(0, {4, 0}, {-4, -6}, {150, 165}, {165, 175}, 150), -90)), -40);
}

Pose lyingOnFace() {
    return withTails(dazed(pitched(body(0, {2, 0}, {-6, -8}, {170, 175}, {160, 170}, 190), 90)), 0);
}

Pose sittingUp() {
    return withTails(body(-25, {85, 88}, {80, 85}, {30, 60}, {-30, -20}, 60), -60);
}

// The tails angle is absolute, so the pitch is added to make them turn with the body: tuck(90)
// sets them to 30.
Pose tuck(double pitch) {
    Pose p = body(30, {120, 10}, {105, 0}, {60, 140}, {80, 150}, -160);
    p.nod = 20;
    return withTails(pitched(p, pitch), -60 + pitch);
}

Pose leap() {
    return withTails(body(22, {80, 45}, {-45, -80}, {95, 120}, {-60, -30}, 110), -100);
}

// Larger k brings the arms and tails down from their first positions: the tails go from 170 at k 0
// to 155 at k 1.
Pose falling(int k) {
    double f = k;
    // Arms thrown out for balance, one leg reaching down for the ground.
    return withTails(body(-4, {28 + 6 * f, 8}, {-18, -40 + 6 * f}, {100, 125}, {-125 + 8 * f, -150}, 115),
                     170 - 15 * f);
}

// Support stays on the ground here; hangingAt() has to be applied to fix the near hand to a point.
// Sway 1 moves the near thigh to 12, the far shin to -6 and the tails to -30.
Pose hang(int sway) {
    Pose p = sheathed(body(0, {8 + 4.0 * sway, 0}, {-6, -10 + 4.0 * sway}, {156, 166}, {148, 160}, 0));
    p.nod = 10;
    p.headOverArms = true;
    return withTails(p, -20 - 10.0 * sway);
}

Pose pullUp() {
    Pose p = withTails(sheathed(body(15, {40, 0}, {-10, -20}, {60, 170}, {70, 175}, 0)), -40);
    p.headOverArms = true;
    return p;
}

Pose kneeOnLedge() {
    return withTails(sheathed(body(55, {100, -10}, {0, -10}, {30, 10}, {40, 15}, 0)), -70);
}

namespace {

struct Strike {
    Pose windUp, blow, follow;
};

// The row order is the attack number, so inserting a row renumbers those after it. Blade angles
// may pass 180 instead of wrapping to negative, which keeps a swing continuous: the first row runs
// 200, 70, 25.
const std::array<Strike, 7>& strikes() {
    static const std::array<Strike, 7> all = {{
        // A forward cut from high behind the head.
        {body(-5, {20, 0}, {-20, -25}, {160, 200}, {40, 80}, 200),
         body(18, {45, 5}, {-30, -40}, {85, 85}, {-40, -10}, 70),
         body(22, {45, 5}, {-30, -40}, {50, 40}, {-40, -5}, 25)},
        // A rising backhand.
        {body(20, {50, -5}, {-20, -40}, {20, 10}, {60, 100}, 15),
         body(0, {25, 0}, {-25, -30}, {130, 160}, {-30, 0}, 150),
         body(-8, {25, 0}, {-25, -30}, {160, 190}, {-30, 0}, 190)},
        // A low sweep in a deep lunge.
        {body(10, {50, -15}, {-10, -50}, {-50, -30}, {70, 110}, -70),
         body(30, {75, 5}, {-45, -60}, {75, 85}, {-50, -20}, 95),
         body(30, {75, 5}, {-45, -60}, {95, 110}, {-50, -20}, 125)},
        // A two-handed overhead chop.
        {body(-15, {25, 5}, {-20, -30}, {190, 215}, {170, 200}, 230),
         body(30, {60, 0}, {-40, -60}, {70, 55}, {60, 50}, 40),
         body(34, {60, 0}, {-40, -60}, {40, 20}, {40, 20}, 10)},
        // A whirl: the blade swings round from behind, then back up.
        {body(10, {35, 0}, {-25, -35}, {-90, -80}, {70, 100}, -100),
         body(20, {50, 5}, {-30, -45}, {90, 92}, {-40, -10}, 95),
         body(5, {50, 5}, {-30, -45}, {140, 170}, {-40, -10}, 160)},
        // A rising finisher from a crouch.
        {body(25, {75, -10}, {30, -55}, {10, 0}, {40, 60}, -10),
         body(-5, {10, 0}, {-15, -30}, {170, 180}, {-40, -10}, 175),
         body(-10, {40, -10}, {0, -30}, {185, 195}, {-40, -10}, 205)},
        // The air attack, legs drawn up.
        {body(0, {70, -10}, {40, -40}, {170, 200}, {60, 100}, 210),
         body(25, {50, -20}, {10, -50}, {70, 50}, {-40, -20}, 30),
         body(30, {50, -20}, {10, -50}, {40, 15}, {-40, -20}, 5)},
    }};
    return all;
}

// Casting to unsigned before the remainder keeps every index in range, and attack numbers past the
// last row start over: 7 gives row 0, 9 gives row 2.
const Strike& strike(int attack) {
    return strikes()[static_cast<std::size_t>(attack) % strikes().size()];
}

} // namespace

Pose windUp(int attack) {
    return strike(attack).windUp;
}

// The tails are replaced on a copy, so the shared table stays unchanged; the wind-up keeps the
// default -70.
Pose blow(int attack) {
    return withTails(strike(attack).blow, -100);
}

Pose followThrough(int attack) {
    return withTails(strike(attack).follow, -90);
}

} // namespace datakit::demo::poses
