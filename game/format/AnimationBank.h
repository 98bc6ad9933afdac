#pragma once
// An animation bank's tables and how many bits each value keeps: a value is stored in the "ub"
// or "sb" variable form (one byte, or a marker byte and two) and the reader keeps its low bits,
// as a two's-complement number for the signed ones. docs/assets.md lays out the whole bank.

#include <cstdint>

namespace format {

namespace bank {
inline constexpr int32_t loopBits = 6;        // signed
inline constexpr int32_t descriptorBits = 10; // the step descriptor, below
inline constexpr int32_t frameBits = 16;
inline constexpr int32_t offsetBits = 10; // signed: the steps' motion and the parts' positions
inline constexpr int32_t imageBits = 16;
inline constexpr int32_t boxPositionBits = 11; // signed
inline constexpr int32_t boxSizeBits = 10;
inline constexpr int32_t boxKindBits = 6;
inline constexpr int32_t durationBits = 16;

// A step descriptor: the step's duration as an index into the duration table, then its key level
// and its tween mode.
inline constexpr int32_t durationIndexBits = 6;
inline constexpr int32_t keyLevelShift = durationIndexBits, keyLevelBits = 2;
inline constexpr int32_t tweenShift = keyLevelShift + keyLevelBits, tweenBits = 2;
inline constexpr int32_t mostDurations = 1 << durationIndexBits;
static_assert(tweenShift + tweenBits == descriptorBits);

// The part transforms: transformBits each, transformsPerByte to a "ub" value, the first in its
// highest bits.
inline constexpr int32_t transformBits = 2, transformsPerByte = 4;

// The range of a value kept in `bits` bits.
constexpr int32_t highestUnsigned(int32_t bits) {
    return (1 << bits) - 1;
}
constexpr int32_t highestSigned(int32_t bits) {
    return (1 << (bits - 1)) - 1;
}
constexpr int32_t lowestSigned(int32_t bits) {
    return -(1 << (bits - 1));
}
} // namespace bank

} // namespace format
