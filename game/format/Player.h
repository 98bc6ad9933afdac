#pragma once
// The player's states: the game runs the player by them and the player's animation bank
// (ids::playerBank) has one animation per state.

#include "game/format/Enemy.h"

#include <cstdint>

namespace format {

namespace player {
inline constexpr int32_t standing = 0, standingVeyralust = 1, runStart = 2, running = 4, runningVeyralust = 5;
inline constexpr int32_t firstAttack = 6, lastAttack = 11, airAttack = 12, jump = 13, doubleJump = 14;
inline constexpr int32_t springJump = 15, falling = 16, deathInAir = 17, knockedDown = 18, landing = 19;
inline constexpr int32_t landingFromAttack = 20, landingFromSpring = 21, deathLanded = 22, hitFront = 23;
inline constexpr int32_t hitBehind = 24, blocking = 26, blockingHit = 27, holdingBlock = 28, pushing = 29;
inline constexpr int32_t pulling = 30, hitOther1 = 31, hitOther2 = 32, hitOther3 = 33;
inline constexpr int32_t ledgeHang = 34, ledgeHold = 35;
inline constexpr int32_t climbing = 36, ledgeAttack = 37, ceilingHang = 38, ceilingMove = 39, ledgeGrab = 40;
inline constexpr int32_t straining = 41, slipping = 42, crouching = 43, gettingUpFromCrouch = 44;
inline constexpr int32_t deathGrounded = 45, deathLying = 46, veyralustPose = 47, turning = 48, bored = 93;
inline constexpr int32_t runningEnding = 100, knockedFalling = 101, knockedLanded = 102, gettingUp = 103;

// The finishing moves: the player's grip, its follow-ups on success and on failure, and the
// partner's animations: held in the grip, then finished or breaking free.
struct FinishingMove {
    int32_t pose;
    int32_t success;
    int32_t failure;
    enemy::Finishing partner;
};
inline constexpr FinishingMove finishingMoves[] = {
    {50, 52, 51, enemy::warden::finishing},
    {53, 55, 54, enemy::spearman::finishing},
    {56, 58, 57, enemy::footSoldier::finishing},
    {59, 61, 60, enemy::brute::finishing},
    {64, 65, 66, enemy::boss::finishing},
    {67, 68, 69, enemy::boss::lastFinishing},
    {90, 91, 92, enemy::boss::firstLevelFinishing},
    {71, 72, 73, enemy::giant::finishing},
    {74, 75, 76, enemy::giant::lastFinishing},
    {77, 78, 79, enemy::lastAdversary::finishing},
    {80, 81, 82, enemy::lastAdversary::lastFinishing},
};
// The moves by partner, as indices of finishingMoves.
namespace move {
inline constexpr int32_t warden = 0, spearman = 1, footSoldier = 2, brute = 3, boss = 4, bossLast = 5;
inline constexpr int32_t bossFirstLevel = 6, giant = 7, giantLast = 8, lastAdversary = 9,
                         lastAdversaryLast = 10;
} // namespace move
} // namespace player

} // namespace format
