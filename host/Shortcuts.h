#pragma once
// The function-key shortcuts, which change display and audio settings without the in-game menu
// and confirm each change with a toast.

#include <cstdint>
#include <string>

namespace j2mehost {

class Host;

// The state slots the next-slot key steps through; quick save writes the current one and quick load
// reads it.
inline constexpr int32_t stateSlotCount = 4;
// The file of a slot in the save folder.
std::string stateSlotPath(const Host& host, int32_t slot);

// A save asked for inside one of the game's sleeps (the longest, after it is shown again, lasts
// 750 ms) goes on this many ticks at most toward the end of a pass, where it can be taken: the quit
// for the moment it keeps, quick save for its slot.
inline constexpr int32_t maxTicksToReachASaveableMoment = 50;

// How the frame-rate setting reads in its toast.
std::string frameRateText(int32_t fps, int32_t refreshRate);

// F1..F12 (and F10 as a system key); keys without a shortcut do nothing. The changes are kept in
// memory; F5, the options menu and the shut-down write them.
void runShortcut(Host& host, int32_t virtualKey);
// Quick save, quick load or the next slot (the actions bound in the settings); others do nothing.
// A quick save inside one of the game's sleeps waits for the end of the pass; a quick load that
// puts another moment in place drops it, a change of slot leaves it aimed at its own.
void runStateShortcut(Host& host, int32_t action);
// After every tick (forward or back): makes the waiting quick save once the game stands at the end
// of a pass, or shows its refusal when none came within maxTicksToReachASaveableMoment ticks.
void makeWaitingSave(Host& host);

} // namespace j2mehost
