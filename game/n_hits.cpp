// The game canvas n: hits between the player and the enemies, finishing moves, the hit effects
// and the energy pickups.
//
// Each enemy of the update exchanges hits with the player: the player's first box against the
// enemy's rectangle (with the defences of kinds 3, 4, 6, 8 and 10), and the enemy's first box
// against the player's rectangle (with the player's block). A landed hit freezes both fighters
// for a 100 ms hit-stop. A weakened enemy next to the player can be finished off: down pressed
// freezes the world and shows two or three prompts; the player's finishing pose, its follow-up
// and the partner's animations then play out, and the move ends with both put back in place.
//
// Choices of our own:
//   - When the player's finishing pose ends, the partner's animation is run on to its end; an
//     animation that repeats (a fault of the data) stops after partnerRunLimit advances, and the
//     follow-ups start as if it had ended.
//   - A release of pickups with all 19 already out and nothing left to give ends at once (there
//     is no room for a twentieth).
//   - Pickups are culled against the play view, so the ones around the player always show.
#include "game/n.h"

#include "game/PortConfig.h"
#include "game/a.h"
#include "game/b.h"
#include "game/d.h"
#include "game/e.h"
#include "game/format/Behaviour.h"
#include "game/format/Effects.h"
#include "game/format/Enemy.h"
#include "game/format/Level.h"
#include "game/format/Player.h"
#include "game/g.h"
#include "game/i.h"
#include "game/o.h"
#include "game/q.h"
#include "game/u.h"
#include "runtime/lang/Trace.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>

namespace j2me {

namespace {

// Shared by hits in both directions. It sets the freezeTime of both fighters and, after the
// player's hit, the enemy's invulnerableTime as well.
constexpr int32_t hitStopMillis = 100;
constexpr int32_t comboShowMillis = 1000;
constexpr int32_t firstHitEffectRoom = 32;
// Positions kept for each pickup. Pickup k owns slots k * 4 to k * 4 + 3 of pickupX and pickupY,
// with the newest position in the first slot.
constexpr int32_t pickupHistory = 4;
constexpr int32_t pickupWorth = 6;
// Contact time is summed in dtWorld steps and not reset when the touch breaks. With steps of 50 ms
// the counter goes 0, 50, 100, so the third touching tick takes the pickup.
constexpr int32_t pickupTouchMillis = 76;
// Pickup speeds carry 8 fractional bits, so 4608 is 18 units a tick. The limit is tested before
// the pull is added, so a speed can pass it by up to one pull.
constexpr int32_t pickupMaxSpeed = 4608;
constexpr int32_t failedFinishDamage = 300;
constexpr int32_t finishMeterBonus = 150;
constexpr int32_t white = 0xFFFFFF;

// Effects of the effects set's bank.
constexpr int32_t effectHit = format::effects::sparks, effectDefence = format::effects::slash;
constexpr int32_t effectCollect = format::effects::pickupFlash, effectBurst = format::effects::strickenDown;
constexpr int32_t effectBurstSmall = format::effects::fallingSplatter;
constexpr int32_t effectSparkA = format::effects::levelCutFlash,
                  effectSparkB = format::effects::steepCutFlash;
constexpr int32_t effectSparkC = format::effects::blowFlash;

// Behaviour states.
constexpr int32_t hurtState = format::behaviour::state::hurt, dyingState = format::behaviour::state::dying;
constexpr int32_t knockedOutState = format::behaviour::state::dazed,
                  deadState = format::behaviour::state::dead;
constexpr int32_t blockState = format::behaviour::state::block, evadeState = format::behaviour::state::dodge;
constexpr int32_t finishedState = format::behaviour::state::held;

// Player states.
using format::player::airAttack, format::player::knockedDown, format::player::landingFromAttack;
using format::player::hitFront, format::player::hitBehind, format::player::blocking,
    format::player::blockingHit;

// Enemy animations.
constexpr int32_t launched = format::enemy::launched, fallingDead = format::enemy::fallingDead;

// A finishing pose of the player with its follow-ups and the partner's animations after it.
using FinishingPose = format::player::FinishingMove;
constexpr const auto& finishingPoses = format::player::finishingMoves;

// Null means that the state is no finishing pose, and endFinishingPose relies on this to tell such
// poses from the player's other states. The pointer leads into the constant table, so nobody has
// to free it.
const FinishingPose* poseOf(int32_t state) {
    for (const FinishingPose& pose : finishingPoses) {
        if (pose.pose == state) {
            return &pose;
        }
    }
    return nullptr;
}

bool isFollowUp(int32_t state, bool success) {
    for (const FinishingPose& pose : finishingPoses) {
        if (state == (success ? pose.success : pose.failure)) {
            return true;
        }
    }
    return false;
}

bool oneOf(int32_t value, std::initializer_list<int32_t> values) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

using format::level::isBoss;

// In these two phases the player's hits do double damage and knock out anyone but a boss, see
// landPlayerHit.
bool veyralustActive() {
    return n::veyralustPhase == 5 || n::veyralustPhase == 6;
}

// The hit point packed by the overlap test: x in the high 16 bits, y in the low 16.
int32_t pointX(int32_t point) {
    return ishr(point, 16);
}

int32_t pointY(int32_t point) {
    // The cast to 16 bits brings back the sign that the mask removed: a low half of 0xFFF6 becomes
    // -10, not 65526.
    return static_cast<int16_t>(point & 0xFFFF);
}

// The finishing move on an enemy, by its kind, the level and the phases it has left.
const FinishingPose& finishingMoveOn(const a& enemy) {
    namespace move = format::player::move;
    // Read when the move starts, before w() takes a phase off. A value of 1 therefore means that
    // success leaves 0, and enterFinishingOutcome then lets the boss die instead of starting its
    // next phase.
    bool lastPhases = enemy.phases < 2;
    int32_t which = move::lastAdversary;
    switch (enemy.kind) {
    case 4:
        which = move::warden;
        break;
    case 0:
        which = move::footSoldier;
        break;
    case 1:
    case 2:
        which = move::spearman;
        break;
    case 3:
        which = move::brute;
        break;
    case 6:
        // Levels 1 and 2 each have a fixed move for kind 6. On other levels the phases decide:
        // with 2 left the ordinary boss move is played, with 1 left the last one.
        which = n::level == 1   ? move::bossFirstLevel
                : n::level == 2 ? move::boss
                : lastPhases    ? move::bossLast
                                : move::boss;
        break;
    case 8:
        which = n::level == 8 && lastPhases ? move::giantLast : move::giant;
        break;
    default:
        which = lastPhases ? move::lastAdversaryLast : move::lastAdversary;
        break;
    }
    return finishingPoses[which];
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Statics

// f.a()V releases the layers' buffers and the collision grid first; the rest of every concern's
// release is its fields' flags.
void n::releaseLevel() {
    ReleaseStatics release;
    visitStatics(release);
}

// The generator is made on first use and shared by the whole class, so adding, removing or
// reordering a draw changes the outcome of later ones. The result can be negative, which is why
// callers mask it or take the absolute value of a remainder.
int32_t n::nextRandom() {
    if (!random.get()) {
        random = make<Random>();
    }
    return random.get()->nextInt();
}

// An enemy without a machine gives -1, which matches none of the states the callers compare it
// with.
int32_t n::behaviourStateOf(const j2me::a& enemy) {
    return enemy.behaviour ? enemy.behaviour->a_i : -1;
}

// Null while there is no effects set. Callers pass the result on unchecked, because the effect
// method drops a request without a bank.
Ref<j2me::g> n::hitEffectsBank() {
    return effectsSet.get() ? effectsSet.get()->bank : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Hit effects

void n::a(int32_t x, int32_t y, Ref<j2me::g> bank, int32_t animation, bool mirrored) {
    trace("n.a(IILg;IZ)V");
    // A missing bank or an animation the bank doesn't have simply shows nothing, so a missing
    // effect never stops the hit that asked for it.
    if (!bank || animation < 0 || animation >= bank->a()) {
        return;
    }
    if (!hitEffects.get()) {
        hitEffects = newArray<Ref<j2me::a>>(firstHitEffectRoom);
    } else if (hitEffectCount >= hitEffects.get()->length) {
        // A full list doubles, from 32 to 64 to 128, and the running effects keep their order. The
        // list doesn't shrink again when effects end.
        Arr<Ref<j2me::a>> larger = newArray<Ref<j2me::a>>(hitEffects.get()->length * 2);
        for (int32_t k = 0; k < hitEffectCount; ++k) {
            larger[k] = hitEffects.get()[k];
        }
        hitEffects = larger;
    }
    Ref<j2me::a> effect = make<j2me::a>();
    // The cast makes the compiler look up the name in the base class o, so that its bank setter is
    // called and not an overload of the derived class.
    static_cast<j2me::o&>(*effect).a(bank);
    effect->c_v(x);
    effect->d_v(y);
    effect->a_v(animation);
    effect->e(mirrored ? 2 : 0);
    effect->a_z(0);
    hitEffects.get()[hitEffectCount] = effect;
    ++hitEffectCount;
}

// An ended effect is replaced by the last one. Walking from the end down makes this work: the
// effect moved into slot k has already had its step in this tick, so none is skipped or advanced
// twice. Effects run on dt, while the pickups run on dtWorld.
void n::advanceHitEffects() {
    for (int32_t k = hitEffectCount - 1; k >= 0; --k) {
        Ref<j2me::a> effect = hitEffects.get()[k];
        if (effect->a_z(dt)) {
            continue;
        }
        int32_t last = hitEffectCount - 1;
        hitEffects.get()[k] = hitEffects.get()[last];
        // Clearing the vacated slot drops the list's reference to the ended effect.
        hitEffects.get()[last] = nullptr;
        hitEffectCount = last;
    }
}

// Play tick step 11: the hit effects, then the energy pickups.
void n::tickHitEffectsAndPickups() {
    advanceHitEffects();
    E();
}

// ---------------------------------------------------------------------------------------------
// Energy pickups

void n::d(int32_t x, int32_t y, int32_t amount) {
    trace("n.d(III)V");
    // All eight arrays are made together, so a missing pickupX stands for all of them. An array
    // added for pickups must also be allocated in this block.
    if (!pickupX.get()) {
        pickupX = newArray<int32_t>(maxPickups * pickupHistory);
        pickupY = newArray<int32_t>(maxPickups * pickupHistory);
        pickupVX = newArray<int32_t>(maxPickups);
        pickupVY = newArray<int32_t>(maxPickups);
        pickupType = newArray<int32_t>(maxPickups);
        pickupCounter = newArray<int32_t>(maxPickups);
        pickupState = newArray<int32_t>(maxPickups);
        pickupValue = newArray<int32_t>(maxPickups);
    }
    // The amount is split into pickups worth 6, and the last one is cut down to what remains. For
    // 35, five pickups take 30; the sixth brings the rest from 5 to -1 and is set to 6 - 1 = 5, so
    // the values add up to 35.
    int32_t left = amount;
    while (true) {
        // One draw supplies offset, direction, speed and type. With r = 0x85 the pickup starts at
        // x + 5 and y - 15, moves right at 5 * 256, has no vertical speed and is of type 1. The
        // draw comes before the test for room, so a call that finds the list full still uses one
        // up.
        int32_t r = nextRandom();
        if (pickupCount >= maxPickups && left > 0) {
            pickupValue.get()[pickupCount - 2] += left;
            return;
        }
        if (pickupCount >= maxPickups) {
            return;
        }
        int32_t k = pickupCount;
        int32_t dx = r & 15;
        int32_t dy = r & 15;
        // Bit 0x80 chooses the side for both the offset and the speed, so a pickup starts out
        // moving away from the point of release. Only the newest position slot is set; E() fills
        // the older ones as the pickup moves.
        pickupX.get()[k * pickupHistory] = (r & 0x80) != 0 ? x + dx : x - dx;
        pickupY.get()[k * pickupHistory] = ((r & 0x100) != 0 ? y + dy : y - dy) - 10;
        pickupVX.get()[k] = (r & 0x80) != 0 ? (r & 7) * 256 : -(r & 7) * 256;
        pickupVY.get()[k] = (ishr(r, 3) & 7) * 256;
        pickupType.get()[k] = r & 3;
        pickupCounter.get()[k] = 0;
        pickupState.get()[k] = -1;
        pickupValue.get()[k] = pickupWorth;
        ++pickupCount;
        left -= pickupWorth;
        if (left < 0) {
            pickupValue.get()[k] = pickupWorth + left;
            return;
        }
    }
}

// The pickups fly towards the player's middle; one the player touches for long enough is taken
// into the veyralust meter.
void n::E() {
    trace("n.E()V");
    Ref<j2me::a>& actor = player.get();
    // The test for an empty list also guards the arrays below, which don't exist until the first
    // release.
    if (!actor || pickupCount == 0) {
        return;
    }
    const j2me::a& p = *actor;
    int32_t target = p.y - p.height / 2;
    // Half a tile above and below the target no vertical pull acts, so a pickup level with the
    // player slows down instead of swinging about the exact height.
    int32_t half = tileHeight / 2;
    int32_t pull = 12 * dtWorld;
    Arr<int32_t>& xs = pickupX.get();
    Arr<int32_t>& ys = pickupY.get();
    Arr<int32_t>& vx = pickupVX.get();
    Arr<int32_t>& vy = pickupVY.get();
    for (int32_t k = pickupCount - 1; k >= 0; --k) {
        int32_t x = xs[k * pickupHistory];
        int32_t y = ys[k * pickupHistory];
        // The pull always points at the player. A speed at or past the limit, like a pickup
        // exactly at the player's x, falls to the last branch and is quartered. With a pull of
        // 600, a speed of 4600 becomes 5200, and 1300 in the next tick.
        if (p.x < x && vx[k] > -pickupMaxSpeed) {
            vx[k] -= pull;
        } else if (x < p.x && vx[k] < pickupMaxSpeed) {
            vx[k] += pull;
        } else {
            vx[k] = ishr(vx[k], 2);
        }
        if (target + half < y && vy[k] > -pickupMaxSpeed) {
            vy[k] -= pull;
        } else if (y < target - half && vy[k] < pickupMaxSpeed) {
            vy[k] += pull;
        } else {
            // Vertical braking is gentler than horizontal: an eighth is lost each tick, so 1600
            // becomes 1400.
            vy[k] -= ishr(vy[k], 3);
        }
        bool touching = j2me::b::a(x, y, p.rectLeft, p.rectTop, p.width, p.height);
        if (touching && pickupCounter.get()[k] < pickupTouchMillis) {
            pickupCounter.get()[k] += dtWorld;
        } else if (touching) {
            e(pickupValue.get()[k]);
            Ref<j2me::g> bank = hitEffectsBank();
            a(x, y, bank, effectCollect, false);
            int32_t last = pickupCount - 1;
            // The last pickup takes the freed place. Every array with a value per pickup has to be
            // copied, the four position slots included, or the moved pickup would mix its own data
            // with that of the one taken.
            for (Arr<int32_t>* field : {&pickupVX.get(), &pickupVY.get(), &pickupType.get(),
                                        &pickupCounter.get(), &pickupState.get(), &pickupValue.get()}) {
                (*field)[k] = (*field)[last];
            }
            for (int32_t h = 0; h < pickupHistory; ++h) {
                xs[k * pickupHistory + h] = xs[last * pickupHistory + h];
                ys[k * pickupHistory + h] = ys[last * pickupHistory + h];
            }
            pickupCount = last;
            // The pickup taken was itself the last, so nothing moved into its place and there is
            // nothing left to move at this index.
            if (k >= pickupCount) {
                continue;
            }
        }
        // The oldest slot is written first, so each position is copied before it is overwritten.
        // Slot 0 then takes the step, with the fraction dropped: a speed of 1280 moves it by 5.
        for (int32_t h = pickupHistory - 1; h > 0; --h) {
            xs[k * pickupHistory + h] = xs[k * pickupHistory + h - 1];
            ys[k * pickupHistory + h] = ys[k * pickupHistory + h - 1];
        }
        xs[k * pickupHistory] += ishr(vx[k], 8);
        ys[k * pickupHistory] += ishr(vy[k], 8);
    }
}

// ---------------------------------------------------------------------------------------------
// The player's hit on an enemy

bool n::a_z(Ref<j2me::a> enemy) {
    trace("n.a_z(La;)Z");
    // At equal x the player counts as standing to the left, so the enemy must look left to face
    // them. The player must exist, since it is used without a check.
    bool playerToTheLeft = enemy->x >= player.get()->x;
    return playerToTheLeft ? !enemy->facingRight : enemy->facingRight;
}

// True means that the box reached the enemy, whether the hit landed or was defended; exchangeHits
// then skips the rest of the enemy's tick, including its own hit on the player. Kinds 5, 7 and 9
// can't be hit.
bool n::playerHitsEnemy(Ref<j2me::a> enemy) {
    Ref<j2me::a>& actor = player.get();
    if (!actor || worldFrozen || actor->boxCount < 1 || !actor->boxes || oneOf(enemy->kind, {5, 7, 9})) {
        return false;
    }
    const j2me::a& p = *actor;
    // A box is four numbers, x, y, width and height, with x and y relative to the actor's
    // position. Only the first box of the frame counts.
    int32_t boxX = p.x + p.boxes[0];
    int32_t boxY = p.y + p.boxes[1];
    if (!j2me::b::a_z(boxX, boxY, p.boxes[2], p.boxes[3], enemy->rectLeft, enemy->rectTop, enemy->width,
                      enemy->height)) {
        return false;
    }
    int32_t point = j2me::b::a_i(boxX, boxY, p.boxes[2], p.boxes[3], enemy->rectLeft, enemy->rectTop,
                                 enemy->width, enemy->height);
    int32_t hitX = pointX(point);
    int32_t hitY = pointY(point);
    bool facesPlayer = a_z(enemy);
    // The order of the tests matters: defends() draws random numbers and changes the enemy's
    // state, so it may run only for an enemy that faces the player and isn't knocked out. A hit
    // from behind can't be defended.
    if (facesPlayer && behaviourStateOf(*enemy) != knockedOutState && defends(enemy, hitX, hitY)) {
        comboCounter = 0;
        // Kind 4 shows its own effect inside defends(), and kinds 3 and 6 defend without one.
        if (enemy->kind == 8 || enemy->kind == 10) {
            Ref<j2me::g> bank = hitEffectsBank();
            a(hitX, hitY, bank, effectDefence, !p.facingRight);
        }
        return true;
    }
    landPlayerHit(enemy, hitX, hitY);
    return true;
}

// The defence of the enemy's kind against a hit it faces; false when the hit lands after all.
bool n::defends(Ref<j2me::a> enemy, int32_t hitX, int32_t hitY) {
    // Each branch that returns true has already put the enemy into its block or evade state, so
    // the caller only has to end the combo.
    int32_t playerState = player.get()->state;
    switch (enemy->kind) {
    case 4: {
        // During its second attack this kind is open to hits.
        if (enemy->state == format::enemy::secondAttack) {
            return false;
        }
        // Of the eight values, 0 and 1 block, 2 and 3 evade, and 4 to 7 let the hit land: a
        // quarter, a quarter and a half.
        int32_t r = nextRandom() & 7;
        if (r <= 1) {
            Ref<j2me::g> bank = hitEffectsBank();
            a(hitX, hitY, bank, effectDefence, player.get()->facingRight);
            c(enemy, blockState);
            return true;
        }
        if (r <= 3) {
            c(enemy, evadeState);
            return true;
        }
        return false;
    }
    case 3:
        if ((nextRandom() & 7) <= 1) {
            c(enemy, evadeState);
            return true;
        }
        return false;
    case 6: {
        if (enemy->state == format::enemy::walk) {
            return false;
        }
        int32_t r = nextRandom();
        // Attacks from the air are blocked every time, before the draw is looked at. Other hits
        // are evaded half the time, or always while the evade animation is still playing.
        if (playerState == airAttack || playerState == landingFromAttack) {
            c(enemy, blockState);
            return true;
        }
        if ((r & 1) == 0 || enemy->state == format::enemy::boss::evade) {
            c(enemy, evadeState);
            return true;
        }
        return false;
    }
    case 8:
        // This kind blocks every hit it faces, except when both stand at exactly the same x.
        if (enemy->x == player.get()->x) {
            return false;
        }
        c(enemy, blockState);
        return true;
    case 10: {
        int32_t r = nextRandom();
        // Only the values 5, 6 and 7 let a hit through, three in eight, and attacks from the air
        // are always blocked.
        if ((r & 7) > 4 && playerState != airAttack && playerState != landingFromAttack) {
            return false;
        }
        c(enemy, blockState);
        return true;
    }
    default:
        return false;
    }
}

void n::landPlayerHit(Ref<j2me::a> enemy, int32_t hitX, int32_t hitY) {
    j2me::a& p = *player.get();
    Ref<j2me::g> bank = hitEffectsBank();
    // Counted before the damage is dealt, because the pickups released by a death grow with the
    // combo: a kill at combo 2 gives 2 * 15 + 35 = 65.
    ++comboCounter;
    comboShown = comboCounter;
    comboTime = comboShowMillis;
    a(hitX, hitY, bank, effectHit, enemy->facingRight);
    // Noted at the moment of the hit, before the state changes below, because it decides whether
    // the airborne animations are needed.
    bool wasGrounded = enemy->grounded;
    int32_t damage = veyralustActive() ? attackPower * 2 : attackPower;
    e(enemy, enemy->health - damage);
    // A knocked-out enemy dies of the next hit, whatever health it has left. It goes straight to
    // the dead state, so its pickups are released on the spot and not by entering the dying state.
    if (behaviourStateOf(*enemy) == knockedOutState) {
        d(enemy->x, enemy->y, comboCounter * 15 + 35);
        a(enemy->x, enemy->y, bank, enemy->kind == 0 ? effectBurstSmall : effectBurst, p.facingRight);
        c(enemy, deadState);
    } else if (veyralustActive() && !isBoss(enemy->kind)) {
        // Tested before health, so an ordinary enemy whose health has just run out is knocked out
        // too, and needs one more hit or a landing to die.
        c(enemy, knockedOutState);
    } else if (enemy->health > 0) {
        c(enemy, hurtState);
        // Must follow the state change, which starts the ordinary hurt animation; the launched one
        // then replaces it for an enemy hit in the air.
        if (!wasGrounded) {
            a(enemy, launched);
        }
    } else {
        c(enemy, dyingState);
        // Replaces the stagger that the dying state has just started. On touching the ground,
        // landEnemy turns this animation into the lying one.
        if (!wasGrounded) {
            a(enemy, fallingDead);
        }
    }
    enemy->freezeTime = hitStopMillis;
    // updateEnemy opens an enemy to hits only when this time is 0, so the same swing can't land
    // again on each tick of the hit-stop.
    enemy->invulnerableTime = hitStopMillis;
    int32_t spark = (p.state == 6 || p.state == 10)  ? effectSparkA
                    : (p.state == 7 || p.state == 9) ? effectSparkB
                                                     : effectSparkC;
    a(hitX, hitY, bank, spark, !p.facingRight);
    p.hitConfirm = true;
    p.freezeTime = hitStopMillis;
}

// ---------------------------------------------------------------------------------------------
// The enemy's hit on the player

void n::enemyHitsPlayer(Ref<j2me::a> enemy) {
    Ref<j2me::a>& actor = player.get();
    if (!actor || !playerCanBeHurt() || enemy->boxCount < 1 || !enemy->boxes) {
        return;
    }
    j2me::a& p = *actor;
    // While the player is still reacting to a blocked hit, further hits pass without effect.
    if (p.state == blockingHit) {
        return;
    }
    int32_t boxX = enemy->x + enemy->boxes[0];
    int32_t boxY = enemy->y + enemy->boxes[1];
    int32_t boxW = enemy->boxes[2];
    int32_t boxH = enemy->boxes[3];
    if (!j2me::b::a_z(boxX, boxY, boxW, boxH, p.rectLeft, p.rectTop, p.width, p.height)) {
        return;
    }
    int32_t point = j2me::b::a_i(boxX, boxY, boxW, boxH, p.rectLeft, p.rectTop, p.width, p.height);
    Ref<j2me::g> bank = hitEffectsBank();
    // The second attack of kind 8 goes through the block and lands as an ordinary hit.
    if (p.state == blocking && !(enemy->kind == 8 && enemy->state == format::enemy::secondAttack)) {
        a(pointX(point), pointY(point), bank, effectDefence, p.facingRight);
        // Worked out before the state change and the turn. An enemy at the same x counts as being
        // in front, so the player doesn't turn.
        bool fromBehind = p.facingRight ? enemy->x < p.x : enemy->x > p.x;
        b(actor, blockingHit);
        if (fromBehind) {
            turnRound(p);
        }
        return;
    }
    a(pointX(point), pointY(point), bank, effectHit, p.facingRight);
    // Both looking the same way means the blow came from behind. The upthrow of kind 6 knocks the
    // player down from either side.
    int32_t hurt = (enemy->kind == 6 && enemy->state == format::enemy::boss::upthrow) ? knockedDown
                   : p.facingRight == enemy->facingRight                              ? hitBehind
                                                                                      : hitFront;
    b(actor, hurt);
    d(actor, enemy->damage);
    enemy->freezeTime = hitStopMillis;
    enemy->hitConfirm = true;
    p.freezeTime = hitStopMillis;
}

// ---------------------------------------------------------------------------------------------
// Finishing moves

bool n::finishingAllowed(const j2me::a& enemy) {
    // Needs a player, which tryFinishingMove checks first. The enemy must be less than three tiles
    // away across and less than one tile up or down. At equal x the player has to look right,
    // which fits a_z asking the enemy to look left.
    const j2me::a& p = *player.get();
    int32_t state = behaviourStateOf(enemy);
    bool playerFacesEnemy = p.x <= enemy.x ? p.facingRight : !p.facingRight;
    return enemy.lowHealth && downPressed && std::abs(enemy.x - p.x) < 3 * tileWidth &&
           std::abs(enemy.y - p.y) < tileHeight && p.grounded && playerCanBeHurt() && playerFacesEnemy &&
           !oneOf(state, {dyingState, deadState, finishedState}) &&
           !oneOf(p.state, {format::player::hitOther1, format::player::hitOther2, format::player::hitOther3});
}

void n::tryFinishingMove(Ref<j2me::a> enemy) {
    if (!player.get() || barPhase != 0 || worldFrozen || oneOf(enemy->kind, {5, 7, 9}) ||
        !finishingAllowed(*enemy)) {
        return;
    }
    if (!a_z(enemy)) {
        return;
    }
    startFinishingMove(enemy);
}

void n::startFinishingMove(Ref<j2me::a> enemy) {
    Ref<j2me::a>& actor = player.get();
    j2me::a& p = *actor;
    // Chosen once, from the phases left at the start. Later steps find the entry again through the
    // player's state, so the pose of each table entry must be distinct.
    const FinishingPose& finishing = finishingMoveOn(*enemy);
    c(enemy, finishedState);
    // Entering the held state starts no animation of its own, so the held one is set separately.
    a(enemy, finishing.partner.held);
    partner = enemy;
    drawPrompts(enemy->kind <= 2 ? 2 : 3);
    // Saved before both are moved to the middle, because y() puts them back from these values.
    savedPlayerX = p.x;
    savedPlayerY = p.y;
    savedPartnerX = enemy->x;
    savedPartnerY = enemy->y;
    // Both fighters share one point, halfway between them and at the enemy's height: x 100 and 130
    // give 115.
    int32_t middle = ishr(enemy->x + p.x, 1);
    a(actor, middle, enemy->y);
    a(enemy, middle, enemy->y);
    promptIndex = 0;
    if (promptSprite.get()) {
        promptSprite.get()->a_v(prompts.get()[0]);
    }
    worldFrozen = true;
    b(actor, finishing.pose);
    // Prompts are read only while both flags are false, so a result left from an earlier move
    // would block this one.
    finishSucceeded = finishFailed = false;
    if (camera.get()) {
        camera.get()->setBounded(false);
    }
    flashBlinks = 1;
    flashColour = white;
}

// Each prompt differs from the one before it.
void n::drawPrompts(int32_t count) {
    prompts = newArray<int8_t>(count);
    for (int32_t k = 0; k < count; ++k) {
        // Prompts run from 0 to 4 and index the key list in readFinishingPrompts. The absolute
        // value is taken after the remainder, which lies between -4 and 4, so the lowest integer
        // can't overflow.
        int32_t prompt = std::abs(nextRandom() % 5);
        while (k > 0 && prompt == prompts.get()[k - 1]) {
            prompt = std::abs(nextRandom() % 5);
        }
        prompts.get()[k] = static_cast<int8_t>(prompt);
    }
}

// The prompted key met wins over any other pressed in the same tick.
void n::readFinishingPrompts() {
    if (!worldFrozen || finishSucceeded || finishFailed || !prompts.get() ||
        promptIndex >= prompts.get()->length) {
        return;
    }
    // The order of the keys is the meaning of the prompt numbers: 0 is up and 4 is fire. With no
    // key pressed the prompt simply waits.
    const bool keys[] = {upPressed, downPressed, leftPressed, rightPressed, firePressed};
    int32_t wanted = prompts.get()[promptIndex];
    if (keys[wanted]) {
        w();
        return;
    }
    for (int32_t key = 0; key < 5; ++key) {
        if (keys[key]) {
            x();
            return;
        }
    }
}

// Meeting the last prompt decides the move at once and takes a phase off the partner.
// enterFinishingOutcome later reads the phases left to tell a boss's next phase from its death.
void n::w() {
    trace("n.w()V");
    ++promptIndex;
    if (promptIndex < prompts.get()->length) {
        if (promptSprite.get()) {
            promptSprite.get()->a_v(prompts.get()[promptIndex]);
        }
        return;
    }
    finishSucceeded = true;
    if (partner.get()) {
        --partner.get()->phases;
    }
}

void n::x() {
    trace("n.x()V");
    finishFailed = true;
    finishSucceeded = false;
}

// The end of the player's finishing pose: the partner's animation runs to its end, then both take
// the follow-up that the outcome asks for.
bool n::endFinishingPose(j2me::a& p) {
    // False tells the caller that the animation that ended was no finishing pose, and nothing has
    // been changed.
    const FinishingPose* pose = poseOf(p.state);
    if (!pose) {
        return false;
    }
    // Has to come before the follow-ups, which replace the partner's animation.
    runPartnerToItsEnd();
    bool success = finishSucceeded;
    Ref<j2me::a> actor = player.get();
    b(actor, success ? pose->success : pose->failure);
    if (partner.get()) {
        a(partner.get(), success ? pose->partner.finished : pose->partner.breakingFree);
    }
    if (!success) {
        // Covers prompts that weren't all met before the pose ended: running out of time counts as
        // a failure, just like a wrong key.
        x();
    }
    return true;
}

void n::runPartnerToItsEnd() {
    Ref<j2me::a> enemy = partner.get();
    if (!enemy) {
        return;
    }
    for (int32_t k = 0; k < partnerRunLimit; ++k) {
        if (!enemy->a_z(dt)) {
            return;
        }
    }
}

void n::endFinishingFollowUp(j2me::a& p) {
    int32_t state = p.state;
    Ref<j2me::a> actor = player.get();
    if (isFollowUp(state, false)) {
        if (oneOf(state, {73, 79, 92})) {
            turnRound(p);
        }
        // Both are put back before the player returns to the base state and pays for the failure
        // with 300 damage.
        y();
        b(actor, baseState);
        d(actor, failedFinishDamage);
        return;
    }
    if (!isFollowUp(state, true)) {
        return;
    }
    if (oneOf(state, {61, 72, 75})) {
        turnRound(p);
    }
    // Some successful moves add 150 to the veyralust meter, others empty it, and a follow-up in
    // neither list leaves it alone.
    if (oneOf(state, {52, 55, 58, 61})) {
        e(finishMeterBonus);
    } else if (oneOf(state, {91, 75, 81})) {
        veyralustMeter = 0;
    }
    if (partner.get()) {
        // Success uses up all the partner's health. A boss with phases left gets new health from
        // bossOutcome.
        partner.get()->health = 0;
    }
    y();
    b(actor, baseState);
}

void n::y() {
    trace("n.y()V");
    Ref<j2me::a> actor = player.get();
    Ref<j2me::a> enemy = partner.get();
    // An ordinary enemy and the player return to the spots they held before the move. With a boss,
    // both keep the x where the move ended, and only their heights are restored.
    if (actor && enemy && !isBoss(enemy->kind)) {
        a(actor, savedPlayerX, savedPlayerY);
        a(enemy, savedPartnerX, savedPartnerY);
    } else if (actor && enemy) {
        // One shift serves both fighters, so the distance between them stays the same. With the
        // arena's left edge at 200 and the leftmost fighter at 180, both move right by 20. The
        // left edge is tested first and wins.
        int32_t shift = 0;
        if (arenaLocked) {
            int32_t arenaLeft = arenaMinX;
            int32_t arenaRight = arenaMaxX + (mainLayer.get() ? mainLayer.get()->viewWidth : W);
            int32_t smaller = std::min<int32_t>(actor->x, enemy->x);
            int32_t larger = std::max<int32_t>(actor->x, enemy->x);
            shift = smaller < arenaLeft ? arenaLeft - smaller : larger > arenaRight ? arenaRight - larger : 0;
        }
        int32_t playerX = actor->x + shift;
        int32_t enemyX = enemy->x + shift;
        a(actor, playerX, savedPlayerY);
        a(enemy, enemyX, savedPartnerY);
    }
    if (camera.get()) {
        j2me::e& view = *camera.get();
        view.setBounded(true);
        // Easing is off while C() runs and then goes back to what it was, so a camera that wasn't
        // easing doesn't start to.
        bool easing = view.easing;
        view.setEasing(false);
        C();
        view.setEasing(easing);
    }
}

// ---------------------------------------------------------------------------------------------
// Drawing the pickups

void n::paintPickups(Ref<Graphics> g) {
    Ref<j2me::d>& set = extraSet.get();
    if (pickupCount == 0 || !set || !set->bank || set->bank->a() < 1) {
        return;
    }
    int32_t cameraX = camera.get() ? camera.get()->x : 0;
    int32_t cameraY = camera.get() ? camera.get()->y : 0;
    // One sprite is reused for all pickups and gets its animation anew for each.
    Ref<j2me::o> sprite = make<j2me::o>();
    sprite->a(set->bank);
    for (int32_t k = pickupCount - 1; k >= 0; --k) {
        int32_t x = pickupX.get()[k * pickupHistory];
        int32_t y = pickupY.get()[k * pickupHistory];
        // Tests the pickup's point alone, not the extent of its image. Drawing uses world
        // positions, with no camera offset taken off.
        if (x < cameraX || x >= cameraX + W || y < cameraY || y >= cameraY + playHeight) {
            continue;
        }
        int32_t type = pickupType.get()[k];
        // A type without an animation of its own in the bank is shown with animation 0.
        sprite->a_v(type < set->bank->a() ? type : 0);
        static_cast<j2me::h&>(*sprite).a(g, x, y, 0);
    }
}

// ---------------------------------------------------------------------------------------------
// The state digest

void n::digestHitEffects(DigestContext& d) {
    // The index is part of each prefix, so the digest depends on the order of the effects as well
    // as on their content, including the reordering when one ends.
    const Arr<Ref<j2me::a>>& effects = hitEffects.get();
    for (int32_t k = 0; effects && k < hitEffectCount && k < effects->length; ++k) {
        if (effects[k]) {
            d.prefix = "n.hitEffects[" + std::to_string(k) + "].";
            effects[k]->digest(d);
        }
    }
}

} // namespace j2me
