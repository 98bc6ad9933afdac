#pragma once
// The game canvas's screen states, the menu table's entries and the progress record.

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

// Menu table items with fixed roles: the first items of the main and the pause menu, the items
// whose actions the game runs by index, the PC options entry (which the port fills in), the level
// list (one item per campaign level) and the language list.
inline constexpr int32_t mainMenuItem = 0, pauseMenuItem = 21;
inline constexpr int32_t arenaItem = 3, aboutItem = 5, helpItem = 6, quitItem = 7;
inline constexpr int32_t resetProgressItem = 10, leaveLevelItem = 22, quitFromPauseItem = 23;
inline constexpr int32_t portOptionsItem = 9;
inline constexpr int32_t firstLevelItem = 11;
inline constexpr int32_t firstLanguageItem = 24;
inline constexpr int32_t languageCount = 6;
// The language items are English, French, Italian, German, Spanish, Portuguese; the text banks
// (ids::firstTextBank + bank) English, French, German, Italian, Spanish, Portuguese.
inline constexpr int32_t bankOfLanguageItem[languageCount] = {0, 1, 3, 2, 4, 5};

// The animations of the start-up sprites: the title's (ids::titleBank: it appears, then shines),
// and the arrows beside a menu page (ids::arrowBank), dimmed on the first and the last page.
inline constexpr int32_t titleReveal = 0, titleShine = 1, titleAnimations = 2;
inline constexpr int32_t leftArrow = 0, rightArrow = 1, leftArrowDimmed = 2, rightArrowDimmed = 3;
inline constexpr int32_t arrowAnimations = 4;
} // namespace menu

// The progress record: record 1 of record store "1". Its bytes: the version, whether the language
// is still to be chosen, the language item, the combo length, the attack power (2 bytes), the
// highest unlocked level, one byte per progress flag, the high score (2 bytes); big-endian.
namespace progress {
inline constexpr int32_t recordId = 1;
inline constexpr int32_t size = 20;
inline constexpr int32_t version = 4;
inline constexpr int32_t flagCount = 11;
// Where each value starts.
inline constexpr int32_t versionAt = 0, needLanguageAt = 1, languageItemAt = 2, comboLengthAt = 3;
inline constexpr int32_t attackPowerAt = 4, unlockedLevelAt = 6, firstFlagAt = 7;
inline constexpr int32_t highScoreAt = firstFlagAt + flagCount;
static_assert(highScoreAt + 2 == size);
} // namespace progress

} // namespace format
