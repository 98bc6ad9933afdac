#pragma once
// The animations of the hit effects bank (ids::effectsBank), by what they show.

#include <cstdint>

namespace format {

namespace effects {
inline constexpr int32_t sparks = 0; // a blow lands
inline constexpr int32_t smallSplatter = 1;
inline constexpr int32_t slash = 2; // a blow is blocked
inline constexpr int32_t bigSplatter = 3;
inline constexpr int32_t pickupFlash = 4;
inline constexpr int32_t strickenDown = 5;    // an enemy's death reaction (kinds other than 0)
inline constexpr int32_t fallingSplatter = 6; // kind 0's
inline constexpr int32_t levelCutFlash = 7;   // the finishing moves' flashes
inline constexpr int32_t steepCutFlash = 8;
inline constexpr int32_t blowFlash = 9;
inline constexpr int32_t count = 10;
inline constexpr int32_t slotCount = 4; // the hit effects on show at once
} // namespace effects

} // namespace format
