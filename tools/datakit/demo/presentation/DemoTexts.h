#pragma once
// The demo's own texts in six languages, as the text banks the game loads by language.

#include "game/format/Screens.h"

#include <string>
#include <vector>

namespace datakit::demo {

// Bank order of the game: English, French, German, Italian, Spanish, Portuguese.
inline constexpr int languageCount = format::menu::languageCount;

// Ids up to this one exist in every bank; ids without a text hold an empty one.
inline constexpr int highestTextId = 200;

// The texts of the demo's menu items (the sound option's is the game's own, format::text).
namespace menuText {
inline constexpr int play = 3, options = 4, language = 5, arena = 6, about = 7, help = 18, quit = 20;
inline constexpr int portOptions = 21, resetProgress = 22, mainMenu = 23;
// The languages' own names, in bank order.
inline constexpr int firstLanguageName = 8;
} // namespace menuText

// The texts of one language by id, UTF-8.
std::vector<std::string> textBank(int language);

// The ids that hold a text.
std::vector<int> usedTextIds();

} // namespace datakit::demo
