#pragma once
// The play screen's overlay sprites: the two HUD strips, the veyralust meter and banner, the
// health bar, portraits, markers and the finishing-move prompts.

#include "game/format/Resources.h"
#include "tools/datakit/demo/DemoEntries.h"

namespace datakit::demo {

namespace hud {
inline constexpr int32_t bank = format::ids::hudBank;
inline constexpr int32_t promptBank = format::ids::promptBank;
inline constexpr int32_t images = format::ids::hudImages;
inline constexpr int32_t sheet = format::ids::hudSheet;

// Animations of the HUD bank.
enum Animation {
    TopStrip,
    BottomStrip,
    MeterEmpty,
    MeterFull,
    MeterActive,
    MeterTip,
    PortraitFrame,
    Indicator,
    BannerIdle,
    BannerReady,
    BannerActivation,
    BannerActive,
    BannerWarning,
    ReadyMarker,
    HealthFrame,
    BottomMarker,
    BigBanner,
    FinishingMarker,
    MoreMarker,
    BarEdgeTop,    // the cut-scene bars' edges: 64 wide, repeated across the width and drawn
    BarEdgeBottom, // at (x, the bar's inner edge), whose line they straddle
    AnimationCount
};

// Images of the HUD set with fixed roles.
inline constexpr int portraitCount = 8; // images 0..7
inline constexpr int healthSegment = 32;
inline constexpr int healthStart = 34;
inline constexpr int healthEnd = 35;

// The layout those images carry.
inline constexpr int segmentWidth = 5;
inline constexpr int segmentCount = 40;
inline constexpr int healthStartX = 64;  // from x = 280
inline constexpr int healthStartY = -29; // from y = H: above the soft-key bar
inline constexpr int meterSpan = 200;    // from x = W/2 - 100
} // namespace hud

DemoEntries makeHud();

} // namespace datakit::demo
