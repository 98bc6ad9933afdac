#pragma once
// The window's geometry, apart from any window system: the size it opens with, the smallest size
// it may take, and where a picture lands inside its client area.

#include "host/Services.h"

#include <cstdint>

namespace j2mehost {

// The smallest client area holds the original 800 × 480 picture at 1:1. A window system that limits
// outer sizes gets it with the frame it reports around such a client area; the limit never makes
// the first window (base × 480) any larger.
inline constexpr ClientSize minimumClientSize{800, 480};

// With blocky pixels a picture enlarged by less than this is drawn at 1×: copying pixels to a
// factor just above 1 doubles every few columns and rows, so the single-pixel strokes of letters
// turn unevenly thick. From here on the picture gains enough size to be worth the unevenness.
inline constexpr double blockyStretchFrom = 1.5;

// The client size the window opens with: the base width (the width setting, or 854 when it follows
// the window) and 480, times the window scale, one scale step smaller at a time while it does not
// fit the work area less 40 × 80; never below one step.
ClientSize initialClientSize(int32_t widthSetting, int32_t windowScale, ClientSize workArea);

// Where a picture goes in the client area and at which scale.
struct PicturePlacement {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    double scale = 0;

    bool operator==(const PicturePlacement&) const = default;
};

// The picture as large as fits, keeping its shape; with whole pixels only whole multiples from 1×
// up (a picture larger than the client still shrinks freely), with blocky pixels (soft scaling
// off) 1× up to blockyStretchFrom; centred, borders left over.
PicturePlacement placePicture(ClientSize client, int32_t pictureWidth, int32_t pictureHeight,
                              bool wholePixels, bool softScaling);

} // namespace j2mehost
