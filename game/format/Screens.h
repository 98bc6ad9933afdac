#pragma once
// The game canvas's screen states and the bits of a menu table entry.

#include <cstdint>

namespace format {

namespace screen {
inline constexpr int32_t start = 0, loading = 1, title = 3, splash = 4, mainMenu = 5;
inline constexpr int32_t play = 6, pause = 7, language = 8, help = 9, about = 10;
inline constexpr int32_t quit = 11, question = 12, intro = 13, upgrade = 14, results = 18;
inline constexpr int32_t saveFailed = 20, brand = 21;
} // namespace screen

// A menu table entry: the text id in bits 0..7, then these flags, the kind in bits 12..15 and a
// sub-menu's target item in bits 16..23.
namespace menu {
inline constexpr int32_t firstOfPage = 0x200, lastOfPage = 0x400, selectable = 0x800;
inline constexpr int32_t kindShift = 12, targetShift = 16;
inline constexpr int32_t kindNone = 0, kindAction = 1, kindSubMenu = 2, kindOption = 3;
} // namespace menu

} // namespace format
