// The sprite sets of enemy kinds 1 and 3..10, posed with the shared figure library: each kind has
// its own build, weapon and colours, and the animations its behaviour states, deaths, launches,
// blocks and finishing moves start. Numbers a kind never starts hold its guard. Kinds whose weapon
// glows carry mesh markers on their striking frames: the blade's sweep, which the play screen
// fills in the kind's glow colour.

#include "game/format/Enemy.h"
#include "tools/datakit/demo/drawing/FigurePoses.h"
#include "tools/datakit/demo/fighters/DemoFigures.h"

#include <cmath>
#include <map>
#include <string>
#include <utility>

namespace datakit::demo {
namespace {

using namespace poses;
namespace enemy = format::enemy;
using Animations = std::map<int, FigureAnimation>;

constexpr int attackBoxKind = 1;

struct KindLook {
    Proportions body;
    std::vector<uint32_t> palette;
    double reach = 0; // how much further than a sword the weapon strikes, in full-size pixels
};

// Builds the animations of one kind at its size: boxes and motion are given for a figure of
// scale 1 and scaled to the kind's.
class KindPoser {
public:
    KindPoser(const KindLook& look, const EnemySetIds& ids) : look_(look), ids_(ids) {}

    double size() const { return look_.body.scale; }
    int scaled(double v) const { return static_cast<int>(std::lround(v * size())); }
    bool glows() const { return ids_.glow.start != ids_.glow.end; }

    FrameBox box(double x, double y, double w, double h) const {
        return {scaled(x), scaled(y), scaled(w + look_.reach), scaled(h), attackBoxKind};
    }

    // A striking step: its box hits, it is never passed over, and a glowing weapon leaves its sweep.
    FigureStep strike(const Pose& pose, int duration, FrameBox hit, int dx = 0, int dy = 0) const {
        FigureStep step = hold(pose, duration, dx, dy);
        step.attack = hit;
        step.keyLevel = 3;
        step.trail = glows();
        return step;
    }

    // A step whose blade shimmers in the glow colour (a sweep of a few degrees) without hitting.
    FigureStep shimmer(const Pose& pose, int duration, int dx = 0, int dy = 0) const {
        FigureStep step = hold(pose, duration, dx, dy);
        step.trail = glows();
        return step;
    }

    Pose back(Pose p) const { return shifted(p, -14 * size()); }

private:
    KindLook look_;
    EnemySetIds ids_;
};

Pose weaponAt(Pose p, double weapon) {
    p.weapon = weapon;
    return p;
}

// --- What every fighting kind does ------------------------------------------------------------

void addMoving(Animations& a, const KindPoser& k) {
    a[enemy::stand] = repeating({hold(stance(0), 450), hold(stance(1), 450)});
    std::vector<FigureStep> walk;
    for (int f = 0; f < 4; ++f) {
        walk.push_back(hold(walkFrame(f), 120, k.scaled(5)));
    }
    a[enemy::walk] = repeating(walk, true);
    a[enemy::respawn] =
        once({hold(crouch(), 150), hold(between(crouch(), stance(0), 0.5), 100), hold(stance(0), 80)});
    std::vector<FigureStep> run;
    for (int f = 0; f < 6; ++f) {
        run.push_back(hold(runFrame(f), 80, k.scaled(7)));
    }
    a[enemy::run] = repeating(run, true);
    a[enemy::guard] = once({hold(guard(), 300), hold(guard(), 300)});
    a[enemy::fall] = repeating({hold(falling(0), 40, 0, 12), hold(falling(1), 40, 0, 12)}, true);
}

// Two attacks on the ground: a cut from the shoulder and a low sweep.
void addGroundAttacks(Animations& a, const KindPoser& k) {
    FrameBox high = k.box(0, -52, 38, 50);
    FrameBox low = k.box(4, -40, 40, 34);
    a[enemy::attack] =
        once({hold(stance(0), 100), hold(windUp(0), 180), k.strike(blow(0), 80, high, k.scaled(6)),
              k.strike(followThrough(0), 90, high, k.scaled(2)), hold(stance(0), 160)});
    a[enemy::secondAttack] =
        once({hold(crouch(), 120), hold(windUp(2), 160), k.strike(blow(2), 80, low, k.scaled(8)),
              k.strike(followThrough(2), 90, low), hold(stance(1), 160)});
}

void addHurt(Animations& a, const KindPoser& k) {
    for (int h = 0; h <= enemy::otherHurt - enemy::firstHurt; ++h) {
        Pose struck = recoil();
        struck.lean = -12 - 4 * h;
        struck.nod = h % 2 == 0 ? -15 : 10;
        a[enemy::firstHurt + h] =
            once({hold(struck, 120, -k.scaled(4)), hold(between(struck, stance(0), 0.5), 140, -k.scaled(2)),
                  hold(stance(0), 60)});
    }
    a[enemy::launched] =
        once({hold(pitched(recoil(), -20), 60, -6, -14), hold(pitched(recoil(), -40), 60, -5, -8),
              hold(pitched(recoil(), -55), 60, -4, -3)},
             true);
    a[enemy::launchedFalling] =
        repeating({hold(pitched(recoil(), -65), 40, -3, 12), hold(pitched(recoil(), -75), 40, -3, 12)}, true);
    a[enemy::landedOnBack] = once({hold(lifted(lyingOnBack(), 3), 80), hold(lyingOnBack(), 300)});
    Pose rousing = kneeling();
    rousing.eyesShut = false;
    a[enemy::rising] =
        once({hold(sittingUp(), 160), hold(rousing, 160), hold(crouch(), 120), hold(stance(0), 80)});
}

// Dying: a stagger that topples into a fall until the ground stops it, then lying.
void addDeaths(Animations& a) {
    a[enemy::stagger] = once({hold(dazed(recoil()), 160, -3), hold(dazed(pitched(recoil(), -25)), 140, -3)});
    a[enemy::fallingDead] = repeating(
        {hold(dazed(pitched(recoil(), -60)), 40, -2, 12), hold(dazed(pitched(recoil(), -75)), 40, -2, 12)},
        true);
    a[enemy::lyingDead] = once({hold(dazed(lifted(lyingOnBack(), 3)), 80), hold(dazed(lyingOnBack()), 600)});
    a[enemy::knockedOutFalling] = repeating(
        {hold(dazed(pitched(recoil(), -60)), 40, -2, 12), hold(dazed(pitched(recoil(), -70)), 40, -2, 12)},
        true);
}

// Dazed on its knees: knocked out in the veyralust mode.
FigureAnimation knockedOut() {
    Pose dizzy = kneeling();
    dizzy.lean = -5;
    dizzy.nod = -10;
    return repeating({hold(kneeling(), 300), hold(dizzy, 300)});
}

// --- Finishing moves: held while the prompts run, then finished off or breaking free ----------

FigureAnimation heldPose(const KindPoser& k, int prompts, double lift) {
    Pose held = dazed(lifted(recoil(), lift));
    held.nearArm = {60, 70};
    Pose held2 = held;
    held2.lean = -28;
    return once({hold(k.back(held), 150), hold(k.back(held2), prompts * 900 + 300)});
}

FigureAnimation finishedOff(const KindPoser& k) {
    Pose held = dazed(lifted(recoil(), 6));
    return once({hold(k.back(held), 120), hold(k.back(dazed(lifted(pitched(recoil(), -30), 8))), 150),
                 hold(k.back(dazed(lifted(lyingOnBack(), 3))), 100),
                 hold(k.back(dazed(lyingOnBack())), 500)});
}

// A boss finished off in one of its phases drops to a knee; with phases left it fights on.
FigureAnimation broughtDown(const KindPoser& k) {
    Pose bowed = dazed(kneeling());
    bowed.lean = 30;
    return once({hold(k.back(dazed(recoil())), 140), hold(k.back(dazed(pitched(recoil(), -20))), 140),
                 hold(k.back(bowed), 400), hold(k.back(kneeling()), 300)});
}

FigureAnimation breakingFree(const KindPoser& k) {
    return once({hold(k.back(crouch()), 120), hold(k.back(blow(0)), 150), hold(k.back(followThrough(0)), 150),
                 hold(k.back(stance(0)), 100)});
}

// The same, for a pose held in the air: thrown up and down again, ending where it began.
FigureAnimation thrownUp(const KindPoser& k) {
    return once({hold(k.back(dazed(pitched(recoil(), -30))), 100, 0, -12),
                 hold(k.back(dazed(pitched(recoil(), -60))), 100, 0, -6),
                 hold(k.back(dazed(pitched(recoil(), -80))), 100, 0, 6),
                 hold(k.back(dazed(kneeling())), 400, 0, 12)});
}

// A kind's finishing move: held while the prompts run, its own way of being finished off, and
// the breaking free every kind shares.
void addFinishing(Animations& a, const KindPoser& k, const enemy::Finishing& move, FigureAnimation held,
                  FigureAnimation finished) {
    a[move.held] = std::move(held);
    a[move.finished] = std::move(finished);
    a[move.breakingFree] = breakingFree(k);
}

void addCommon(Animations& a, const KindPoser& k) {
    addMoving(a, k);
    addGroundAttacks(a, k);
    addHurt(a, k);
    addDeaths(a);
}

// --- The kinds ---------------------------------------------------------------------------------

// Kind 1, the spearman: a long reach, a straight thrust and a sweeping swing.
Animations spearman(const KindPoser& k) {
    Animations a;
    addCommon(a, k);
    addFinishing(a, k, enemy::spearman::finishing, heldPose(k, 2, 6), finishedOff(k));
    a[enemy::spearman::knockedOut] = knockedOut();
    return a;
}

// Kind 3, the brute with a glowing maul: an overhead smash, a charge, a shove off a blow.
Animations brute(const KindPoser& k) {
    Animations a;
    addCommon(a, k);
    FrameBox smash = k.box(6, -56, 36, 56);
    a[enemy::brute::smash] =
        once({hold(stance(0), 100), hold(windUp(3), 260), k.strike(blow(3), 90, smash, k.scaled(6)),
              k.strike(followThrough(3), 120, smash), hold(crouch(), 200), hold(stance(0), 120)});
    FrameBox shoulder = k.box(4, -46, 26, 40);
    std::vector<FigureStep> charge = {hold(crouch(), 160)};
    for (int f = 0; f < 6; ++f) {
        charge.push_back(k.strike(weaponAt(runFrame(f), 70), 70, shoulder, k.scaled(10)));
    }
    charge.push_back(hold(stance(0), 160));
    a[enemy::brute::charge] = once(charge, true);
    a[enemy::brute::shove] =
        once({hold(guard(), 160), hold(weaponAt(blow(1), 70), 120, k.scaled(4)), hold(stance(0), 120)});
    addFinishing(a, k, enemy::brute::finishing, heldPose(k, 3, 4), finishedOff(k));
    a[enemy::brute::knockedOut] = knockedOut();
    return a;
}

// Kind 4, the warden with a broad glowing blade: a lunge, a dash started from a crouch, a parry
// with a riposte, and a leaping cut that comes down where it rose.
Animations warden(const KindPoser& k) {
    Animations a;
    addCommon(a, k);
    FrameBox lunge = k.box(6, -44, 42, 30);
    a[enemy::warden::lunge] =
        once({hold(stance(0), 80), hold(windUp(2), 180), k.strike(blow(2), 80, lunge, k.scaled(14)),
              k.strike(followThrough(2), 90, lunge, k.scaled(2)), hold(stance(1), 160)});
    a[enemy::warden::dashStart] = once({hold(crouch(), 200), hold(weaponAt(crouch(), 80), 160)});
    FrameBox dash = k.box(2, -50, 40, 46);
    a[enemy::warden::dash] =
        once({k.strike(leap(), 80, dash, k.scaled(12)), k.strike(blow(0), 80, dash, k.scaled(12)),
              k.strike(followThrough(0), 100, dash, k.scaled(4)), hold(stance(0), 160)},
             true);
    FrameBox riposte = k.box(4, -50, 36, 44);
    a[enemy::warden::riposte] = once({hold(guard(), 200), k.strike(blow(1), 80, riposte, k.scaled(4)),
                                      hold(followThrough(1), 100), hold(stance(0), 120)});
    FrameBox leaping = k.box(0, -56, 38, 56);
    a[enemy::secondAttack] =
        once({hold(crouch(), 120), hold(lifted(leap(), 6), 100, k.scaled(6), -14),
              k.strike(lifted(blow(3), 6), 80, leaping, k.scaled(6), -4),
              k.strike(followThrough(3), 80, leaping, k.scaled(4), 18), hold(crouch(), 120)},
             true);
    addFinishing(a, k, enemy::warden::finishing, heldPose(k, 3, 4), finishedOff(k));
    a[enemy::warden::knockedOut] = knockedOut();
    return a;
}

// Kinds 5, 7 and 9 cannot be hurt, so they are no fighters: unarmed bystanders who go about their
// own business in their first animation, the only one the game starts for them.

// A relaxed figure with its weapon put away: arms hanging, feet apart.
Pose atEase(double lean, Limb nearArm, Limb farArm) {
    return sheathed(body(lean, {8, 0}, {-8, -2}, nearArm, farArm, 0));
}

// Kind 5, the street dancer: steps from foot to foot with its arms raised, its blades put away.
Animations dancer(const KindPoser& k) {
    Animations a;
    addCommon(a, k);
    Pose left = lifted(sheathed(body(-8, {30, -20}, {-4, 0}, {150, 170}, {120, 150}, 0)), 3);
    Pose right = lifted(sheathed(body(8, {4, 0}, {-30, -50}, {120, 150}, {150, 170}, 0)), 3);
    Pose bow = atEase(25, {40, 60}, {-20, 10});
    a[enemy::stand] = repeating({hold(left, 260), hold(atEase(0, {140, 165}, {140, 165}), 200),
                                 hold(right, 260), hold(atEase(0, {140, 165}, {140, 165}), 200),
                                 hold(left, 260), hold(right, 260), hold(bow, 500)});
    return a;
}

// Kind 6, the armoured boss with a glowing sword. The behaviour states start its attacks; the slam
// shakes the screen; its respawn and the animations 43 and 46 show its power.
Animations boss(const KindPoser& k, int shake) {
    Animations a;
    addCommon(a, k);
    Pose power = glowing(powerStance(0));
    a[enemy::respawn] = once({k.shimmer(lifted(glowing(crouch()), 8), 160),
                              k.shimmer(lifted(glowing(weaponAt(crouch(), 150)), 4), 160),
                              k.shimmer(glowing(stance(0)), 120)});
    FrameBox cut = k.box(0, -54, 40, 52);
    FrameBox low = k.box(4, -40, 42, 34);
    FrameBox high = k.box(-4, -64, 40, 40);
    a[enemy::boss::highCut] =
        once({hold(stance(0), 80), hold(windUp(1), 200), k.strike(blow(1), 80, high, k.scaled(6)),
              k.strike(followThrough(1), 100, high), hold(stance(1), 160)});
    a[enemy::boss::cut] = once({hold(windUp(0), 200), k.strike(blow(0), 80, cut, k.scaled(8)),
                                k.strike(followThrough(0), 100, cut, k.scaled(2)), hold(stance(0), 160)});
    a[enemy::boss::lowCut] = once({hold(windUp(2), 180), k.strike(blow(2), 80, low, k.scaled(10)),
                                   k.strike(followThrough(2), 100, low), hold(stance(1), 160)});
    FigureStep slam = k.strike(blow(3), 90, cut, k.scaled(6));
    slam.trigger = shake;
    slam.triggerAt = {30 * k.size(), 0};
    a[enemy::boss::slam] = once({hold(windUp(3), 260), slam, k.strike(followThrough(3), 120, cut),
                                 hold(crouch(), 160), hold(stance(0), 120)});
    a[enemy::boss::flurry] = once({hold(windUp(4), 160), k.strike(blow(4), 70, cut, k.scaled(6)),
                                   k.strike(followThrough(4), 70, cut, k.scaled(6)),
                                   k.strike(blow(4), 70, cut, k.scaled(4)), hold(stance(0), 160)});
    // The upthrow throws the player into the air; the whirl spins in the sickly glow.
    FrameBox rising = k.box(0, -70, 40, 70);
    a[enemy::boss::upthrow] = once({hold(crouch(), 160), k.strike(windUp(5), 60, rising),
                                    k.strike(blow(5), 100, rising, k.scaled(4)), hold(followThrough(5), 140),
                                    hold(stance(0), 160)});
    a[enemy::boss::whirl] = once(
        {hold(windUp(4), 160), k.strike(blow(4), 70, cut, k.scaled(6)), k.strike(followThrough(4), 70, cut),
         k.strike(blow(4), 70, cut, k.scaled(6)), k.strike(followThrough(4), 70, cut), hold(stance(1), 160)});
    a[enemy::boss::evade] =
        once({hold(guard(), 160), hold(weaponAt(guard(), 160), 160, -k.scaled(4)), hold(stance(0), 120)});
    a[enemy::boss::counter] = once({hold(guard(), 120), k.strike(blow(1), 80, high, k.scaled(4)),
                                    hold(followThrough(1), 100), hold(stance(0), 120)});
    addFinishing(a, k, enemy::boss::finishing, heldPose(k, 3, 10), broughtDown(k));
    a[enemy::boss::lastFinishing.held] = heldPose(k, 3, 4);
    a[enemy::boss::lastFinishing.finished] = thrownUp(k);
    a[enemy::boss::lastFinishing.breakingFree] = breakingFree(k);
    a[43] = once({k.shimmer(power, 200), k.shimmer(weaponAt(power, 175), 200), k.shimmer(power, 200),
                  k.shimmer(weaponAt(power, 175), 200)});
    a[enemy::boss::hover] =
        repeating({hold(lifted(stance(0), 6), 200, 0, -2), hold(lifted(stance(1), 8), 200, 0, 2)}, true);
    a[45] = once(
        {hold(weaponAt(stance(0), 160), 300), hold(weaponAt(stance(1), 170), 300), hold(stance(0), 200)});
    a[46] = repeating({k.shimmer(glowing(guard()), 200), k.shimmer(glowing(weaponAt(guard(), 165)), 200)});
    a[enemy::boss::firstLevelFinishing.held] = heldPose(k, 3, 4);
    a[enemy::boss::firstLevelFinishing.finished] = thrownUp(k);
    a[enemy::boss::firstLevelFinishing.breakingFree] = breakingFree(k);
    return a;
}

// Kind 7, the wandering shade: it floats where it died, arms folded, turning its head.
Animations wraith(const KindPoser& k) {
    Animations a;
    addCommon(a, k);
    auto floating = [](Pose p, double lift) {
        p.nearLeg = {10, 40};
        p.farLeg = {-5, 30};
        return lifted(p, lift);
    };
    Pose folded = atEase(-4, {60, 150}, {50, 140});
    Pose looking = folded;
    looking.nod = -12;
    a[enemy::stand] =
        repeating({hold(floating(folded, 10), 400, 0, -2), hold(floating(folded, 12), 400, 0, 2),
                   hold(floating(looking, 10), 400, 0, -2), hold(floating(looking, 12), 400, 0, 2)},
                  true);
    return a;
}

// Kind 8, the giant: a heavy overhead blow that breaks a block, a leap that lands with a cut, and
// a turn whose last steps face back.
Animations giant(const KindPoser& k) {
    Animations a;
    addCommon(a, k);
    FrameBox crush = k.box(4, -56, 38, 56);
    a[enemy::secondAttack] =
        once({hold(stance(0), 100), hold(windUp(3), 300), k.strike(blow(3), 100, crush, k.scaled(6)),
              k.strike(followThrough(3), 140, crush), hold(crouch(), 200), hold(stance(0), 140)});
    FrameBox leaping = k.box(0, -56, 40, 56);
    a[enemy::giant::leap] =
        once({hold(crouch(), 160), hold(lifted(leap(), 4), 120, k.scaled(8), -16),
              k.strike(lifted(blow(3), 4), 100, leaping, k.scaled(8), -4),
              k.strike(followThrough(3), 100, leaping, k.scaled(4), 20), hold(crouch(), 160)},
             true);
    FigureStep turned = hold(stance(0), 120);
    turned.mirrored = true;
    FigureStep turning = hold(stance(1), 120);
    turning.mirrored = true;
    a[enemy::giant::turn] =
        once({hold(weaponAt(stance(0), 150), 120), hold(sheathed(stance(1)), 100), turning, turned});
    addFinishing(a, k, enemy::giant::finishing, heldPose(k, 3, 4), broughtDown(k));
    a[enemy::giant::lastFinishing.held] = heldPose(k, 3, 4);
    a[enemy::giant::lastFinishing.finished] = broughtDown(k);
    a[enemy::giant::lastFinishing.breakingFree] = breakingFree(k);
    return a;
}

// Kind 9, the townsman: stands at ease and now and then waves to the passer-by.
Animations thrower(const KindPoser& k) {
    Animations a;
    addCommon(a, k);
    Pose still = atEase(2, {8, 22}, {-8, 14});
    Pose breath = atEase(3, {10, 26}, {-6, 18});
    a[enemy::stand] = repeating(
        {hold(still, 700), hold(breath, 700), hold(still, 700), hold(atEase(0, {140, 170}, {-8, 14}), 220),
         hold(atEase(0, {155, 130}, {-8, 14}), 220), hold(atEase(0, {140, 170}, {-8, 14}), 220),
         hold(atEase(0, {155, 130}, {-8, 14}), 220), hold(breath, 500)});
    return a;
}

// Kind 10, the last adversary: a long reach and a glowing blade; its attack of state 24 is a
// rising cut.
Animations finalBoss(const KindPoser& k) {
    Animations a;
    addCommon(a, k);
    FrameBox rising = k.box(0, -66, 40, 66);
    a[enemy::lastAdversary::risingCut] =
        once({hold(crouch(), 140), hold(windUp(5), 120), k.strike(blow(5), 90, rising, k.scaled(6)),
              k.strike(followThrough(5), 110, rising), hold(stance(0), 160)});
    addFinishing(a, k, enemy::lastAdversary::finishing, heldPose(k, 3, 4), thrownUp(k));
    a[enemy::lastAdversary::lastFinishing.held] = heldPose(k, 3, 4);
    a[enemy::lastAdversary::lastFinishing.finished] = broughtDown(k);
    a[enemy::lastAdversary::lastFinishing.breakingFree] = breakingFree(k);
    return a;
}

// --- Looks ------------------------------------------------------------------------------------

Proportions heavy(double scale) {
    Proportions p;
    p.scale = scale;
    p.hipRadius = 5.6;
    p.chestRadius = 7.2;
    p.thighRadius = 4.2;
    p.shinRadius = 3.2;
    p.armRadius = 3.1;
    p.handRadius = 2.7;
    p.head = 5.6;
    return p;
}

Error noSpriteSet(int kind) {
    return j2me::sys::makeError("no sprite set for enemy kind " + std::to_string(kind));
}

Result<KindLook> lookOf(int kind) {
    KindLook look;
    switch (kind) {
    case 1: // spearman: tall and lean, a long shaft with a leaf point, a red tabard and an iron cap
        look.body.scale = 1.1;
        look.body.blade = 34;
        look.body.bladeWidth = 1.1;
        look.body.bandTails = false;
        look.reach = 10;
        look.palette = {0x00000000, 0xFF0E0C0C, 0xFFFFD060, 0xFFD8A880, 0xFFB07C58, 0xFF7A5034, 0xFFC83A30,
                        0xFF942420, 0xFF5E1412, 0xFF6A6458, 0xFF4A463C, 0xFF2E2C26, 0xFF4A3A2C, 0xFF322620,
                        0xFF1E1814, 0xFFA8ACB0, 0xFF72767C, 0xFF464A50, 0xFFD8D8D0, 0xFF9C9C94, 0xFF64645C,
                        0xFF8A6A40, 0xFF664C2A, 0xFF44321C, 0xFFE0C060, 0xFFB08A30, 0xFF705418, 0xFFFFF0C0};
        break;
    case 3: // brute: broad and bald, a short glowing maul, bare arms and a hide kilt
        look.body = heavy(1.05);
        look.body.blade = 15;
        look.body.bladeWidth = 4.2;
        look.body.bandTails = true;
        look.palette = {0x00000000, 0xFF140C08, 0xFF5C8CFF, 0xFFC89878, 0xFF9C6E52, 0xFF6A4634, 0xFF8A7A6A,
                        0xFF645648, 0xFF423830, 0xFF7A5A3A, 0xFF5A3E26, 0xFF3A2816, 0xFF3C3430, 0xFF2A2420,
                        0xFF1A1614, 0xFFC89878, 0xFF9C6E52, 0xFF6A4634, 0xFF9AB8FF, 0xFF5A78D0, 0xFF34449A,
                        0xFF9A9A9A, 0xFF6E6E6E, 0xFF464646, 0xFF3A6AD8, 0xFF244AA8, 0xFF162E70, 0xFFFF5020};
        break;
    case 4: // warden: a shield bearer in steel plate over a blue surcoat, a broad white-glowing blade
        look.body.scale = 1.05;
        look.body.blade = 25;
        look.body.bladeWidth = 3.4;
        look.body.bandTails = false;
        look.body.chestRadius = 6.2;
        look.body.hipRadius = 4.8;
        look.body.shield = 8.5;
        look.palette = {0x00000000, 0xFF0A0C12, 0xFFE0F0FF, 0xFFE0B890, 0xFFB88A68, 0xFF7E5A40, 0xFF3C5AA8,
                        0xFF283E80, 0xFF182856, 0xFF8C94A0, 0xFF626A78, 0xFF3E4450, 0xFF5A606A, 0xFF3C424C,
                        0xFF262A32, 0xFFC4CCD8, 0xFF8C96A6, 0xFF5A6474, 0xFFF0F4FF, 0xFFB8C4D8, 0xFF7A889E,
                        0xFFE8C868, 0xFFB89438, 0xFF7A5E1E, 0xFFE8E8F0, 0xFFB0B0C0, 0xFF70707E, 0xFF80E0FF};
        break;
    case 5: // dancer: small and quick, a crescent blade, in black and crimson sashes
        look.body.scale = 0.85;
        look.body.blade = 16;
        look.body.bladeWidth = 2.0;
        look.palette = {0x00000000, 0xFF080606, 0xFFFF7080, 0xFFE8C0A0, 0xFFC09070, 0xFF8A6048, 0xFF2C2830,
                        0xFF1E1A22, 0xFF121014, 0xFF3A3440, 0xFF28222C, 0xFF18141C, 0xFF2A2222, 0xFF1C1616,
                        0xFF100C0C, 0xFF20181C, 0xFF140E12, 0xFF0A0608, 0xFFE0E4EC, 0xFFA4A8B4, 0xFF686C78,
                        0xFFD8A040, 0xFFA87420, 0xFF6C4810, 0xFFE03040, 0xFFA81C2C, 0xFF6C0E1A, 0xFFFFE0E0};
        break;
    case 6: // the winged boss: a head taller, black plate with gold trim, violet bat wings
        look.body = heavy(1.15);
        look.body.wings = 30;
        look.body.blade = 30;
        look.body.bladeWidth = 2.8;
        look.body.bandTails = true;
        look.reach = 4;
        look.palette = {0x00000000, 0xFF06040A, 0xFFB060FF, 0xFFB89890, 0xFF8C6E6A, 0xFF5E4646, 0xFF4A4456,
                        0xFF302C3A, 0xFF1C1A24, 0xFF3C3848, 0xFF282432, 0xFF18161E, 0xFF2E2A36, 0xFF1E1C26,
                        0xFF100E16, 0xFF2A2636, 0xFF1A1824, 0xFF0E0C14, 0xFFD0C8E8, 0xFF9488B0, 0xFF5A4E78,
                        0xFFF0CC60, 0xFFC09830, 0xFF806018, 0xFF8E40D0, 0xFF6028A0, 0xFF3C1468, 0xFFFF3030};
        break;
    case 7: // wraith: pale and gaunt, floating on ragged wings, with a sickle
        look.body.scale = 0.95;
        look.body.blade = 18;
        look.body.bladeWidth = 1.6;
        look.body.bandTails = false;
        look.body.chestRadius = 4.4;
        look.body.hipRadius = 3.6;
        look.body.wings = 17;
        look.palette = {0x00000000, 0xFF0C1010, 0xFF80FFE0, 0xFFD0DCD8, 0xFFA0B0AC, 0xFF6A7A76, 0xFF8A9094,
                        0xFF62686C, 0xFF40464A, 0xFF70767A, 0xFF4E5458, 0xFF32383C, 0xFF50565A, 0xFF383E42,
                        0xFF24282C, 0xFF9AA2A6, 0xFF6E767A, 0xFF464E52, 0xFFC8D4D0, 0xFF8C9894, 0xFF566260,
                        0xFF90A0A0, 0xFF687878, 0xFF445050, 0xFF60C0A8, 0xFF3C8C78, 0xFF205A4C, 0xFF60FFD0};
        break;
    case 8: // giant: half again as tall, a huge iron cleaver, a bearskin and a beard-brown mane
        look.body = heavy(1.4);
        look.body.blade = 26;
        look.body.bladeWidth = 5.0;
        look.body.bandTails = true;
        look.palette = {0x00000000, 0xFF100A06, 0xFFFFFFFF, 0xFFD0A078, 0xFFA47650, 0xFF704C30, 0xFF7A5A3A,
                        0xFF5A4028, 0xFF3A2816, 0xFF5C5A50, 0xFF403E36, 0xFF282620, 0xFF4A3626, 0xFF32241A,
                        0xFF1E160E, 0xFF8A5A2A, 0xFF64401A, 0xFF40280E, 0xFFB0B0A8, 0xFF7C7C74, 0xFF4C4C46,
                        0xFFB08850, 0xFF866430, 0xFF58401A, 0xFF9A3A26, 0xFF6E2618, 0xFF46160C, 0xFFFFC040};
        break;
    case 9: // thrower: a hooded scout with a short knife, in forest greens and brown
        look.body.scale = 0.95;
        look.body.blade = 8;
        look.body.bladeWidth = 1.6;
        look.body.bandTails = false;
        look.palette = {0x00000000, 0xFF080C06, 0xFFFFE070, 0xFFDCB08A, 0xFFB08260, 0xFF7A5638, 0xFF4E6A3A,
                        0xFF364C28, 0xFF223218, 0xFF6A5438, 0xFF4C3C26, 0xFF302616, 0xFF3C3024, 0xFF282018,
                        0xFF18140E, 0xFF3E5C30, 0xFF2A4220, 0xFF1A2A14, 0xFFC8C8C0, 0xFF90908A, 0xFF5C5C56,
                        0xFF9A7A48, 0xFF72562E, 0xFF4A381A, 0xFF8A6A3A, 0xFF634A26, 0xFF402E16, 0xFFFFF0A0};
        break;
    case 10: // the last adversary: tall, in crimson and gold, with a long white-glowing blade
        look.body = heavy(1.2);
        look.body.hipRadius = 5.0;
        look.body.chestRadius = 6.6;
        look.body.blade = 32;
        look.body.bladeWidth = 2.4;
        look.body.bandTails = true;
        look.reach = 6;
        look.palette = {0x00000000, 0xFF0C0406, 0xFFFFF0C0, 0xFFE0C0B0, 0xFFB48C80, 0xFF7C5850, 0xFFB0202C,
                        0xFF7C141E, 0xFF4C0A12, 0xFF2C2024, 0xFF1E1418, 0xFF120A0E, 0xFF3A2A20, 0xFF261A14,
                        0xFF160E0A, 0xFFE8E0D8, 0xFFB0A8A0, 0xFF78706A, 0xFFFFFFFF, 0xFFC8D0E0, 0xFF8890A8,
                        0xFFFFD860, 0xFFD0A030, 0xFF8C6A14, 0xFFF0C040, 0xFFC09020, 0xFF806010, 0xFFFF2020};
        break;
    default:
        return noSpriteSet(kind);
    }
    return look;
}

Animations animationsOf(int kind, const KindPoser& k, const EnemySetIds& ids) {
    switch (kind) {
    case 1:
        return spearman(k);
    case 3:
        return brute(k);
    case 4:
        return warden(k);
    case 5:
        return dancer(k);
    case 6:
        return boss(k, ids.shake);
    case 7:
        return wraith(k);
    case 8:
        return giant(k);
    case 9:
        return thrower(k);
    default:
        return finalBoss(k);
    }
}

} // namespace

namespace {
// The kind's sprite set resource ids, as the game reads them.
const format::ids::KindSprites& sprites(int kind) {
    return format::ids::kindSprites[kind];
}

TrailMarkers glow(int kind) {
    format::markers::Mesh mesh = format::markers::meshOfKind(kind);
    return {mesh.start, mesh.point, mesh.stripEnd, mesh.end};
}
} // namespace

Result<EnemySetIds> enemySetIds(int kind) {
    // Each sheet takes the next free entry of its kind's pack.
    switch (kind) {
    case 0:
        return EnemySetIds{figureIds::kindZeroBank,
                           figureIds::kindZeroImages,
                           figureIds::kindZeroPalette,
                           figureIds::kindZeroSheet,
                           {},
                           -1};
    case 1:
        return EnemySetIds{sprites(1).bank, sprites(1).images, sprites(1).palette, sprites(1).sheet, {}, -1};
    case 3:
        return EnemySetIds{sprites(3).bank,  sprites(3).images, sprites(3).palette,
                           sprites(3).sheet, glow(3),           -1};
    case 4:
        return EnemySetIds{sprites(4).bank,  sprites(4).images, sprites(4).palette,
                           sprites(4).sheet, glow(4),           -1};
    case 5:
        return EnemySetIds{sprites(5).bank, sprites(5).images, sprites(5).palette, sprites(5).sheet, {}, -1};
    case 6:
        return EnemySetIds{sprites(6).bank,  sprites(6).images, sprites(6).palette,
                           sprites(6).sheet, glow(6),           format::markers::kindSixShake};
    case 7:
        return EnemySetIds{sprites(7).bank, sprites(7).images, sprites(7).palette, sprites(7).sheet, {}, -1};
    case 8:
        return EnemySetIds{sprites(8).bank,  sprites(8).images, sprites(8).palette,
                           sprites(8).sheet, glow(8),           -1};
    case 9:
        return EnemySetIds{sprites(9).bank, sprites(9).images, sprites(9).palette, sprites(9).sheet, {}, -1};
    case 10:
        return EnemySetIds{sprites(10).bank,  sprites(10).images, sprites(10).palette,
                           sprites(10).sheet, glow(10),           -1};
    default:
        return noSpriteSet(kind);
    }
}

Result<FigureSprites> makeEnemySprites(int kind) {
    TRY(EnemySetIds ids, enemySetIds(kind));
    if (kind == 0) {
        return makeKindZeroSprites(static_cast<uint16_t>(ids.sheet));
    }
    TRY(KindLook look, lookOf(kind));
    KindPoser poser(look, ids);
    Animations animations = animationsOf(kind, poser, ids);
    int imageCount = ids.glow.start != ids.glow.end ? ids.glow.end + 1 : 0;
    FigureSetBuilder builder({look.body, look.palette}, 512, imageCount, ids.glow);
    int last = animations.rbegin()->first;
    for (int number = 0; number <= last; ++number) {
        auto found = animations.find(number);
        builder.add(found != animations.end() ? found->second : animations.at(0));
    }
    return builder.build(static_cast<uint16_t>(ids.sheet));
}

} // namespace datakit::demo
