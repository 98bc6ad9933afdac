#pragma once
// The player's states: the game runs the player by them and the player's animation bank
// (ids::playerBank) has one animation per state.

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
// partner's animations after each.
struct FinishingMove {
    int32_t pose;
    int32_t success;
    int32_t failure;
    int32_t partnerSuccess;
    int32_t partnerFailure;
};
inline constexpr FinishingMove finishingMoves[] = {
    {50, 52, 51, 30, 31}, {53, 55, 54, 27, 28}, {56, 58, 57, 27, 28}, {59, 61, 60, 34, 35},
    {64, 65, 66, 38, 39}, {67, 68, 69, 41, 42}, {90, 91, 92, 48, 49}, {71, 72, 73, 28, 29},
    {74, 75, 76, 31, 32}, {77, 78, 79, 28, 29}, {80, 81, 82, 31, 32},
};
} // namespace player

} // namespace format
