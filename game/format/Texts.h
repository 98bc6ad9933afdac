#pragma once
// The text ids the game itself shows (the menu table and the level scripts name the others): an
// id is the text's index in every language's text bank (ids::firstTextBank + bank).

#include <cstdint>

namespace format {

namespace text {
inline constexpr int32_t exit = 1, back = 2, yes = 15, no = 16, continueOn = 25, next = 52, skip = 67;
inline constexpr int32_t loading = 19;
inline constexpr int32_t firstLevelName = 34; // level k's name is firstLevelName + k
inline constexpr int32_t help = 47, about = 69, saveFailed = 49, upgrade = 83;
inline constexpr int32_t hits = 50, score = 62, newBest = 63, best = 70, on = 65, off = 66;
// The questions.
inline constexpr int32_t playWithSound = 17, leaveLevel = 30, quitGame = 45, tryAgain = 51,
                         resetProgress = 56;
// The menu option whose item switches the sound (the option's text names it).
inline constexpr int32_t soundOption = 27;

// The story text of a campaign level's intro. Level 2's text came late and took the first free id
// after the others.
constexpr int32_t storyOf(int32_t level) {
    return level == 0 ? 91 : level == 1 ? 92 : level == 2 ? 200 : 90 + level;
}
} // namespace text

} // namespace format
