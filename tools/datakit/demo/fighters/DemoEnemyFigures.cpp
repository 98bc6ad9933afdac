// The enemies' sprite sets, posed with the same figure library as the player at their own size
// and in their own colours. Animation numbers are those the enemy update and the finishing moves
// start; numbers no behaviour uses hold the guard.

#include "game/format/Enemy.h"
#include "tools/datakit/demo/drawing/FigurePoses.h"
#include "tools/datakit/demo/fighters/DemoFigures.h"

#include <map>

namespace datakit::demo {
namespace {

using namespace poses;
namespace enemy = format::enemy;

constexpr int attackBoxKind = 1;
// In a finishing move both fighters share one spot; the enemy's figure stands back from it.
constexpr double finisherShift = -11;

FigureStep hitting(const Pose& pose, int duration, FrameBox box, int dx = 0, int dy = 0) {
    FigureStep step = hold(pose, duration, dx, dy);
    step.attack = box;
    step.keyLevel = 3;
    return step;
}

Pose back(Pose p) {
    return shifted(p, finisherShift);
}

void addStandingAndMoving(std::map<int, FigureAnimation>& kinds) {
    kinds[enemy::stand] = repeating({hold(stance(0), 450), hold(stance(1), 450)});
    std::vector<FigureStep> walk;
    for (int k = 0; k < 4; ++k) {
        walk.push_back(hold(walkFrame(k), 110, 4));
    }
    kinds[enemy::walk] = repeating(walk, true);
    kinds[enemy::respawn] =
        once({hold(crouch(), 150), hold(between(crouch(), stance(0), 0.5), 100), hold(stance(0), 80)});
    std::vector<FigureStep> run;
    for (int k = 0; k < 6; ++k) {
        run.push_back(hold(runFrame(k), 75, 6));
    }
    kinds[enemy::run] = repeating(run, true);
    kinds[enemy::guard] = once({hold(guard(), 300), hold(guard(), 300)});
}

// Both attacks leap: they end in the air, and the fall brings the fighter down.
void addAttacks(std::map<int, FigureAnimation>& kinds) {
    FrameBox chop{0, -40, 30, 40, attackBoxKind};
    FrameBox thrust{4, -34, 32, 24, attackBoxKind};
    // A long crouch before each leap shows it coming, time enough to raise a block.
    kinds[enemy::attack] =
        once({hold(crouch(), 240), hold(windUp(3), 100, 4, -14), hitting(blow(3), 60, chop, 6, -6),
              hitting(followThrough(3), 80, chop, 4, 6)},
             true);
    kinds[enemy::secondAttack] = once({hold(crouch(), 240), hold(leap(), 100, 6, -12),
                                       hitting(blow(2), 80, thrust, 8, -2), hold(followThrough(2), 80, 4, 4)},
                                      true);
    kinds[enemy::fall] = repeating({hold(falling(0), 40, 0, 12), hold(falling(1), 40, 0, 12)}, true);
}

void addHurt(std::map<int, FigureAnimation>& kinds) {
    for (int k = 0; k <= enemy::otherHurt - enemy::firstHurt; ++k) {
        Pose struck = recoil();
        struck.lean = -14 - 4 * k;
        struck.nod = k % 2 == 0 ? -15 : 10;
        kinds[enemy::firstHurt + k] = once(
            {hold(struck, 120, -4), hold(between(struck, stance(0), 0.5), 140, -2), hold(stance(0), 60)});
    }
    kinds[enemy::launched] =
        once({hold(pitched(recoil(), -20), 60, -6, -14), hold(pitched(recoil(), -40), 60, -5, -8),
              hold(pitched(recoil(), -55), 60, -4, -3)},
             true);
    kinds[enemy::launchedFalling] =
        repeating({hold(pitched(recoil(), -65), 40, -3, 12), hold(pitched(recoil(), -75), 40, -3, 12)}, true);
    kinds[enemy::landedOnBack] = once({hold(lifted(lyingOnBack(), 3), 80), hold(lyingOnBack(), 300)});
    Pose rousing = kneeling();
    rousing.eyesShut = false;
    kinds[enemy::rising] =
        once({hold(sittingUp(), 160), hold(rousing, 160), hold(crouch(), 120), hold(stance(0), 80)});
    Pose dizzy = kneeling();
    dizzy.lean = -5;
    dizzy.nod = -10;
    kinds[enemy::footSoldier::knockedOut] = repeating({hold(kneeling(), 300), hold(dizzy, 300)});
}

void addDeaths(std::map<int, FigureAnimation>& kinds) {
    Pose bowed = kneeling();
    bowed.lean = 40;
    kinds[enemy::stagger] = once({hold(dazed(recoil()), 150, -3), hold(kneeling(), 200),
                                  hold(pitched(bowed, 45), 120), hold(lyingOnFace(), 600)});
    kinds[enemy::fallingDead] = repeating(
        {hold(dazed(pitched(falling(0), -30)), 50, 0, 12), hold(dazed(pitched(falling(1), -40)), 50, 0, 12)},
        true);
    kinds[enemy::lyingDead] = once({hold(lifted(lyingOnBack(), 3), 80), hold(lyingOnBack(), 600)});
    kinds[enemy::footSoldier::hazardDeath] =
        once({hold(dazed(falling(0)), 120, 0, 4), hold(dazed(falling(1)), 120, 0, 4),
              hold(dazed(pitched(falling(0), -20)), 160, 0, 6), hold(lyingOnBack(), 300, 0, 4)});
    kinds[enemy::knockedOutFalling] = repeating(
        {hold(dazed(pitched(recoil(), -60)), 40, -2, 12), hold(dazed(pitched(recoil(), -70)), 40, -2, 12)},
        true);
}

// Held up by the player while the prompts run, then finished off or breaking free.
void addFinishing(std::map<int, FigureAnimation>& kinds) {
    Pose held = dazed(lifted(recoil(), 6));
    held.nearArm = {60, 70};
    Pose held2 = held;
    held2.lean = -28;
    kinds[enemy::footSoldier::finishing.held] = once({hold(back(held), 150), hold(back(held2), 1700)});
    kinds[enemy::footSoldier::finishing.finished] =
        once({hold(back(held), 120), hold(back(lifted(pitched(recoil(), -30), 8)), 150),
              hold(back(lifted(lyingOnBack(), 3)), 100), hold(back(lyingOnBack()), 500)});
    kinds[enemy::footSoldier::finishing.breakingFree] =
        once({hold(back(crouch()), 120), hold(back(blow(0)), 150), hold(back(followThrough(0)), 150),
              hold(back(stance(0)), 100)});
}

} // namespace

Result<FigureSprites> makeKindZeroSprites(uint16_t sheetId) {
    std::map<int, FigureAnimation> kinds;
    addStandingAndMoving(kinds);
    addAttacks(kinds);
    addHurt(kinds);
    addDeaths(kinds);
    addFinishing(kinds);
    Proportions small;
    small.scale = 0.8;
    small.blade = 14;
    small.bladeWidth = 2.3;
    small.bandTails = false;
    // Hooded, in leather and moss green, with a dull iron cleaver.
    std::vector<uint32_t> palette = {0x00000000, 0xFF100C08, 0xFFFF7A30, // transparent, outline, glow
                                     0xFFE8B890, 0xFFC08A64, 0xFF8A5A3C, // skin
                                     0xFFB08A50, 0xFF806030, 0xFF54401E, // leather jerkin
                                     0xFF70804A, 0xFF4C5A30, 0xFF30381E, // trousers
                                     0xFF5A4A3A, 0xFF3E3228, 0xFF282018, // boots
                                     0xFF5E7A3A, 0xFF3E5A26, 0xFF263A16, // hood
                                     0xFFD0D0C8, 0xFF9A9A92, 0xFF62625C, // iron
                                     0xFFC89058, 0xFF9A6A38, 0xFF6A4422, // bronze
                                     0xFFA04030, 0xFF782A20, 0xFF501810, // belt and grip
                                     0xFFFFE060};                        // eye
    FigureSetBuilder builder({small, palette}, 512, 0);
    int last = kinds.rbegin()->first;
    for (int number = 0; number <= last; ++number) {
        auto found = kinds.find(number);
        builder.add(found != kinds.end() ? found->second : kinds.at(0));
    }
    return builder.build(sheetId);
}

} // namespace datakit::demo
