// The player's sprite set: one animation per player state, posed with the figure's library.
// Motion is part of the animations: runs carry the figure forward, jumps up, falls down, climbs
// up onto the ledge. Attack frames carry the hitting box first, a slash marker as their first
// part and the weapon-trail markers.

#include "game/format/Player.h"
#include "tools/datakit/Errors.h"
#include "tools/datakit/demo/drawing/FigurePoses.h"
#include "tools/datakit/demo/fighters/DemoFigures.h"

#include <iterator>
#include <map>

namespace datakit::demo {
namespace {

using namespace poses;
namespace player = format::player;

constexpr int attackBoxKind = 1;
// While hanging from a ledge the near hand holds its corner, this far forward of and above the
// feet (the control hangs the player with its front edge at the wall); from a ceiling the hands
// hold the underside of the cell just above the player's head.
constexpr double ledgeHandX = 14;
constexpr double ledgeHandY = -58;
constexpr double ceilingHandY = -51;
// A climb ends with the feet this far past the ledge's corner, where the control sets them.
constexpr int climbForward = 31;
// A finishing move places both fighters on one spot; the player's figure stands back from it.
constexpr double finisherShift = -13;

FigureStep hitting(const Pose& pose, int duration, FrameBox box, int dx = 0, int dy = 0) {
    FigureStep step = hold(pose, duration, dx, dy);
    step.attack = box;
    return step;
}

// The blow itself: the box that hits, the slash effect at its centre, the blade's trail from the
// step before, and a key level that keeps the frame from being skipped.
FigureStep slashing(const Pose& pose, int duration, std::optional<FrameBox> box, int dx = 0, int dy = 0) {
    FigureStep step = hold(pose, duration, dx, dy);
    step.attack = box;
    step.trigger = playerImages::slash;
    BladeLine blade = bladeOf(pose, {});
    step.triggerAt = {(blade.hilt.x + blade.point.x) / 2, (blade.hilt.y + blade.point.y) / 2};
    step.trail = true;
    step.keyLevel = 3;
    return step;
}

FigureStep mirroredStep(FigureStep step) {
    step.mirrored = true;
    return step;
}

FrameBox box(int x, int y, int width, int height) {
    return {x, y, width, height, attackBoxKind};
}

// Where each attack reaches, from the middle of the feet, facing right.
FrameBox reachOf(int attack) {
    static const FrameBox reach[] = {box(4, -50, 40, 46), box(4, -62, 36, 50), box(6, -30, 44, 30),
                                     box(4, -56, 44, 56), box(0, -46, 42, 40), box(0, -70, 32, 64),
                                     box(0, -44, 40, 48)};
    return reach[attack];
}

Pose halfway(const Pose& from, const Pose& to) {
    return between(from, to, 0.5);
}

Pose takeOff() {
    return withTails(body(8, {10, -5}, {-10, -40}, {120, 150}, {-30, 10}, 150), -150);
}
Pose rising() {
    return withTails(body(5, {50, -20}, {20, -50}, {100, 140}, {60, 120}, 140), -140);
}
Pose apex() {
    return withTails(body(5, {45, -30}, {15, -55}, {90, 130}, {80, 140}, 130), -110);
}

// The attack chain: wind-up, the blow, the follow-through, back to the guard.
FigureAnimation attackAnimation(int attack) {
    FrameBox reach = reachOf(attack);
    Pose settle = halfway(followThrough(attack), stance(0));
    if (attack == 4) { // the whirl hits twice, far enough apart for the second hit to land
        return once({hold(windUp(4), 60), slashing(blow(4), 40, reach, 4), hold(blow(4), 70),
                     slashing(followThrough(4), 40, reach, 2), hitting(followThrough(4), 60, reach),
                     hold(settle, 90), hold(stance(0), 50)});
    }
    if (attack == 5) { // the finisher rises off the ground and comes down again
        return once({hold(windUp(5), 80), slashing(blow(5), 40, reach, 3, -8),
                     hitting(followThrough(5), 70, reach, 1, -4), hold(settle, 90, 0, 12),
                     hold(stance(0), 60)});
    }
    return once({hold(windUp(attack), 70), slashing(blow(attack), 40, reach, 4),
                 hitting(followThrough(attack), 60, reach, 2), hold(settle, 90), hold(stance(0), 50)});
}

FigureAnimation runAnimation(int stepDuration, int stride, bool glow) {
    std::vector<FigureStep> steps;
    for (int k = 0; k < 6; ++k) {
        Pose p = runFrame(k);
        steps.push_back(hold(glow ? glowing(p) : p, stepDuration, stride));
    }
    return repeating(steps, true);
}

Pose ledgeHang(int sway) {
    return hangingAt(hang(sway), ledgeHandX, ledgeHandY);
}

Pose ceilingHang(int sway) {
    Pose p = hang(sway);
    p.nearArm = {152, 166};
    p.farArm = {204, 194};
    return hangingAt(p, 2, ceilingHandY);
}

// Hand over hand along a ceiling or a ledge: the near hand leads, then the far one.
Pose handOverHand(int k, double handY) {
    Pose p = hang(k % 2);
    p.nearArm = k % 2 == 0 ? Limb{158, 165} : Limb{208, 198};
    p.farArm = k % 2 == 0 ? Limb{208, 198} : Limb{158, 165};
    p.nearLeg = {k % 2 == 0 ? 15.0 : -5.0, 0};
    p.farLeg = {k % 2 == 0 ? -8.0 : 12.0, -10};
    return hangingAt(p, k % 2 == 0 ? 8 : -4, handY);
}

// The climb keeps the hands on the corner while the body rises; the feet move forward only once
// they are level with the ledge's top.
FigureAnimation climbAnimation(bool attacking) {
    Pose pulled = hangingAt(pullUp(), ledgeHandX, ledgeHandY + 20);
    Pose kneeUp = hangingAt(kneeOnLedge(), ledgeHandX, ledgeHandY + 46);
    constexpr int toEdge = static_cast<int>(ledgeHandX);
    if (attacking) {
        return once({hold(pulled, 100, 0, -20), hold(kneeUp, 80, 0, -26), hold(windUp(1), 60, toEdge, -12),
                     slashing(blow(1), 40, reachOf(1)), hitting(followThrough(1), 60, reachOf(1)),
                     hold(stance(0), 60, climbForward - toEdge)});
    }
    return once({hold(pulled, 120, 0, -20), hold(kneeUp, 140, 0, -26), hold(crouch(), 120, toEdge, -12),
                 hold(stance(0), 60, climbForward - toEdge)});
}

void addMovement(std::map<int, FigureAnimation>& states) {
    states[player::standing] = repeating({hold(stance(0), 400), hold(stance(1), 400)});
    states[player::standingVeyralust] = repeating({hold(powerStance(0), 300), hold(powerStance(1), 300)});
    states[player::runStart] =
        once({hold(halfway(stance(0), runFrame(0)), 60, 3), hold(runFrame(0), 60, 6)}, true);
    states[player::running] = runAnimation(50, 11, false); // 220 pixels a second: 800 pixels in under 4 s
    states[player::runningVeyralust] = runAnimation(45, 12, true);
    states[player::runningEnding] = runAnimation(50, 12, true);
    states[player::turning] = once(
        {hold(body(0, {10, 0}, {-10, -10}, {10, 30}, {-5, 20}, 160), 60),
         mirroredStep(hold(halfway(stance(0), body(0, {10, 0}, {-10, -10}, {10, 30}, {-5, 20}, 160)), 60)),
         mirroredStep(hold(stance(0), 40))});
    // Bored: the sword rests on the shoulder, its blade behind the head.
    Pose rest = withTails(body(0, {12, 0}, {-10, -5}, {30, 170}, {-5, 10}, -108), -30);
    rest.headOverArms = true;
    Pose stretch = rest;
    stretch.nod = -20;
    stretch.farArm = {175, 185};
    Pose tap = rest;
    tap.nearLeg = {25, 70};
    states[player::bored] = repeating({hold(rest, 900), hold(stretch, 600), hold(rest, 500), hold(tap, 150),
                                       hold(rest, 150), hold(tap, 150), hold(rest, 600)});
    Pose crouching = crouch();
    states[player::crouching] = repeating({hold(crouching, 200)});
    states[player::gettingUpFromCrouch] =
        once({hold(halfway(crouching, stance(0)), 80), hold(stance(0), 60)});
}

void addJumps(std::map<int, FigureAnimation>& states) {
    // Jumps and falls carry the figure forward too (the game applies that only while a direction
    // is held): a jump clears three cells, a double jump five.
    states[player::jump] =
        once({hold(crouch(), 40), hold(takeOff(), 50, 10, -14), hold(rising(), 60, 12, -18),
              hold(rising(), 60, 12, -12), hold(apex(), 70, 10, -7), hold(apex(), 60, 8, -3)},
             true);
    states[player::doubleJump] =
        once({hold(tuck(0), 50, 10, -12), hold(tuck(90), 50, 10, -12), hold(tuck(180), 50, 10, -9),
              hold(tuck(270), 50, 8, -5), hold(apex(), 60, 6, -2)},
             true);
    Pose closing = withTails(body(15, {60, 20}, {-20, -60}, {95, 120}, {-40, -20}, 110), -110);
    states[player::springJump] =
        once({hold(crouch(), 40), hold(leap(), 60, 6, -14), hold(leap(), 60, 6, -12), hold(leap(), 60, 6, -8),
              hold(closing, 60, 6, -4), hold(closing, 60, 6, -1)},
             true);
    states[player::falling] = repeating({hold(falling(0), 40, 6, 12), hold(falling(1), 40, 6, 12)}, true);
    states[player::airAttack] =
        once({hold(windUp(6), 50, 0, -2), slashing(blow(6), 40, reachOf(6), 0, 3),
              hitting(followThrough(6), 60, reachOf(6), 0, 5), hold(followThrough(6), 80, 0, 8)});
    states[player::landing] =
        once({hold(crouch(), 60), hold(halfway(crouch(), stance(0)), 60), hold(stance(0), 40)});
    Pose slam = withTails(body(25, {75, -10}, {35, -50}, {50, 20}, {40, 30}, 15), -40);
    FigureStep impact = hitting(slam, 100, box(0, -24, 44, 24));
    impact.trigger = playerImages::shake;
    impact.triggerAt = {20, 0};
    impact.keyLevel = 3;
    states[player::landingFromAttack] =
        once({impact, hold(slam, 100), hold(halfway(slam, stance(0)), 80), hold(stance(0), 60)});
    states[player::landingFromSpring] = once({hold(crouch(), 60, 4), hold(crouch(), 60, 2),
                                              hold(halfway(crouch(), stance(0)), 60), hold(stance(0), 40)});
}

void addHurt(std::map<int, FigureAnimation>& states) {
    states[player::hitFront] =
        once({hold(recoil(), 100, -5), hold(halfway(recoil(), stance(0)), 120, -2), hold(stance(0), 60)});
    states[player::hitBehind] =
        once({hold(stumble(), 100, 5), hold(halfway(stumble(), stance(0)), 120, 2), hold(stance(0), 60)});
    Pose reeling = recoil();
    reeling.lean = -32;
    states[player::hitOther1] =
        once({hold(recoil(), 120, -6), hold(reeling, 150, -3), hold(kneeling(), 200), hold(stance(0), 80)});
    Pose dizzy = dazed(withTails(body(-5, {15, 5}, {-15, -20}, {60, 200}, {70, 210}, 190), -50));
    Pose dizzier = dizzy;
    dizzier.lean = 5;
    dizzier.nod = 10;
    states[player::hitOther2] = FigureAnimation{2, false, {hold(dizzy, 200), hold(dizzier, 200)}};
    states[player::hitOther3] =
        once({hold(recoil(), 200, -12), hold(crouch(), 150, -2), hold(stance(0), 60)});
    states[player::blocking] = repeating({hold(guard(), 200)});
    Pose pushed = guard();
    pushed.lean = -8;
    states[player::blockingHit] = once({hold(pushed, 80, -4), hold(guard(), 120, -2)});
    Pose thrown = pitched(recoil(), -30);
    states[player::knockedDown] = once(
        {hold(recoil(), 60, -6, -10), hold(thrown, 60, -5, -6), hold(pitched(recoil(), -50), 60, -4, -2)},
        true);
    states[player::knockedFalling] =
        repeating({hold(pitched(recoil(), -60), 40, -3, 12), hold(pitched(recoil(), -70), 40, -3, 12)}, true);
    states[player::knockedLanded] = once({hold(lifted(lyingOnBack(), 4), 70), hold(lyingOnBack(), 250)});
    Pose rousing = kneeling();
    rousing.eyesShut = false;
    states[player::gettingUp] =
        once({hold(sittingUp(), 150), hold(rousing, 150), hold(crouch(), 120), hold(stance(0), 80)});
}

void addDeaths(std::map<int, FigureAnimation>& states) {
    Pose limp = dazed(pitched(falling(0), -30));
    Pose limper = dazed(pitched(falling(1), -40));
    states[player::deathInAir] = repeating({hold(limp, 50, 0, 12), hold(limper, 50, 0, 12)}, true);
    states[player::deathLanded] = once({hold(lifted(lyingOnBack(), 4), 80), hold(lyingOnBack(), 1500)});
    Pose bowed = kneeling();
    bowed.lean = 40;
    bowed.nod = 20;
    states[player::deathGrounded] =
        once({hold(dazed(recoil()), 150), hold(kneeling(), 250), hold(bowed, 300)});
    states[player::deathLying] = once({hold(pitched(bowed, 45), 120), hold(lyingOnFace(), 1500)});
}

void addClimbing(std::map<int, FigureAnimation>& states) {
    Pose swinging = hang(0);
    swinging.nearLeg = {40, 20};
    swinging.farLeg = {30, 10};
    Pose reaching = sheathed(withTails(body(0, {20, 0}, {-10, -20}, {170, 178}, {165, 175}, 0), -150));
    reaching.headOverArms = true;
    states[player::ledgeGrab] = once({hold(hangingAt(reaching, ledgeHandX, ledgeHandY), 80)});
    states[player::ledgeHang] =
        once({hold(hangingAt(swinging, ledgeHandX, ledgeHandY), 120), hold(ledgeHang(0), 150)});
    states[player::ledgeHold] = repeating({hold(ledgeHang(0), 400), hold(ledgeHang(1), 400)});
    states[player::climbing] = climbAnimation(false);
    states[player::ledgeAttack] = climbAnimation(true);
    states[player::ceilingHang] = repeating({hold(ceilingHang(0), 400), hold(ceilingHang(1), 400)});
    std::vector<FigureStep> traverse;
    std::vector<FigureStep> shuffle;
    for (int k = 0; k < 4; ++k) {
        traverse.push_back(hold(handOverHand(k, ceilingHandY), 110, 5));
    }
    states[player::ceilingMove] = repeating(traverse);
    // Straining on a ledge without room above it: pulling up and sinking back, going nowhere.
    Pose strain = hangingAt(pullUp(), ledgeHandX, ledgeHandY + 8);
    strain.nearLeg = {30, 10};
    states[player::straining] = repeating({hold(strain, 180), hold(ledgeHang(1), 220)});
    // Slipping off an edge: a teeter, arms thrown back, then the drop.
    Pose teeter = withTails(body(-20, {30, 20}, {-5, -10}, {-120, -150}, {-140, -160}, -120), -40);
    states[player::slipping] = once({hold(teeter, 120, 2), hold(falling(0), 60, 2, 6)}, true);
    Pose holding = sheathed(withTails(body(25, {35, -5}, {-30, -25}, {80, 90}, {75, 85}, 0), -80));
    Pose holding2 = holding;
    holding2.lean = 28;
    states[player::holdingBlock] = repeating({hold(holding, 400), hold(holding2, 400)});
    std::vector<FigureStep> push;
    std::vector<FigureStep> pull;
    for (int k = 0; k < 4; ++k) {
        Limb a = k % 2 == 0 ? Limb{45, 0} : Limb{-20, -45};
        Limb b = k % 2 == 0 ? Limb{-40, -45} : Limb{30, 0};
        push.push_back(hold(sheathed(withTails(body(35, a, b, {75, 85}, {70, 80}, 0), -90)), 60, 6));
        pull.push_back(hold(sheathed(withTails(body(-15, b, a, {85, 95}, {80, 90}, 0), -40)), 60, -6));
    }
    states[player::pushing] = once(push);
    states[player::pulling] = once(pull);
}

void addVeyralust(std::map<int, FigureAnimation>& states) {
    Pose gathering = glowing(withTails(body(20, {70, -10}, {30, -50}, {40, 150}, {50, 140}, 200), -60));
    Pose raised = glowing(withTails(body(0, {10, 0}, {-10, -10}, {175, 180}, {120, 130}, 180), -170));
    Pose raised2 = raised;
    raised2.farArm = {110, 120};
    raised2.tails = 170;
    std::vector<FigureStep> steps = {hold(gathering, 300), hold(raised, 300, 0, -4)};
    for (int k = 0; k < 6; ++k) {
        steps.push_back(hold(k % 2 == 0 ? raised : raised2, 250));
    }
    steps.push_back(hold(raised, 300, 0, 4));
    steps.push_back(hold(powerStance(0), 300));
    states[player::veyralustPose] = once(steps);
}

// A finishing move: the grip held while the prompts run, then the follow-ups for success and
// failure. Aerial moves lift the player off the ground during the grip; moves that end turned
// round end on the far side of the partner, drawn facing back.
struct Finisher {
    int prompts;
    bool aerial, successTurns, failureTurns, failureAirborne;
    int style;
};

// One per finishing move, in the game's order of them.
constexpr Finisher finishers[] = {
    {3, false, false, false, false, 0}, {2, false, false, false, false, 1},
    {2, false, false, false, false, 2}, {3, true, true, false, false, 3},
    {3, false, false, false, true, 0},  {3, false, false, false, false, 1},
    {3, true, false, true, false, 2},   {3, true, true, true, false, 3},
    {3, false, true, false, false, 0},  {3, false, false, true, true, 1},
    {3, false, false, false, false, 2},
};
static_assert(std::size(finishers) == std::size(player::finishingMoves));

constexpr int aerialHeight = 22;

Pose back(Pose p) {
    return shifted(p, finisherShift);
}

FigureAnimation gripAnimation(const Finisher& f) {
    Pose grip = withTails(body(10, {35, 0}, {-25, -30}, {-120, -150}, {85, 90}, -150), -80);
    Pose grip2 = grip;
    grip2.lean = 14;
    grip2.nearArm = {-130, -160};
    int holdTime = f.prompts * 900 + 300;
    if (f.aerial) {
        Pose perched = withTails(body(15, {80, 10}, {50, -20}, {-120, -150}, {85, 90}, -150), -140);
        return once({hold(back(leap()), 150, 0, -aerialHeight), hold(back(perched), holdTime)});
    }
    return once({hold(back(grip), 150), hold(back(grip2), holdTime)});
}

FigureAnimation successAnimation(const Finisher& f) {
    int first = f.style == 3 ? 6 : f.style;
    int second = (f.style + 3) % 6;
    int drop = f.aerial ? aerialHeight : 0;
    std::vector<FigureStep> steps = {hold(back(windUp(first)), 80),
                                     slashing(back(blow(first)), 40, std::nullopt, 0, drop / 2),
                                     hold(back(followThrough(first)), 80, 0, drop - drop / 2)};
    if (f.successTurns) {
        steps.push_back(hold(back(tuck(180)), 60, 12, -6));
        steps.push_back(hold(back(tuck(270)), 60, 12, 6));
        steps.push_back(mirroredStep(hold(back(crouch()), 120, 6)));
        steps.push_back(mirroredStep(hold(back(stance(0)), 100)));
        return once(steps);
    }
    steps.push_back(hold(back(windUp(second)), 70));
    steps.push_back(slashing(back(blow(second)), 40, std::nullopt));
    steps.push_back(hold(back(followThrough(second)), 200));
    steps.push_back(hold(back(powerStance(0)), 250));
    steps.back().pose.glowing = false;
    steps.push_back(hold(back(stance(0)), 100));
    return once(steps);
}

FigureAnimation failureAnimation(const Finisher& f) {
    int drop = f.aerial ? aerialHeight : 0;
    if (f.failureTurns) {
        return once({hold(back(pitched(recoil(), -30)), 100, 10, -10), hold(back(tuck(-90)), 100, 10, -4),
                     hold(back(tuck(-180)), 100, 10, 8 + drop), mirroredStep(hold(back(crouch()), 120, 0, 6)),
                     mirroredStep(hold(back(stance(0)), 100))});
    }
    if (f.failureAirborne) {
        return once({hold(back(pitched(recoil(), -40)), 100, -6, -16),
                     hold(back(pitched(recoil(), -60)), 120, -6, 4),
                     hold(back(pitched(recoil(), -40)), 120, -4, 12), hold(back(crouch()), 150),
                     hold(back(stance(0)), 80)});
    }
    return once({hold(back(recoil()), 120, -8, drop), hold(back(halfway(recoil(), crouch())), 150, -6),
                 hold(back(crouch()), 150, -2), hold(back(stance(0)), 80)});
}

void addFinishers(std::map<int, FigureAnimation>& states) {
    for (std::size_t k = 0; k < std::size(finishers); ++k) {
        const Finisher& f = finishers[k];
        const player::FinishingMove& move = player::finishingMoves[k];
        states[move.pose] = gripAnimation(f);
        states[move.success] = successAnimation(f);
        states[move.failure] = failureAnimation(f);
    }
}

} // namespace

std::vector<uint32_t> playerPalette() {
    return {0x00000000, 0xFF140E12, 0xFFE040FF, // transparent, outline, glow
            0xFFF2C8A0, 0xFFD9A278, 0xFFA86E4C, // skin
            0xFF5A8AE0, 0xFF2F56A8, 0xFF1C3370, // tunic
            0xFF6A6E80, 0xFF474A5C, 0xFF2C2E3C, // trousers
            0xFF9A6A40, 0xFF6E4628, 0xFF45291A, // boots
            0xFF5A4032, 0xFF3A2820, 0xFF22160F, // hair
            0xFFF4F8FF, 0xFFB8C4D8, 0xFF76849C, // steel
            0xFFFFE070, 0xFFE0A830, 0xFFA06A18, // gold
            0xFFF05050, 0xFFC02030, 0xFF801020, // headband and belt
            0xFF100808};                        // eye
}

Result<FigureSprites> makePlayerSprites(uint16_t sheetId) {
    std::map<int, FigureAnimation> states;
    addMovement(states);
    addJumps(states);
    for (int attack = 0; attack <= player::lastAttack - player::firstAttack; ++attack) {
        states[player::firstAttack + attack] = attackAnimation(attack);
    }
    addHurt(states);
    addDeaths(states);
    addClimbing(states);
    addVeyralust(states);
    addFinishers(states);
    FigureSetBuilder builder({Proportions{}, playerPalette()}, 512, playerImages::count,
                             {playerImages::trailStart, playerImages::trailPoint, playerImages::trailStripEnd,
                              playerImages::trailEnd});
    // Numbers no state uses hold the guard, so that every number up to the last state is an
    // animation.
    int last = states.rbegin()->first;
    for (int number = 0; number <= last; ++number) {
        auto found = states.find(number);
        builder.add(found != states.end() ? found->second : states.at(0));
    }
    TRY(FigureSprites sprites, builder.build(sheetId));
    TRY_VOID(require(sprites.poses <= playerImages::shake, "the player's poses reach its marker images"));
    return sprites;
}

} // namespace datakit::demo
