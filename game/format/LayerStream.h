#pragma once
// A level layer stream's bit fields, most significant bit first: the header byte (its top bit
// pads each section to a byte), then an optional kinds section, tile section and object section,
// each announced by one bit. docs/assets.md lays out the whole stream.

#include <cstdint>

namespace format {

namespace layer {
inline constexpr int32_t headerBits = 8;
inline constexpr int32_t paddedFlag = 0x80;
inline constexpr int32_t paddingBits = 6;

inline constexpr int32_t kindsValueBits = 10;

// The tile section: the tileset, the code table (a transformed tile's code reads as its
// transform above bit transformShift and its tile below), the size in cells, then the cells:
// each an operation of cellOpBits, a run's length taking runBits.
inline constexpr int32_t imageSlotBits = 8, baseCountBits = 12, tilesetImageBits = 17, tileSizeBits = 10;
inline constexpr int32_t ignoredValueBits = 10, codeCountBits = 12, codeWidthBits = 4;
inline constexpr int32_t transformShift = 12;
inline constexpr int32_t cellCountBits = 12; // columns and rows
inline constexpr int32_t cellOpBits = 2, runBits = 8;
// The cell operations: the previous cell again, a code in full (a run when it repeats the previous
// cell), the code predicted for the previous one, a code in full that becomes that prediction.
inline constexpr int32_t repeatCell = 0, codeCell = 1, predictedCell = 2, newPredictionCell = 3;

// The object section: the position stride and origin, then per group its type, its count and
// the position deltas (each deltaWidthBits wide in all).
inline constexpr int32_t strideBits = 16, originBits = 10, groupCountBits = 10, deltaWidthBits = 5;
inline constexpr int32_t objectTypeBits = 10, objectCountBits = 12;
} // namespace layer

} // namespace format
