#pragma once
// The sprites of the level objects: energy pickups, doors, switches, blocks, ambient actors,
// lanterns, traps and breakables, all over one image set.

#include "tools/datakit/demo/DemoEntries.h"

namespace datakit::demo {

namespace props {
inline constexpr int32_t images = 4096;
inline constexpr int32_t sheet = 4097;
inline constexpr int32_t pickupBank = 4098;      // also the further set loaded with the level's actors
inline constexpr int32_t firstDoorBank = 4100;   // + door kind
inline constexpr int32_t firstSwitchBank = 4108; // + switch kind
inline constexpr int32_t blockBank = 4116;
inline constexpr int32_t ambientBank = 4117;
inline constexpr int32_t lanternBank = 4118;   // type-5 actors
inline constexpr int32_t trapBank = 4119;      // type-22 actors
inline constexpr int32_t breakableBank = 4120; // type-23 actors
// Mesh markers within the image set: a strip runs from a part showing `meshStart` to one showing
// `meshEnd`; `meshPoint` parts are its points and a `meshStripEnd` part ends a strip.
inline constexpr int meshStart = 32;
inline constexpr int meshPoint = 33;
inline constexpr int meshStripEnd = 34;
inline constexpr int meshEnd = 35;
} // namespace props

DemoEntries makeProps();

} // namespace datakit::demo
