#pragma once
// The sprites of the level objects: energy pickups, doors, switches, blocks, ambient actors,
// lanterns, traps and breakables, all over one image set.

#include "game/format/Markers.h"
#include "game/format/Resources.h"
#include "tools/datakit/demo/world/DemoEntries.h"

namespace datakit::demo {

namespace props {
inline constexpr int32_t images = format::ids::propImages;
inline constexpr int32_t sheet = format::ids::propSheet;
inline constexpr int32_t pickupBank = format::ids::pickupBank;
inline constexpr int32_t firstDoorBank = format::ids::firstDoorBank;
inline constexpr int32_t firstSwitchBank = format::ids::firstSwitchBank;
inline constexpr int32_t blockBank = format::ids::blockBank;
inline constexpr int32_t ambientBank = format::ids::ambientBank;
inline constexpr int32_t lanternBank = format::ids::lanternBank;
inline constexpr int32_t trapBank = format::ids::trapBank;
inline constexpr int32_t breakableBank = format::ids::breakableBank;
// Mesh markers within the image set: a strip runs from a part showing `meshStart` to one showing
// `meshEnd`; `meshPoint` parts are its points and a `meshStripEnd` part ends a strip.
inline constexpr int meshStart = format::markers::levelObjects.start;
inline constexpr int meshPoint = format::markers::levelObjects.point;
inline constexpr int meshStripEnd = format::markers::levelObjects.stripEnd;
inline constexpr int meshEnd = format::markers::levelObjects.end;
} // namespace props

Result<DemoEntries> makeProps();

} // namespace datakit::demo
