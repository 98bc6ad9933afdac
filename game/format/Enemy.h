#pragma once
// The animations of an enemy's sprite set that the game starts by number for every kind; the
// behaviour states and the kinds' own animations start the others.

#include <cstdint>

namespace format {

namespace enemy {
inline constexpr int32_t stand = 0, respawn = 3, run = 4;
inline constexpr int32_t launched = 14, launchedFalling = 21, landedOnBack = 15, rising = 20;
inline constexpr int32_t stagger = 16, fallingDead = 18, lyingDead = 17; // dying
inline constexpr int32_t fall = 38;                                      // off a ledge
inline constexpr int32_t knockedOutFalling = 40; // knocked out in the air: it dies where it lands
} // namespace enemy

} // namespace format
