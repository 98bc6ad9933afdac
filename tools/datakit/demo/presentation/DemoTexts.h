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

// The texts of one language by id, UTF-8.
std::vector<std::string> textBank(int language);

// The ids that hold a text.
std::vector<int> usedTextIds();

} // namespace datakit::demo
