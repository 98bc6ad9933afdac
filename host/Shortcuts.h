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

// How the frame-rate setting reads in its toast.
std::string frameRateText(int32_t fps, int32_t refreshRate);

// F1..F12 (and F10 as a system key); keys without a shortcut do nothing. The changes are kept in
// memory; F5, the options menu and the shut-down write them.
void runShortcut(Host& host, int32_t virtualKey);
// Quick save, quick load or the next slot (the actions bound in the settings); others do nothing.
void runStateShortcut(Host& host, int32_t action);

} // namespace j2mehost
