#pragma once
// The play screen's overlay: the animations of the HUD bank (ids::hudBank), one per element, and
// the images of the HUD image set (ids::hudImages) that have fixed roles.

#include <cstdint>

namespace format {

namespace hud {
inline constexpr int32_t topStrip = 0;
inline constexpr int32_t bottomStrip = 1;
inline constexpr int32_t meterEmpty = 2;
inline constexpr int32_t meterFull = 3;
inline constexpr int32_t meterActive = 4;
inline constexpr int32_t meterTip = 5;
inline constexpr int32_t portraitFrame = 6;
inline constexpr int32_t indicator = 7;
inline constexpr int32_t bannerIdle = 8; // the veyralust banner, through its phases
inline constexpr int32_t bannerReady = 9;
inline constexpr int32_t bannerActivation = 10;
inline constexpr int32_t bannerActive = 11;
inline constexpr int32_t bannerWarning = 12;
inline constexpr int32_t readyMarker = 13;
inline constexpr int32_t healthFrame = 14;
inline constexpr int32_t bottomMarker = 15;
inline constexpr int32_t bigBanner = 16;
inline constexpr int32_t finishingMarker = 17;
inline constexpr int32_t moreMarker = 18;
inline constexpr int32_t barEdgeTop = 19; // the cut-scene bars' edges
inline constexpr int32_t barEdgeBottom = 20;
inline constexpr int32_t animationCount = 21;

// Image k (from 0) is speaker k's portrait.
inline constexpr int32_t healthSegment = 32;
inline constexpr int32_t healthStart = 34; // the empty bar: its anchor is where the segments start
inline constexpr int32_t healthEnd = 35;
} // namespace hud

} // namespace format
