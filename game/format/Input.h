#pragma once
// The canvas base's key table slots and the Graphics anchors the game draws with.

#include <cstdint>

namespace format {

// The key table has 64 slots; digit d sits in slot firstDigit + d.
namespace slot {
inline constexpr int32_t count = 64;
inline constexpr int8_t up = 1, left = 2, pound = 3, back = 4, right = 5, down = 6, fire = 8, star = 10;
inline constexpr int8_t clear = 15, firstDigit = 16, leftSoft = 27, rightSoft = 29;
// Slots for keys of some phones that the game gives no role of their own.
inline constexpr int8_t spareA = 9, spareB = 13, spareC = 14;
inline constexpr int8_t digit2 = firstDigit + 2, digit4 = firstDigit + 4, digit5 = firstDigit + 5;
inline constexpr int8_t digit6 = firstDigit + 6, digit8 = firstDigit + 8;
} // namespace slot

// Anchors as the MIDP Graphics class numbers them.
namespace anchor {
inline constexpr int32_t hcentre = 1, vcentre = 2, left = 4, right = 8, top = 16, bottom = 32, baseline = 64;
inline constexpr int32_t topLeft = top | left, topCentre = top | hcentre, centre = hcentre | vcentre;
inline constexpr int32_t baselineCentre = baseline | hcentre, baselineRight = baseline | right;
inline constexpr int32_t bottomLeft = bottom | left, bottomRight = bottom | right;
} // namespace anchor

} // namespace format
