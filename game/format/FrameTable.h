#pragma once
// A frame table (image set): each frame holds ten values in three groups, 0..1, 2..5 and 6..9; a
// clear bit g of the field mask keeps group g, and from bit firstWidthBit up one bit per kept
// value says whether it takes one byte (set) or two (a signed 16-bit value). docs/assets.md lays
// out the whole table.

#include <array>
#include <cstdint>

namespace format {

namespace frames {
inline constexpr int32_t valueCount = 10;
inline constexpr int32_t firstWidthBit = 5;
inline constexpr int32_t countBits = 12; // the frame count is the low 12 bits of its field
inline constexpr int32_t mostFrames = (1 << countBits) - 1;
inline constexpr std::array<int32_t, valueCount> groupOfValue = {0, 0, 1, 1, 1, 1, 2, 2, 2, 2};
// A one-byte value is unsigned for the source rectangle and the last two further values.
inline constexpr std::array<bool, valueCount> unsignedByteValue = {false, false, true,  true, true,
                                                                   true,  false, false, true, true};
} // namespace frames

// A bitmap font's glyph table is a frame table, a frame per glyph; value 9 of its first four glyphs
// holds the font's metrics: the line height, the ascent, the width of a space, and on the fourth
// the mark of a table still in its stored form (the game unpacks it on loading).
namespace font {
inline constexpr int32_t lineHeightGlyph = 0, ascentGlyph = 1, spaceGlyph = 2, markGlyph = 3;
inline constexpr int32_t storedFormMark = 255;
} // namespace font

// The type codes of a resource pack's entries; the sound manager picks a player by them, and any
// code it does not list plays as MIDI, so data entries and MIDI files share code 0.
namespace entry {
inline constexpr int32_t data = 0;
inline constexpr int32_t wave = 1, mp3 = 2, amr = 3, toneSequence = 8, iMelody = 9;
} // namespace entry

} // namespace format
