// The enemies of a level: the actors of the scripted-actor list, each driven by its behaviour
// machine (class u). Every play tick the enemy update moves each enemy against the grid, kills the
// ones that fall out or step into hazards, lets it exchange hits with the player (n_hits.cpp),
// raises the events of its situation and lets its machine take at most one transition. Entering a
// behaviour state starts the animation that state stands for with the enemy's kind.
//
// Behaviour states with a fixed meaning: 1 stands, 3 walks towards the player, 5 recovers, 7 hurt,
// 10 dying, 11 knocked out in the veyralust mode, 12 dead, 27 block, 29 held in a finishing move,
// 30 coming back (respawn or script), 32 the finishing move's outcome.
//
// Events: 1 animation ended; 2 wall, 3 gap, 4 ground ahead; 5 player out of reach; 6 player
// between 6 and 8 cells away; 7 between 3 and 6; 8 closer than 3; 11..14 the behaviour timer below
// 1500, 1000, 500 and 0 ms; 15 the player cannot be hurt.
#include "game/a.h"
#include "game/c.h"
#include "game/d.h"
#include "game/format/Behaviour.h"
#include "game/format/Enemy.h"
#include "game/format/Level.h"
#include "game/format/Markers.h"
#include "game/format/Player.h"
#include "game/format/Texts.h"
#include "game/n.h"
#include "game/o.h"
#include "game/q.h"
#include "game/u.h"
#include "runtime/lang/Trace.h"

#include <algorithm>
#include <cstdlib>

namespace j2me {

namespace {

constexpr int32_t barsIdle = 0;
constexpr int32_t arenaLevel = format::level::arena;
constexpr int32_t solidFlag = format::collision::solid;
constexpr int32_t hazardFlag = format::collision::object;
constexpr int32_t behaviourMillis = 2000;
constexpr int32_t mostArenaScore = 999;
constexpr int32_t scoreCaption = format::text::score;
constexpr int32_t shakeImage = format::markers::kindSixShake;
constexpr int32_t shakeMillis = 500;
constexpr int32_t bossHealth = 500; // a boss that still has phases after a finishing move

// Behaviour states.
constexpr int32_t standing = format::behaviour::state::idle, walking = format::behaviour::state::run;
constexpr int32_t recovering = format::behaviour::state::recover, dying = format::behaviour::state::dying;
constexpr int32_t dead = format::behaviour::state::dead, comingBack = format::behaviour::state::rising;

namespace event = format::behaviour::event;

// Animations.
namespace anim = format::enemy;
constexpr int32_t firstAttack = format::player::firstAttack;
constexpr int32_t standAnimation = format::enemy::stand, respawnAnimation = format::enemy::respawn;
constexpr int32_t fallAnimation = format::enemy::fall;

bool between(int32_t value, int32_t low, int32_t high) {
    return value >= low && value <= high;
}

using format::level::isBoss;
using format::level::isHarmless;

int32_t columnOf(int32_t x) {
    return x < 0 ? 0 : ishr(imul(x, q::reciprocalX), 16);
}

int32_t rowOf(int32_t y) {
    return y < 0 ? 0 : ishr(imul(y, q::reciprocalY), 16);
}

bool solidAt(int32_t x, int32_t y) {
    return (q::flagsAt(columnOf(x), rowOf(y)) & solidFlag) != 0;
}

int32_t rightEdge(const a& enemy) {
    return enemy.x - enemy.halfWidth + enemy.width - 1;
}

int32_t leftEdge(const a& enemy) {
    return enemy.x - enemy.halfWidth;
}

// The arena score with leading zeros to three digits.
Ref<String> threeDigits(int32_t score) {
    char16_t digits[4] = {static_cast<char16_t>(u'0' + score / 100 % 10),
                          static_cast<char16_t>(u'0' + score / 10 % 10),
                          static_cast<char16_t>(u'0' + score % 10), 0};
    return make<String>(std::u16string(digits));
}

// Moves `delta` so that `from + delta` stays within [low, high].
int32_t keptWithin(int32_t from, int32_t delta, int32_t low, int32_t high) {
    return std::clamp(from + delta, low, std::max(low, high)) - from;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The machine and its table

Arr<Arr<int8_t>> n::behaviourTableOf(int32_t kind) {
    switch (kind) {
    case 0:
        return behaviourTable0;
    case 1:
    case 2:
    case 5:
    case 7:
    case 9:
        return behaviourTable1;
    case 3:
        return behaviourTable2;
    case 4:
        return behaviourTable3;
    case 6:
        return behaviourTable4;
    case 8:
        return behaviourTable5;
    case 10:
        return behaviourTable6;
    default:
        return nullptr;
    }
}

Ref<j2me::u> n::machineOf(j2me::a& enemy) {
    if (!enemy.behaviour) {
        enemy.behaviour = make<j2me::u>();
    }
    return enemy.behaviour;
}

// Gives an enemy its kind's behaviour table.
void n::d(Ref<j2me::a> enemy) {
    trace("n.d(La;)V");
    Ref<j2me::u> machine = machineOf(*enemy);
    machine->a(behaviourTableOf(enemy->kind));
}

// Removes an enemy from the list: the last one takes its place.
void n::c(Ref<j2me::a> enemy) {
    trace("n.c(La;)V");
    Arr<Ref<j2me::a>>& list = scriptedActors.get();
    for (int32_t k = scriptedCount - 1; k >= 0; --k) {
        if (list[k].get() == enemy.get()) {
            list[k] = list[scriptedCount - 1];
            list[scriptedCount - 1] = nullptr;
            --scriptedCount;
            return;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Entering a behaviour state

void n::facePlayer(j2me::a& enemy) {
    Ref<j2me::a>& p = player.get();
    if (p) {
        enemy.a_facing(enemy.x < p->x);
    }
}

void n::c(Ref<j2me::a> enemy, int32_t state) {
    trace("n.c(La;I)V");
    Ref<j2me::u> machine = machineOf(*enemy);
    machine->a(state);
    enemy->behaviourTimer = behaviourMillis;
    int32_t kind = enemy->kind;
    switch (state) {
    case 1:
        if (enemy->state != standAnimation) {
            a(enemy, standAnimation);
        }
        break;
    case 3:
        a(enemy, format::enemy::run);
        facePlayer(*enemy);
        break;
    case 4:
        if (kind == 4 || kind == 3) {
            a(enemy, kind == 4 ? anim::warden::dashStart : anim::brute::charge);
        }
        facePlayer(*enemy);
        break;
    case 5:
        a(enemy, standAnimation);
        facePlayer(*enemy);
        break;
    case 7:
        enterHurt(enemy);
        break;
    case 10:
        d(enemy->x, enemy->y, comboCounter * 15 + 35);
        a(enemy, format::enemy::stagger);
        break;
    case 11:
        enterKnockedOut(enemy);
        break;
    case 12:
        die(enemy);
        break;
    case 16:
        if (kind == 6 && level != 7) {
            c(enemy, 18);
        } else {
            int32_t draw = nextRandom();
            c(enemy, (draw & 1) != 0 ? 21 : 18);
        }
        break;
    case 17: {
        int32_t draw = nextRandom();
        c(enemy, (draw & 1) != 0 ? 4 : 24);
        break;
    }
    case 18:
        a(enemy, kind == 6 ? anim::boss::cut : anim::attack);
        facePlayer(*enemy);
        break;
    case 19:
    case 20:
    case 22:
    case 23:
        if (kind == 6) {
            a(enemy, state == 19   ? anim::boss::lowCut
                     : state == 20 ? anim::boss::slam
                     : state == 22 ? anim::boss::upthrow
                                   : anim::boss::whirl);
        }
        facePlayer(*enemy);
        break;
    case 21:
        a(enemy, kind == 6 ? anim::boss::flurry : anim::secondAttack);
        facePlayer(*enemy);
        break;
    case 24:
        enterKindAnimation(enemy, anim::warden::lunge, anim::brute::smash, anim::boss::highCut,
                           anim::lastAdversary::risingCut);
        break;
    case 25:
        a(enemy, anim::walk);
        facePlayer(*enemy);
        break;
    case 27:
        a(enemy, anim::guard);
        facePlayer(*enemy);
        break;
    case 28:
        enterKindAnimation(enemy, anim::warden::riposte, anim::brute::shove,
                           level == 7 ? anim::boss::counter : anim::boss::evade, -1);
        break;
    case 31:
        if (a_z(enemy)) {
            c(enemy, standing);
        } else {
            a(enemy, anim::boss::evade);
        }
        break;
    case 32:
        enterFinishingOutcome(enemy);
        break;
    case 33:
        enterEdgeCheck(enemy);
        break;
    default:
        break;
    }
}

// Kind 4, 3, 6 and 10 each take their own animation; other kinds (and a kind given -1) none.
void n::enterKindAnimation(Ref<j2me::a> enemy, int32_t kind4, int32_t kind3, int32_t kind6, int32_t kind10) {
    int32_t animation = enemy->kind == 4    ? kind4
                        : enemy->kind == 3  ? kind3
                        : enemy->kind == 6  ? kind6
                        : enemy->kind == 10 ? kind10
                                            : -1;
    if (animation >= 0) {
        a(enemy, animation);
    }
}

// The hurt animation answers the player's attack: 8 to 12 for the attacks 6 to 10, else 13.
void n::enterHurt(Ref<j2me::a> enemy) {
    Ref<j2me::a>& p = player.get();
    int32_t attack = p ? p->state : 0;
    a(enemy, between(attack, firstAttack, firstAttack + anim::answeredAttacks - 1)
                 ? anim::firstHurt + attack - firstAttack
                 : anim::otherHurt);
    facePlayer(*enemy);
}

void n::enterKnockedOut(Ref<j2me::a> enemy) {
    int32_t animation = -1;
    switch (enemy->kind) {
    case 0:
        animation = anim::footSoldier::knockedOut;
        break;
    case 1:
    case 2:
        animation = anim::spearman::knockedOut;
        break;
    case 3:
        animation = anim::brute::knockedOut;
        break;
    case 4:
        animation = anim::warden::knockedOut;
        break;
    default:
        break;
    }
    if (animation >= 0) {
        a(enemy, enemy->grounded ? animation : format::enemy::knockedOutFalling);
    }
    facePlayer(*enemy);
    enemy->lowHealth = false;
}

// After a finishing move: the animation the enemy played tells whether it survived it.
void n::enterFinishingOutcome(Ref<j2me::a> enemy) {
    int32_t animation = enemy->state;
    bool phasesLeft = enemy->phases > 0;
    switch (enemy->kind) {
    case 0:
        c(enemy, animation == anim::footSoldier::finishing.breakingFree ? recovering : dead);
        break;
    case 1:
    case 2:
        c(enemy, animation == anim::spearman::finishing.breakingFree ? standing : dead);
        break;
    case 3:
        c(enemy, animation == anim::brute::finishing.breakingFree ? standing : dead);
        break;
    case 4:
        c(enemy, animation == anim::warden::finishing.breakingFree ? standing : dead);
        break;
    case 6:
        bossOutcome(enemy,
                    animation == anim::boss::firstLevelFinishing.breakingFree ||
                        animation == anim::boss::finishing.breakingFree ||
                        animation == anim::boss::lastFinishing.breakingFree,
                    animation == anim::boss::finishing.finished && phasesLeft);
        break;
    case 8:
        bossOutcome(enemy,
                    animation == anim::giant::finishing.breakingFree ||
                        animation == anim::giant::lastFinishing.breakingFree,
                    animation == anim::giant::finishing.finished && phasesLeft);
        break;
    case 10:
        if (animation == anim::lastAdversary::finishing.finished) {
            bossOutcome(enemy, false, phasesLeft);
        } else {
            c(enemy, animation == anim::lastAdversary::finishing.breakingFree ||
                             animation == anim::lastAdversary::lastFinishing.breakingFree
                         ? standing
                         : dead);
        }
        break;
    default:
        break;
    }
}

// A boss that escaped stands again; one that lost a phase comes back with fresh health; one that
// lost its last phase dies and takes the veyralust mode with it.
void n::bossOutcome(Ref<j2me::a> enemy, bool escaped, bool nextPhase) {
    if (escaped) {
        c(enemy, standing);
    } else if (nextPhase) {
        e(enemy, bossHealth);
        c(enemy, standing);
    } else {
        if (enemy->kind != 10) {
            veyralustMeter = 0;
        }
        c(enemy, dead);
    }
}

// Looks at the ground ahead: a wall or a drop stops the enemy, open ground lets it walk.
void n::enterEdgeCheck(Ref<j2me::a> enemy) {
    facePlayer(*enemy);
    int32_t x = enemy->facingRight ? rightEdge(*enemy) + 1 : leftEdge(*enemy) + 1;
    if (solidAt(x, enemy->y - 1)) {
        c(enemy, standing);
    } else {
        c(enemy, solidAt(x, enemy->y + 1) ? walking : standing);
    }
}

// Death: the arena counts it, and the enemy either waits for its respawn or leaves the list,
// running its death script when it has one. Bosses stay in the list, left to their script.
void n::die(Ref<j2me::a> enemy) {
    if (arenaLocked) {
        --arenaRemaining;
    }
    if (level == arenaLevel) {
        arenaScore = std::min(mostArenaScore, arenaScore + 1);
        arenaScoreText = concat(a_LString(scoreCaption), threeDigits(arenaScore));
    }
    if (enemy->respawnsLeft > 0) {
        enemy->respawnTimer = enemy->respawnDelay;
        enemy->active = false;
        return;
    }
    if (enemy->script) {
        a(enemy->script);
        if (!isBoss(enemy->kind)) {
            c(enemy);
        }
    } else {
        c(enemy);
    }
}

// ---------------------------------------------------------------------------------------------
// The enemy update

void n::tickEnemies() {
    z();
}

void n::z() {
    trace("n.z()V");
    for (int32_t k = scriptedCount - 1; k >= 0; --k) {
        // A death script may have removed several enemies of the list.
        if (k >= scriptedCount || !scriptedActors[k]) {
            continue;
        }
        updateEnemy(scriptedActors[k]);
    }
}

void n::updateEnemy(Ref<j2me::a> enemy) {
    if (q::maxY > 0 && enemy->y >= q::maxY) {
        c(enemy);
        return;
    }
    if (!enemy->active) {
        waitToRespawn(enemy);
        return;
    }
    Ref<j2me::u> machine = machineOf(*enemy);
    if (machine->b() == dead) {
        return;
    }
    enemy->insideArena =
        arenaLocked && between(enemy->x, arenaMinX, arenaMaxX) && between(enemy->y, arenaMinY, arenaMaxY);
    bool ended = !enemy->a_z(enemy.get() == partner.get().get() ? dt : dtWorld);
    if (ended) {
        chainAnimations(enemy);
        ended = !enemy->a_z(0);
    }
    moveEnemy(enemy);
    if (!stillInPlay(enemy)) {
        return;
    }
    bool open = false;
    if (enemy->invulnerableTime == 0) {
        int32_t state = machine->b();
        if (state != dying && state != dead && state != 28 && state != 29 && state != comingBack) {
            if (inHazard(*enemy)) {
                c(enemy, dying);
                if (enemy->kind == 0) {
                    a(enemy, anim::footSoldier::hazardDeath);
                }
                return;
            }
            open = true;
        }
    }
    if (exchangeHits(enemy, open) || !stillInPlay(enemy)) {
        return;
    }
    raiseEvents(enemy, ended);
    stepMachine(enemy);
    shakeWithBoss(enemy);
}

// An enemy that died this tick (or left the list) does nothing more in it.
bool n::stillInPlay(Ref<j2me::a> enemy) {
    if (!enemy->active || enemy->behaviour->a_i == dead) {
        return false;
    }
    for (int32_t k = 0; k < scriptedCount; ++k) {
        if (scriptedActors[k].get() == enemy.get()) {
            return true;
        }
    }
    return false;
}

void n::waitToRespawn(Ref<j2me::a> enemy) {
    enemy->respawnTimer = static_cast<int16_t>(enemy->respawnTimer - dtWorld);
    if (enemy->respawnTimer > 0) {
        return;
    }
    // The arena sends its enemies back for ever.
    if (level != arenaLevel) {
        --enemy->respawnsLeft;
    }
    enemy->active = true;
    if (enemy->bank && respawnAnimation < enemy->bank->a()) {
        enemy->a_v(respawnAnimation);
    } else {
        enemy->state = respawnAnimation;
    }
    a(enemy, enemy->startX, enemy->startY);
    enemy->initialiseEnemy(level);
    d(enemy);
    c(enemy, comingBack);
}

void n::chainAnimations(Ref<j2me::a> enemy) {
    int32_t kind = enemy->kind;
    switch (enemy->state) {
    case format::enemy::stagger:
        if (kind == 0) {
            c(enemy, dead);
        } else {
            a(enemy, format::enemy::fallingDead);
        }
        break;
    case format::enemy::launched:
        a(enemy, format::enemy::launchedFalling);
        break;
    case format::enemy::landedOnBack:
        a(enemy, format::enemy::rising);
        break;
    case format::enemy::rising:
        c(enemy, standing);
        break;
    case format::enemy::lyingDead:
        c(enemy, dead);
        break;
    default:
        break;
    }
    int32_t animation = enemy->state;
    if (kind == 4 && animation == anim::warden::dashStart) {
        a(enemy, anim::warden::dash);
    } else if (kind == 8 && animation == anim::giant::turn) {
        enemy->a_facing(!enemy->facingRight);
        c(enemy, standing);
    } else if (kind == 0 && (animation == anim::attack || animation == anim::secondAttack)) {
        a(enemy, fallAnimation);
    } else if (kind == 0 && animation == anim::footSoldier::hazardDeath) {
        c(enemy, dead);
    }
}

// The animation's motion, corrected against the grid's bounds, the arena, walls and the ground.
void n::moveEnemy(Ref<j2me::a> enemy) {
    j2me::a& actor = *enemy;
    int32_t dx = actor.b();
    int32_t dy = actor.c();
    int32_t oldX = actor.previousX;
    int32_t oldY = actor.previousY;
    if (!worldFrozen) {
        if (q::cells.get()) {
            dx = keptWithin(oldX, dx, q::minX, q::maxX);
            dy = keptWithin(oldY, dy, q::minY, q::maxY);
        }
        if (actor.insideArena && arenaLocked) {
            dx = keptWithin(oldX, dx, arenaMinX, arenaMaxX);
            dy = keptWithin(oldY, dy, arenaMinY, arenaMaxY);
        }
        if (dx != 0) {
            int32_t front = dx > 0 ? oldX - actor.halfWidth + actor.width - 1 : oldX - actor.halfWidth;
            int32_t wall = q::a(front, oldY - actor.height, dx, dy, solidFlag, false, actor.height);
            if (wall >= 0) {
                int32_t x = dx < 0 ? wall + q::cellWidth + actor.halfWidth : wall - actor.halfWidth;
                dx = x - oldX;
            }
        }
        if (dy > 0) {
            int32_t ground = q::a(oldX + dx - actor.halfWidth, oldY, 0, dy, solidFlag, true, actor.width);
            if (ground >= 0) {
                dy = ground - oldY;
                landEnemy(enemy, oldX + dx, ground);
            }
        }
        if (!isBoss(actor.kind) && actor.grounded && actor.state != format::enemy::lyingDead) {
            int32_t below = q::a(oldX + dx - actor.halfWidth, oldY + 1, 0, dy, solidFlag, true, actor.width);
            if (below < 0) {
                a(enemy, fallAnimation);
            }
        }
    }
    actor.x = static_cast<int16_t>(oldX + dx);
    actor.y = static_cast<int16_t>(oldY + dy);
    actor.b_v();
    // An enemy whose kind has no sprite set (its set failed to load) has no boxes to collect.
    if (actor.bank) {
        actor.a_v();
    }
}

// Landing ends a fall; a knocked-out enemy that lands dies of it.
void n::landEnemy(Ref<j2me::a> enemy, int32_t x, int32_t y) {
    switch (enemy->state) {
    case format::enemy::fallingDead:
        a(enemy, format::enemy::lyingDead);
        break;
    case fallAnimation:
        c(enemy, recovering);
        break;
    case format::enemy::launchedFalling:
        a(enemy, format::enemy::landedOnBack);
        break;
    case format::enemy::knockedOutFalling: {
        d(x, y, 35);
        Ref<j2me::g> bank = effectsSet.get() ? effectsSet.get()->bank : nullptr;
        Ref<j2me::a>& p = player.get();
        a(x, y, bank, enemy->kind == 0 ? 6 : 5, p && p->facingRight);
        c(enemy, dead);
        break;
    }
    default:
        break;
    }
}

bool n::inHazard(const j2me::a& enemy) {
    if (!q::cells.get()) {
        return false;
    }
    int32_t cell = q::a(enemy.x, enemy.y);
    return cell >= 0 && cell < q::cells.get()->length && (q::cells.get()[cell] & hazardFlag) != 0;
}

// The finishing move's trigger and the hits both ways; true when the rest of the enemy's tick is
// skipped (the player's hit reached it, or it is the frozen partner of a finishing move).
bool n::exchangeHits(Ref<j2me::a> enemy, bool openToHits) {
    bool fights = !isHarmless(enemy->kind);
    if (fights && barPhase == barsIdle && !worldFrozen) {
        tryFinishingMove(enemy);
    }
    if (worldFrozen && enemy.get() == partner.get().get()) {
        return true;
    }
    Ref<j2me::a>& p = player.get();
    if (!p) {
        return false;
    }
    if (fights && !worldFrozen && openToHits && p->boxCount > 0 && playerHitsEnemy(enemy)) {
        return true;
    }
    if (playerCanBeHurt() && enemy->boxCount > 0) {
        enemyHitsPlayer(enemy);
    }
    return false;
}

void n::raiseEvents(Ref<j2me::a> enemy, bool ended) {
    Ref<j2me::a>& p = player.get();
    if (!p) {
        return;
    }
    j2me::u& machine = *enemy->behaviour;
    int32_t cw = q::cellWidth;
    int32_t ch = q::cellHeight;
    int32_t dx = std::abs(enemy->x - p->x);
    int32_t dy = std::abs(enemy->y - p->y);
    int32_t state = machine.b();
    bool withinReach = dy < ch && dx < 12 * cw;
    if (withinReach || state == walking) {
        int32_t ahead = p->x > enemy->x ? rightEdge(*enemy) + cw : leftEdge(*enemy) - cw;
        if (solidAt(ahead, enemy->y - 1)) {
            machine.b(event::wallAhead);
        } else {
            machine.b(solidAt(ahead, enemy->y + 1) ? event::groundAhead : event::gapAhead);
        }
    } else {
        machine.b(event::outOfReach);
    }
    if (between(dx, 6 * cw, 8 * cw) && dy < ch) {
        machine.b(event::farOff);
    }
    if (between(dx, 3 * cw, 6 * cw) && dy < ch) {
        machine.b(event::midway);
    }
    if (ended) {
        machine.b(event::animationEnded);
    }
    if (dx < 3 * cw && dy < 5 * ch) {
        machine.b(event::closeBy);
    }
    raiseTimerEvents(*enemy);
    if (!playerCanBeHurt()) {
        machine.b(event::playerUnhurtable);
    }
}

// The timer runs down only while it is above 0: a timer that reaches exactly 0 never says so.
void n::raiseTimerEvents(j2me::a& enemy) {
    if (enemy.behaviourTimer <= 0) {
        return;
    }
    enemy.behaviourTimer -= dtWorld;
    j2me::u& machine = *enemy.behaviour;
    int32_t timer = enemy.behaviourTimer;
    if (timer < 1500) {
        machine.b(event::after500);
    }
    if (timer < 1000) {
        machine.b(event::after1000);
    }
    if (timer < 500) {
        machine.b(event::after1500);
    }
    if (timer < 0) {
        machine.b(event::timeUp);
    }
}

// During a cut-scene the marks gather for the first step after it.
void n::stepMachine(Ref<j2me::a> enemy) {
    if (cutscene || isHarmless(enemy->kind)) {
        return;
    }
    int32_t next = enemy->behaviour->a();
    if (next > 0) {
        c(enemy, next);
    }
}

void n::shakeWithBoss(Ref<j2me::a> enemy) {
    if (enemy->kind != 6 || !enemy->bank) {
        return;
    }
    b(enemy);
    if (framePartCount > 0 && frameParts.get()[0] == shakeImage) {
        d(shakeMillis);
    }
}

} // namespace j2me
