// The game canvas n: the player's side of the play screen. The player's state is the number of its
// current animation; each tick its control reads the input flags and moves it from state to state,
// its animation advances and carries it, and its motion is corrected against the collision grid.
// The veyralust mode runs its phases here too.
//
// States of our own design (the others follow the game's table):
//   41  straining on a ledge (not grounded): hanging from a ledge (35) whose top has no room for
//       the player, up or the direction towards the wall held; back to 35 when neither is held
//   42  slipping off an edge (not grounded): a grounded player whose ground is gone; then 16
//   43  crouching after a hard landing (grounded): after the landing (19) from a fall of more
//       than 600 ms; it lasts 300 ms, then 44
//   44  getting up from the crouch (grounded); then the base state
// Choices where the game's table leaves the details open:
//   - 48 (turning round) turns the facing at its end and returns to the base state.
//   - 2 and the running states return to the base state when no direction along the facing is
//     held; the direction against the facing turns round (48); fire attacks (6); up jumps; down
//     held blocks (26).
//   - In the air (12 to 16) left or right held sets the facing, and the animation's forward
//     motion applies only while a direction is held, so that a jump without one goes straight up.
//   - 13 becomes 15 when the cell the player stands in (just above its feet) carries flag 32.
//   - Holding a block (28): the direction towards the block pushes it (29), the other pulls it
//     (30); the block takes its new cells in the grid at once and goes along with the player
//     until the animation ends; down pressed lets go. Running into a block takes hold of it.
//   - A ledge is grabbed while jumping or falling when a cell with flag 4 lies in front of the
//     player within 40 pixels above its head; the player then hangs with its hands at the ledge's
//     top, 58 pixels above its feet. A ledge marked in the open cell beside a wall's top corner is
//     held at the wall. A ledge let go of is not grabbed again before the player lands.
//   - 18 (knocked down) and 101 land in 102; 103 returns to the base state at its end.
//   - A player who falls below the level's bottom loses the level at once. When play resumes after
//     a lost level (the retry question answered yes), the player stands at its checkpoint, the
//     level's start, with full health.
#include "game/n.h"

#include "game/a.h"
#include "game/d.h"
#include "game/g.h"
#include "game/m.h"
#include "game/o.h"
#include "game/q.h"
#include "runtime/lang/Trace.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>

namespace j2me {

namespace {

// Player states.
constexpr int32_t standing = 0, standingVeyralust = 1, runStart = 2, running = 4, runningVeyralust = 5;
static_assert(standing == n::playerStanding && running == n::playerRunning); // the field table's states
constexpr int32_t firstAttack = 6, lastAttack = 11, airAttack = 12, jump = 13, doubleJump = 14;
constexpr int32_t springJump = 15, falling = 16, deathInAir = 17, knockedDown = 18, landing = 19;
constexpr int32_t landingFromAttack = 20, landingFromSpring = 21, deathLanded = 22, hitFront = 23;
constexpr int32_t hitBehind = 24, blocking = 26, blockingHit = 27, holdingBlock = 28, pushing = 29;
constexpr int32_t pulling = 30, hitOther1 = 31, hitOther2 = 32, ledgeHang = 34, ledgeHold = 35;
constexpr int32_t climbing = 36, ledgeAttack = 37, ceilingHang = 38, ceilingMove = 39, ledgeGrab = 40;
constexpr int32_t straining = 41, slipping = 42, crouching = 43, gettingUpFromCrouch = 44, deathGrounded = 45;
constexpr int32_t deathLying = 46, veyralustPose = 47, turning = 48, bored = 93, runningEnding = 100;
constexpr int32_t knockedFalling = 101, knockedLanded = 102, gettingUp = 103;

constexpr int32_t idleMillis = 10000;
constexpr int32_t invulnerableMillis = 250;
constexpr int32_t pushPauseMillis = 500;
constexpr int32_t ledgeReach = 40;
constexpr int32_t handsAboveFeet = 58;
constexpr int32_t ceilingClimb = 36;
constexpr int32_t longFallMillis = 600;
constexpr int32_t crouchMillis = 300;
constexpr int32_t shakeMillis = 500;
constexpr int32_t meterFull = 500;
constexpr int32_t meterWarning = 125;
constexpr int32_t drainMillis = 20;
constexpr int32_t bannerWidth = 240;

// Collision grid flags.
constexpr int32_t solid = 1, ceiling = 2, ledge = 4, springboard = 32;

// Images of the player's frames that trigger something when they are a frame's first part.
constexpr int32_t shakeMarker = 341, slashMarker = 342;

// Veyralust phases and their lengths; the banner's animations.
constexpr int32_t phaseSlideIn = 1, phaseHold = 2, phaseSlideOut = 3, phasePose = 4, phaseActive = 5;
constexpr int32_t phaseWarning = 6;
constexpr int32_t phaseMillis[] = {0, 150, 1500, 150, 2715};
constexpr int32_t bannerIdle = 8, bannerReady = 9, bannerActivation = 10, bannerActive = 11;
constexpr int32_t bannerWarning = 12;

bool between(int32_t value, int32_t low, int32_t high) {
    return low <= value && value <= high;
}

bool isAirborneState(int32_t state) {
    return between(state, 12, 18) || between(state, 34, 42) || state == 47 || between(state, 59, 61) ||
           state == 66 || between(state, 71, 73) || state == 79 || between(state, 90, 92) || state == 94 ||
           state == 101;
}

bool isFinishingState(int32_t state) {
    return between(state, 50, 61) || between(state, 64, 69) || between(state, 71, 82) ||
           between(state, 90, 92);
}

bool isRunningState(int32_t state) {
    return state == running || state == runningVeyralust || state == runningEnding;
}

bool isAttackState(int32_t state) {
    return between(state, firstAttack, lastAttack);
}

bool isRisingState(int32_t state) {
    return state == jump || state == doubleJump || state == springJump || state == airAttack;
}

bool isFallingState(int32_t state) {
    return state == falling;
}

// States in which the ground under the player no longer matters.
bool ignoresGround(int32_t state) {
    return state == deathLanded || state == deathGrounded || state == deathLying || state == knockedLanded ||
           state == gettingUp || isFinishingState(state);
}

// The column and row of a pixel, as the grid divides them.
int32_t columnOf(int32_t x) {
    return x < 0 ? 0 : ishr(imul(x, j2me::q::reciprocalX), 16);
}

int32_t rowOf(int32_t y) {
    return y < 0 ? 0 : ishr(imul(y, j2me::q::reciprocalY), 16);
}

// The next attack of the chain after `attack`, as long as the combo allows.
int32_t nextAttack(int32_t attack) {
    switch (attack) {
    case 6:
        return 7;
    case 7:
        return 8;
    case 8:
        return n::comboLength >= 4 ? 9 : 6;
    case 9:
        return n::comboLength >= 5 ? 10 : 6;
    case 10:
        return n::comboLength >= 6 ? 11 : 6;
    default:
        return 6;
    }
}

// The direction held along (+1) or against (-1) the facing, 0 for neither.
int32_t heldAlongFacing(const a& p) {
    bool along = p.facingRight ? n::rightHeld : n::leftHeld;
    bool against = p.facingRight ? n::leftHeld : n::rightHeld;
    return against ? -1 : along ? 1 : 0;
}

bool pressedAgainstFacing(const a& p) {
    return p.facingRight ? n::leftPressed : n::rightPressed;
}

bool pressedAlongFacing(const a& p) {
    return p.facingRight ? n::rightPressed : n::leftPressed;
}

bool anyMovementInput() {
    return n::upHeld || n::downHeld || n::leftHeld || n::rightHeld || n::firePressed;
}

// Whether solid cells lie under the player's feet.
bool standsOnGround(const a& p) {
    return j2me::q::a(p.x - p.halfWidth + 1, p.y, 0, 0, solid, true, p.width - 2) >= 0;
}

// Whether the cell the player stands in, just above its feet, carries `flag`.
bool feetOn(const a& p, int32_t flag) {
    return (j2me::q::flagsAt(columnOf(p.x), rowOf(p.y - 1)) & flag) != 0;
}

void setPosition(a& p, int32_t x, int32_t y) {
    p.x = static_cast<int16_t>(x);
    p.y = static_cast<int16_t>(y);
}

// Sets or clears the solid flag of a cell, keeping its other flags.
void setSolid(int32_t column, int32_t row, bool on) {
    int32_t flags = j2me::q::flagsAt(column, row);
    j2me::q::setCell(column, row, on ? (flags | solid) : (flags & ~solid));
}

// A block stands on the cell row below it and covers two cells either side of its x, two rows high.
struct BlockCells {
    int32_t left;   // the first of its two columns
    int32_t bottom; // the lower of its two rows
};

BlockCells cellsOf(const a& block) {
    return {columnOf(block.x) - 1, rowOf(block.y) - 1};
}

bool columnFree(int32_t column, int32_t topRow, int32_t bottomRow) {
    for (int32_t row = topRow; row <= bottomRow; ++row) {
        if ((j2me::q::flagsAt(column, row) & solid) != 0) {
            return false;
        }
    }
    return true;
}

} // namespace

// The cheat, the invulnerability after a hit and a finishing move keep all damage off.
bool n::playerShielded() {
    Ref<j2me::a>& p = player.get();
    return !p || (cheatFlags.get() && cheatFlags.get()[0]) || p->invulnerableTime > 0 || worldFrozen;
}

bool n::playerCanBeHurt() {
    if (playerShielded()) {
        return false;
    }
    int32_t state = player.get()->state;
    return state != deathInAir && state != knockedDown && state != deathLanded && state != deathGrounded &&
           state != deathLying && state != knockedLanded && state != gettingUp;
}

// ---------------------------------------------------------------------------------------------
// Placing the player

void n::I() {
    trace("n.I()V");
    if (!player.get()) {
        player = make<j2me::a>();
    }
    j2me::a& p = *player.get();
    if (playerSet.get()) {
        p.bank = playerSet.get()->bank;
    }
    p.width = j2me::a::playerWidth;
    p.halfWidth = p.width / 2;
    p.height = j2me::a::playerHeight;
    p.halfHeight = p.height / 2;
    p.maxHealth = j2me::a::playerHealth;
    e(player.get(), j2me::a::playerHealth);
    p.damage = attackPower;
    p.active = true;
    checkpointX = startX;
    checkpointY = startY;
    checkpointMirrored = startMirrored;
    if (veyralustPhase != 0) {
        endVeyralustMode();
    }
    if (!veyralustBanner.get() && hudSet.get()) {
        veyralustBanner = make<j2me::o>();
        veyralustBanner.get()->bank = hudSet.get()->bank;
    }
    if (veyralustBanner.get()) {
        veyralustBanner.get()->a_v(veyralustMeter >= meterFull ? bannerReady : bannerIdle);
    }
    worldFrozen = false;
    partner = nullptr;
    awaitingRetry = false;
    shakeTime = 0;
    comboTime = 0;
    restoreAtCheckpoint();
}

// The player stands at the checkpoint with full health, ready to play.
void n::restoreAtCheckpoint() {
    j2me::a& p = *player.get();
    a(player.get(), checkpointX, checkpointY);
    p.a_facing(!checkpointMirrored);
    e(player.get(), p.maxHealth);
    p.invulnerableTime = 0;
    p.freezeTime = 0;
    fallTime = 0;
    ignoredLedgeY = -1;
    pushPause = 0;
    if (p.bank) {
        b(player.get(), baseState);
        p.a_z(0);
        p.a_v();
    }
    p.b_v();
}

void n::a(Ref<j2me::a> actor, int32_t x, int32_t y) {
    trace("n.a(La;II)V");
    setPosition(*actor, x, y);
    actor->previousX = actor->x;
    actor->previousY = actor->y;
    actor->b_v();
}

// ---------------------------------------------------------------------------------------------
// Health, damage and the state setter

void n::e(Ref<j2me::a> actor, int32_t value) {
    trace("n.e(La;I)V");
    int32_t floor = actor->keepsLastHealthPoint() ? 1 : 0;
    actor->health = std::max(value, floor);
    actor->lowHealth = actor->health < 200;
}

void n::d(Ref<j2me::a> actor, int32_t amount) {
    trace("n.d(La;I)V");
    // A hit that has just knocked the player down still hurts: only the shield refuses damage.
    if (playerShielded()) {
        return;
    }
    e(actor, actor->health - amount);
    actor->invulnerableTime = invulnerableMillis;
    if (actor->health <= 0) {
        b(actor, actor->grounded ? deathGrounded : deathInAir);
    }
}

void n::b(Ref<j2me::a> actor, int32_t requested) {
    trace("n.b(La;I)V");
    int32_t state = requested;
    if ((state == hitFront || state == hitBehind) && !actor->grounded) {
        state = knockedDown;
    }
    if (state == standing) {
        idleTimer = idleMillis;
    }
    if (!between(state, 7, 12) && state != landingFromAttack) {
        comboCounter = 0;
    }
    actor->a_v(state);
    actor->grounded = !isAirborneState(state);
    if (!between(state, holdingBlock, pulling)) {
        heldBlock = nullptr;
    }
    if (!isFinishingState(state)) {
        // Leaving the finishing states ends a finishing move: the world moves again.
        worldFrozen = false;
        partner = nullptr;
    }
    if (state != landing && state != crouching) {
        recoverTime = 0;
    }
    actor->hitConfirm = false;
    queuedState = baseState;
    queuedTurn = false;
    animationEnded = false;
}

// ---------------------------------------------------------------------------------------------
// The player's tick

void n::F() {
    trace("n.F()V");
    Ref<j2me::a>& actor = player.get();
    if (!actor || !actor->bank) {
        return;
    }
    j2me::a& p = *actor;
    if (awaitingRetry) {
        awaitingRetry = false;
        restoreAtCheckpoint();
    }
    comboTime = std::max(0, comboTime - dt);
    pushPause = std::max(0, pushPause - dtWorld);
    controlPlayer(p);
    // The player moves on by the whole tick even while a finishing move holds the world still.
    animationEnded = !p.a_z(dt);
    if (animationEnded) {
        finishAnimation(p);
    }
    b(actor, p.x - p.previousX, p.y - p.previousY);
    if (screen != 6 || awaitingRetry) {
        return;
    }
    J();
    p.a_v();
    p.b_v();
}

void n::controlPlayer(j2me::a& p) {
    int32_t state = p.state;
    if (isFinishingState(state)) {
        readFinishingPrompts();
        return;
    }
    if (state == veyralustPose) {
        return;
    }
    if (state == standing || state == standingVeyralust || state == bored) {
        controlStanding(p);
    } else if (state == runStart || isRunningState(state)) {
        controlRunning(p);
    } else if (isAttackState(state)) {
        K();
    } else if (isRisingState(state) || isFallingState(state)) {
        controlAir(p);
    } else if (state == landing || state == landingFromAttack || state == landingFromSpring) {
        if (n::leftHeld != n::rightHeld) {
            p.a_facing(n::rightHeld);
        }
    } else if (state == blocking) {
        if (!downHeld) {
            b(player.get(), baseState);
        }
    } else if (state == holdingBlock) {
        M();
    } else if (state == ledgeHang || state == ledgeHold || state == straining) {
        controlLedge(p);
    } else if (state == crouching) {
        recoverTime -= dt;
        if (recoverTime <= 0) {
            b(player.get(), gettingUpFromCrouch);
        }
    } else if (state == ceilingHang || state == ceilingMove) {
        controlCeiling(p);
    }
}

void n::controlStanding(j2me::a& p) {
    if (p.state == bored) {
        if (anyMovementInput()) {
            b(player.get(), baseState);
            return;
        }
    } else if (p.state == standing) {
        idleTimer -= dt;
        if (idleTimer <= 0) {
            b(player.get(), bored);
            return;
        }
    }
    if (leftSoftPressed && veyralustMeter >= meterFull && veyralustPhase == 0) {
        L();
        if (veyralustPhase != 0) {
            return;
        }
    }
    if (firePressed) {
        b(player.get(), firstAttack);
    } else if (upHeld) {
        tryJump(p);
    } else if (downHeld) {
        b(player.get(), blocking);
    } else if (heldAlongFacing(p) < 0) {
        b(player.get(), turning);
    } else if (heldAlongFacing(p) > 0) {
        b(player.get(), runStart);
    }
}

void n::controlRunning(j2me::a& p) {
    if (firePressed) {
        b(player.get(), firstAttack);
    } else if (upHeld) {
        tryJump(p);
    } else if (downHeld) {
        b(player.get(), blocking);
    } else if (heldAlongFacing(p) < 0) {
        b(player.get(), turning);
    } else if (heldAlongFacing(p) == 0) {
        b(player.get(), baseState);
    }
}

bool n::tryJump(j2me::a& p) {
    b(player.get(), feetOn(p, springboard) ? springJump : jump);
    return true;
}

void n::controlAir(j2me::a& p) {
    if (n::leftHeld != n::rightHeld) {
        p.a_facing(n::rightHeld);
    }
    if (p.state == jump && upPressed) {
        b(player.get(), doubleJump);
    } else if (p.state != airAttack && fireHeld) {
        b(player.get(), airAttack);
    }
}

void n::controlLedge(j2me::a& p) {
    if (p.state == straining) {
        if (!upHeld && heldAlongFacing(p) <= 0) {
            b(player.get(), ledgeHold);
        }
        return;
    }
    bool towardsWall = pressedAlongFacing(p);
    bool awayFromWall = pressedAgainstFacing(p);
    if (downPressed || awayFromWall) {
        dropFromLedge(p);
    } else if (upPressed || towardsWall) {
        b(player.get(), roomAboveLedge(p) ? climbing : straining);
    } else if (firePressed) {
        b(player.get(), ledgeAttack);
    }
}

// Whether the player fits on the ledge's top: the cells above it, the player's height up, are free.
bool n::roomAboveLedge(j2me::a& p) {
    int32_t column = p.facingRight ? columnOf(ledgeX) : columnOf(ledgeX - 1);
    return columnFree(column, rowOf(ledgeY - p.height), rowOf(ledgeY - 1));
}

void n::dropFromLedge(j2me::a&) {
    ignoredLedgeY = ledgeY;
    fallTime = 0;
    b(player.get(), falling);
}

void n::climbOntoLedge(j2me::a& p) {
    int32_t x = p.facingRight ? ledgeX + p.halfWidth + 1 : ledgeX - p.halfWidth - 1;
    a(player.get(), x, ledgeY);
    b(player.get(), landing);
}

void n::controlCeiling(j2me::a& p) {
    int32_t top = p.y - p.height;
    if (upPressed && j2me::q::a(p.x - p.halfWidth + 1, top - ceilingClimb, 0, ceilingClimb - 1, solid, true,
                                p.width - 2) < 0) {
        a(player.get(), p.x, p.y - ceilingClimb);
        b(player.get(), jump);
    } else if (downPressed) {
        a(player.get(), p.x, p.y + j2me::q::cellHeight);
        fallTime = 0;
        b(player.get(), falling);
    } else if (n::leftHeld != n::rightHeld) {
        bool right = n::rightHeld;
        if (p.state != ceilingMove || p.facingRight != right) {
            p.a_facing(right);
            b(player.get(), ceilingMove);
        }
    } else if (p.state == ceilingMove) {
        b(player.get(), ceilingHang);
    }
}

// The attack chain: each attack may ask for the next one, which starts at once when this one
// has already landed a hit, and otherwise waits for this one's end.
void n::K() {
    trace("n.K()V");
    j2me::a& p = *player.get();
    if (downHeld) {
        b(player.get(), blocking);
        return;
    }
    bool against = pressedAgainstFacing(p);
    if ((firePressed || against) && queuedState == baseState) {
        f(player.get(), against ? 1 : 0);
    }
}

// Asks for the attack after the current one; `turn` 1 when it was asked for with the direction
// against the facing, so that it comes turned round.
void n::f(Ref<j2me::a> actor, int32_t turn) {
    trace("n.f(La;I)V");
    int32_t next = nextAttack(actor->state);
    if (actor->hitConfirm) {
        if (turn != 0) {
            actor->a_facing(!actor->facingRight);
        }
        b(actor, next);
        actor->freezeTime = 0;
        return;
    }
    queuedState = next;
    queuedTurn = turn != 0;
}

// Holding a block: push or pull it one cell, jump away, attack or let go.
void n::M() {
    trace("n.M()V");
    j2me::a& p = *player.get();
    if (upHeld) {
        tryJump(p);
    } else if (firePressed) {
        b(player.get(), firstAttack);
    } else if (downPressed) {
        b(player.get(), baseState);
    } else if (pushPause == 0 && (leftPressed || rightPressed) && heldBlock.get()) {
        int32_t direction = rightPressed ? 1 : -1;
        startPush(p, direction);
    }
}

bool n::startPush(j2me::a& p, int32_t direction) {
    Ref<j2me::a> kept = heldBlock.get();
    j2me::a& block = *kept;
    BlockCells cells = cellsOf(block);
    bool blockRight = block.x > p.x;
    bool towardsBlock = (direction > 0) == blockRight;
    if (towardsBlock) {
        int32_t column = direction > 0 ? cells.left + 2 : cells.left - 1;
        if (!columnFree(column, cells.bottom - 1, cells.bottom)) {
            return false;
        }
    } else {
        int32_t edge = direction > 0 ? p.x + p.halfWidth + j2me::q::cellWidth - 1
                                     : p.x - p.halfWidth - j2me::q::cellWidth;
        if (!columnFree(columnOf(edge), rowOf(p.y - p.height), rowOf(p.y - 1))) {
            return false;
        }
    }
    // The block takes its new cells at once, so that the player can follow it into the old ones.
    int32_t leaving = direction > 0 ? cells.left : cells.left + 1;
    int32_t entering = direction > 0 ? cells.left + 2 : cells.left - 1;
    for (int32_t row = cells.bottom - 1; row <= cells.bottom; ++row) {
        setSolid(leaving, row, false);
        setSolid(entering, row, true);
    }
    pushTargetX = block.x + direction * j2me::q::cellWidth;
    b(player.get(), towardsBlock ? pushing : pulling);
    heldBlock = kept;
    if (block.bank) {
        block.a_v(1);
    }
    return true;
}

// While it is pushed or pulled, the block stays against the player, short of its new place.
void n::keepBlockAlong(j2me::a& p) {
    Ref<j2me::a> kept = heldBlock.get();
    if (!kept) {
        return;
    }
    bool blockRight = kept->x > p.x;
    int32_t against =
        blockRight ? p.x + p.halfWidth + j2me::q::cellWidth : p.x - p.halfWidth - j2me::q::cellWidth;
    int32_t from = kept->x;
    int32_t x =
        pushTargetX > from ? std::clamp(against, from, pushTargetX) : std::clamp(against, pushTargetX, from);
    a(kept, x, kept->y);
}

// The block stands in its new cells, and the player against it again.
void n::finishPush(j2me::a& p) {
    Ref<j2me::a> kept = heldBlock.get();
    if (kept) {
        j2me::a& block = *kept;
        bool blockRight = block.x > p.x;
        a(kept, pushTargetX, block.y);
        if (block.bank) {
            block.a_v(0);
        }
        int32_t face = blockRight ? block.x - j2me::q::cellWidth - p.halfWidth
                                  : block.x + j2me::q::cellWidth + p.halfWidth;
        a(player.get(), face, p.y);
    }
    b(player.get(), holdingBlock);
    heldBlock = kept;
    pushPause = pushPauseMillis;
}

// A player walking against a block takes hold of it.
void n::grabBlockAhead(j2me::a& p) {
    Arr<Ref<j2me::a>>& list = blocks.get();
    for (int32_t k = 0; list && k < blockCount; ++k) {
        Ref<j2me::a> block = list[k];
        if (!block) {
            continue;
        }
        int32_t face = p.facingRight ? block->x - j2me::q::cellWidth : block->x + j2me::q::cellWidth;
        int32_t edge = p.facingRight ? p.x + p.halfWidth : p.x - p.halfWidth;
        bool touching = std::abs(face - edge) <= 1;
        bool level = block->y - 2 * j2me::q::cellHeight < p.y && p.y - p.height < block->y;
        if (touching && level) {
            b(player.get(), holdingBlock);
            heldBlock = block;
            return;
        }
    }
}

void n::turnRound(j2me::a& p) {
    p.a_facing(!p.facingRight);
}

// What follows when the current animation has ended.
void n::finishAnimation(j2me::a& p) {
    int32_t state = p.state;
    Ref<j2me::a>& actor = player.get();
    if (isFinishingState(state)) {
        if (!endFinishingPose(p)) {
            endFinishingFollowUp(p);
        }
        return;
    }
    switch (state) {
    case runStart:
        b(actor, runningState);
        break;
    case turning:
        turnRound(p);
        b(actor, baseState);
        break;
    case airAttack:
    case jump:
    case doubleJump:
    case springJump:
        b(actor, falling);
        break;
    case slipping:
        b(actor, falling);
        break;
    case gettingUpFromCrouch:
        b(actor, baseState);
        break;
    case landing:
        b(actor, recoverTime > 0 ? crouching : baseState);
        break;
    case landingFromAttack:
    case landingFromSpring:
    case hitFront:
    case hitBehind:
    case hitOther1:
    case hitOther2:
    case gettingUp:
        b(actor, baseState);
        break;
    case deathLanded:
    case deathLying:
        awaitingRetry = true;
        a(false);
        break;
    case knockedDown:
        b(actor, knockedFalling);
        break;
    case knockedLanded:
        b(actor, gettingUp);
        break;
    case blockingHit:
        b(actor, downHeld ? blocking : baseState);
        break;
    case pulling:
    case pushing:
        finishPush(p);
        break;
    case ledgeGrab:
        b(actor, ledgeHang);
        break;
    case ledgeHang:
        b(actor, ledgeHold);
        break;
    case climbing:
    case ledgeAttack:
        climbOntoLedge(p);
        break;
    case deathGrounded:
        b(actor, deathLying);
        break;
    default:
        if (isAttackState(state)) {
            int32_t next = queuedState;
            bool turn = queuedTurn;
            if (turn) {
                turnRound(p);
            }
            b(actor, next);
        }
        break;
    }
}

// ---------------------------------------------------------------------------------------------
// Movement against the grid

void n::b(Ref<j2me::a> actor, int32_t dx, int32_t dy) {
    trace("n.b(La;II)V");
    j2me::a& p = *actor;
    int32_t state = p.state;
    // The animation moved the player already; the move is made again from where it started, cell
    // by cell through the grid.
    int32_t x = p.previousX;
    int32_t y = p.previousY;
    if (!p.grounded && (isRisingState(state) || isFallingState(state)) && heldAlongFacing(p) == 0) {
        dx = 0;
    }
    bool hitWall = false;
    if (dx != 0) {
        int32_t top = y - p.height;
        int32_t edge = dx > 0 ? x + p.halfWidth - 1 : x - p.halfWidth;
        int32_t wall = j2me::q::a(edge, top + 1, dx, 0, solid, false, p.height - 2);
        if (wall >= 0) {
            x = dx > 0 ? wall - p.halfWidth : wall + j2me::q::cellWidth + p.halfWidth;
            hitWall = true;
        } else {
            x += dx;
        }
    }
    if (j2me::q::cells.get()) {
        x = std::clamp(x, j2me::q::minX + p.halfWidth,
                       std::max(j2me::q::minX + p.halfWidth, j2me::q::maxX - p.halfWidth));
    }
    setPosition(p, x, y);
    if (dy > 0) {
        int32_t ground = j2me::q::a(x - p.halfWidth + 1, y, 0, dy, solid, true, p.width - 2);
        if (ground >= 0 && !p.grounded) {
            setPosition(p, x, ground);
            landPlayer(p);
        } else {
            setPosition(p, x, ground >= 0 ? ground : y + dy);
        }
    } else if (dy < 0) {
        int32_t top = y - p.height;
        bool mayHang = state != deathInAir && state != deathLanded && state != deathGrounded &&
                       state != ceilingHang && state != ceilingMove;
        int32_t bar =
            mayHang ? j2me::q::a(x - p.halfWidth + 1, top - 1, 0, dy, ceiling, true, p.width - 2) : -1;
        int32_t roof = j2me::q::a(x - p.halfWidth + 1, top - 1, 0, dy, solid, true, p.width - 2);
        if (bar >= 0) {
            hangFromCeiling(p, bar);
        } else if (roof >= 0) {
            setPosition(p, x, roof + j2me::q::cellHeight + p.height);
        } else {
            setPosition(p, x, y + dy);
        }
    }
    if (hitWall && (isRunningState(p.state) || p.state == runStart)) {
        grabBlockAhead(p);
    }
    if (p.state == pushing || p.state == pulling) {
        keepBlockAlong(p);
    }
    if (p.grounded) {
        ignoredLedgeY = -1;
        fallTime = 0;
        if (!ignoresGround(p.state) && !standsOnGround(p)) {
            fallOffGround(p);
        }
    } else {
        fallTime = isFallingState(p.state) ? fallTime + dtWorld : 0;
        if (isRisingState(p.state) || isFallingState(p.state)) {
            grabLedge(p);
        }
        if (p.state == ceilingHang || p.state == ceilingMove) {
            int32_t top = p.y - p.height;
            if (j2me::q::a(p.x - p.halfWidth + 1, top - 1, 0, 0, ceiling, true, p.width - 2) < 0) {
                b(actor, falling);
            }
        }
    }
    if (j2me::q::maxY > 0 && p.y >= j2me::q::maxY + j2me::q::cellHeight) {
        // Out of the bottom of the level: a pit.
        e(actor, 0);
        awaitingRetry = true;
        a(false);
    }
}

void n::fallOffGround(j2me::a& p) {
    if (p.health <= 0) {
        b(player.get(), deathInAir);
        return;
    }
    b(player.get(), slipping);
}

void n::landPlayer(j2me::a& p) {
    int32_t from = p.state;
    int32_t to = landing;
    if (from == airAttack) {
        to = landingFromAttack;
    } else if (from == deathInAir) {
        to = deathLanded;
    } else if (from == knockedFalling || from == knockedDown) {
        to = knockedLanded;
    } else if (from == springJump) {
        to = landingFromSpring;
    }
    if (isFinishingState(from) || between(from, ledgeHang, ledgeGrab) || from == veyralustPose) {
        return;
    }
    // A long fall leaves the player crouching for a while once its landing has played.
    bool hard = from == falling && fallTime > longFallMillis;
    b(player.get(), to);
    recoverTime = hard ? crouchMillis : 0;
}

void n::hangFromCeiling(j2me::a& p, int32_t cellTop) {
    setPosition(p, p.x, cellTop + j2me::q::cellHeight + p.height);
    b(player.get(), ceilingHang);
}

bool n::grabLedge(j2me::a& p) {
    int32_t front = p.facingRight ? p.x + p.halfWidth : p.x - p.halfWidth - 1;
    int32_t top = p.y - p.height;
    if (j2me::q::a(front, top - ledgeReach, 0, 0, ledge, false, ledgeReach) < 0) {
        return false;
    }
    int32_t column = columnOf(front);
    for (int32_t row = rowOf(top - ledgeReach); row <= rowOf(top - 1); ++row) {
        if ((j2me::q::flagsAt(column, row) & ledge) == 0) {
            continue;
        }
        int32_t rowTop = row * j2me::q::cellHeight;
        if (rowTop == ignoredLedgeY) {
            return false;
        }
        // A ledge may be marked in the open cell beside a wall's top corner too: the player then
        // holds the corner itself, the solid cell one further on.
        int32_t beyond = p.facingRight ? column + 1 : column - 1;
        if ((j2me::q::flagsAt(column, row) & solid) == 0 && (j2me::q::flagsAt(beyond, row) & solid) != 0) {
            column = beyond;
        }
        ledgeY = rowTop;
        ledgeX = p.facingRight ? column * j2me::q::cellWidth : (column + 1) * j2me::q::cellWidth;
        int32_t x = p.facingRight ? ledgeX - p.halfWidth : ledgeX + p.halfWidth;
        a(player.get(), x, ledgeY + handsAboveFeet);
        b(player.get(), ledgeGrab);
        return true;
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// Frame triggers

void n::b(Ref<j2me::a> actor) {
    trace("n.b(La;)V");
    Ref<j2me::g> bank = actor->bank;
    int32_t mostParts = 0;
    for (int32_t frame = 0; frame + 1 < bank->frameFirstPart->length; ++frame) {
        mostParts = std::max(mostParts, bank->frameFirstPart[frame + 1] - bank->frameFirstPart[frame]);
    }
    if (!frameParts.get() || frameParts.get()->length < mostParts * 4) {
        frameParts = newArray<int32_t>(mostParts * 4);
    }
    framePartCount = static_cast<j2me::o&>(*actor).a(frameParts.get());
}

// The player's frame triggers: a frame whose first part shows the shake marker shakes the
// screen, one whose first part shows the slash marker asks for a slash effect at that part.
void n::J() {
    trace("n.J()V");
    Ref<j2me::a>& actor = player.get();
    b(actor);
    if (framePartCount == 0) {
        return;
    }
    Arr<int32_t>& parts = frameParts.get();
    if (parts[0] == shakeMarker) {
        d(shakeMillis);
    } else if (parts[0] == slashMarker) {
        h(actor->x + parts[1], actor->y + parts[2]);
    }
}

// Starts a screen shake of `millis` ms; the play tick counts it down and the play paint shakes.
void n::d(int32_t millis) {
    trace("n.d(I)V");
    shakeTime = millis;
}

// The player's slash effect at (x, y), mirrored when the player faces right. The frame that
// carries the slash marker spawns it on every tick it shows.
void n::h(int32_t x, int32_t y) {
    trace("n.h(II)V");
    Ref<j2me::g> bank = hitEffectsBank();
    a(x, y, bank, 2, player.get()->facingRight);
}

// ---------------------------------------------------------------------------------------------
// The veyralust mode

// Raises the meter by `amount`, to at most full; a full meter outside the mode shows the banner's
// ready animation.
void n::e(int32_t amount) {
    trace("n.e(I)V");
    veyralustMeter = std::min(meterFull, veyralustMeter + amount);
    if (veyralustMeter >= meterFull && veyralustPhase == 0 && veyralustBanner.get() &&
        veyralustBanner.get()->animation != bannerReady) {
        veyralustBanner.get()->a_v(bannerReady);
    }
}

// Starts the mode when the meter is full and nothing else holds the screen: no cut-scene, the
// cut-scene bars at rest.
void n::L() {
    trace("n.L()V");
    if (veyralustMeter < meterFull || veyralustPhase != 0 || cutscene || barPhase != 0) {
        return;
    }
    startVeyralustMode();
}

void n::startVeyralustMode() {
    f(phaseSlideIn);
    m(4);
}

// Enters veyralust phase `phase` with its length and its effects on the player and the banner.
void n::f(int32_t phase) {
    trace("n.f(I)V");
    veyralustPhase = phase;
    veyralustTime = phase < phaseActive ? phaseMillis[phase] : 0;
    Ref<j2me::o>& banner = veyralustBanner.get();
    Ref<j2me::a>& p = player.get();
    switch (phase) {
    case phaseSlideIn:
        bannerSlideX = W;
        break;
    case phaseHold:
        bannerSlideX = (W - bannerWidth) / 2;
        flashBlinks = 4;
        flashColour = 0xFFFFFF;
        break;
    case phasePose:
        bannerSlideX = -bannerWidth;
        if (p) {
            b(p, veyralustPose);
        }
        if (banner) {
            banner->a_v(bannerActivation);
        }
        break;
    case phaseActive:
        drainTime = 0;
        baseState = standingVeyralust;
        runningState = runningVeyralust;
        if (p) {
            b(p, standingVeyralust);
        }
        if (banner) {
            banner->a_v(bannerActive);
        }
        break;
    case phaseWarning:
        runningState = runningEnding;
        if (p && p->state == runningVeyralust) {
            b(p, runningEnding);
        }
        if (banner) {
            banner->a_v(bannerWarning);
        }
        break;
    default:
        break;
    }
}

// The mode's phases, each tick of play.
void n::G() {
    trace("n.G()V");
    if (veyralustPhase == 0) {
        return;
    }
    if (veyralustPhase < phaseActive) {
        advanceVeyralustPhase();
        return;
    }
    drainTime += dt;
    veyralustMeter -= drainTime / drainMillis;
    drainTime %= drainMillis;
    if (veyralustMeter <= 0) {
        veyralustMeter = 0;
        endVeyralustMode();
    } else if (veyralustPhase == phaseActive && veyralustMeter <= meterWarning) {
        f(phaseWarning);
    }
}

void n::advanceVeyralustPhase() {
    veyralustTime -= dt;
    int32_t length = phaseMillis[veyralustPhase];
    int32_t elapsed = std::min(length, length - veyralustTime);
    int32_t middle = (W - bannerWidth) / 2;
    if (veyralustPhase == phaseSlideIn) {
        bannerSlideX = W - (W - middle) * elapsed / length;
    } else if (veyralustPhase == phaseSlideOut) {
        bannerSlideX = middle - (middle + bannerWidth) * elapsed / length;
    }
    if (veyralustTime <= 0) {
        f(veyralustPhase + 1);
    }
}

void n::endVeyralustMode() {
    veyralustPhase = 0;
    veyralustTime = 0;
    baseState = standing;
    runningState = running;
    if (veyralustBanner.get()) {
        veyralustBanner.get()->a_v(bannerIdle);
    }
    Ref<j2me::a>& p = player.get();
    if (!p || !p->bank) {
        return;
    }
    if (p->state == standingVeyralust || p->state == veyralustPose) {
        b(p, standing);
    } else if (p->state == runningVeyralust || p->state == runningEnding) {
        b(p, running);
    }
}

} // namespace j2me
