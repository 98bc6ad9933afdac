#pragma once
// The play screen's overlay sprites: the two HUD strips, the veyralust meter and banner, the
// health bar, portraits, markers and the finishing-move prompts.

#include "game/format/Hud.h"
#include "game/format/Resources.h"
#include "tools/datakit/demo/world/DemoEntries.h"

namespace datakit::demo {

namespace hud {
inline constexpr int32_t bank = format::ids::hudBank;
inline constexpr int32_t promptBank = format::ids::promptBank;
inline constexpr int32_t images = format::ids::hudImages;
inline constexpr int32_t sheet = format::ids::hudSheet;

// Animations of the HUD bank.
enum Animation {
    TopStrip = format::hud::topStrip,
    BottomStrip = format::hud::bottomStrip,
    MeterEmpty = format::hud::meterEmpty,
    MeterFull = format::hud::meterFull,
    MeterActive = format::hud::meterActive,
    MeterTip = format::hud::meterTip,
    PortraitFrame = format::hud::portraitFrame,
    Indicator = format::hud::indicator,
    BannerIdle = format::hud::bannerIdle,
    BannerReady = format::hud::bannerReady,
    BannerActivation = format::hud::bannerActivation,
    BannerActive = format::hud::bannerActive,
    BannerWarning = format::hud::bannerWarning,
    ReadyMarker = format::hud::readyMarker,
    HealthFrame = format::hud::healthFrame,
    BottomMarker = format::hud::bottomMarker,
    BigBanner = format::hud::bigBanner,
    FinishingMarker = format::hud::finishingMarker,
    MoreMarker = format::hud::moreMarker,
    BarEdgeTop =
        format::hud::barEdgeTop, // the cut-scene bars' edges: 64 wide, repeated across the width and drawn
    BarEdgeBottom = format::hud::barEdgeBottom, // at (x, the bar's inner edge), whose line they straddle
    AnimationCount = format::hud::animationCount
};

// Images of the HUD set with fixed roles.
inline constexpr int portraitCount = 8; // images 0..7
inline constexpr int healthSegment = format::hud::healthSegment;
inline constexpr int healthStart = format::hud::healthStart;
inline constexpr int healthEnd = format::hud::healthEnd;

// The layout those images carry.
inline constexpr int segmentWidth = 5;
inline constexpr int segmentCount = 40;
inline constexpr int healthStartX = 64;  // from x = 280
inline constexpr int healthStartY = -29; // from y = H: above the soft-key bar
inline constexpr int meterSpan = 200;    // from x = W/2 - 100
} // namespace hud

Result<DemoEntries> makeHud();

} // namespace datakit::demo
