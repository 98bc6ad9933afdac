#pragma once
// The level world's numbers: actor kinds, level object types, the levels, the collision flags.

#include <cstdint>

namespace format {

namespace level {
inline constexpr int32_t kindCount = 11;   // actor kinds 0..10
inline constexpr int32_t objectTypes = 25; // level object types 0..24
inline constexpr int32_t count = 11;       // levels 0..9 and the arena
inline constexpr int32_t lastCampaignLevel = 9;
inline constexpr int32_t arena = 10;
} // namespace level

// The flags of a collision grid cell.
namespace collision {
inline constexpr int32_t solid = 1;
inline constexpr int32_t ceiling = 2; // the underside of an overhang: the player hangs from it
inline constexpr int32_t ledge = 4;
inline constexpr int32_t water = 8;
inline constexpr int32_t springboard = 32;
inline constexpr int32_t object = 0x40; // a box a level object sets (a hazard for the enemies)
} // namespace collision

} // namespace format
