#pragma once
// The window's geometry, apart from any window system: the size it opens with, the smallest size
// it may take, and where a picture lands inside its client area.

#include "host/Services.h"

#include <cstdint>

namespace j2mehost {

// The smallest outer size of the window; a backend that sets client sizes subtracts its frame.
inline constexpr ClientSize minimumOuterSize{820, 520};

// The client size the window opens with: the base width (the width setting, or 854 when it follows
// the window) and 480, times the window scale, one scale step smaller at a time while it does not
// fit the work area less 40 × 80; never below one step.
ClientSize initialClientSize(int32_t widthSetting, int32_t windowScale, ClientSize workArea);

// The smallest client area for a window manager frame of these thicknesses.
ClientSize minimumClientSize(int32_t frameLeft, int32_t frameTop, int32_t frameRight, int32_t frameBottom);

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
// up (a picture larger than the client still shrinks freely); centred, borders left over.
PicturePlacement placePicture(ClientSize client, int32_t pictureWidth, int32_t pictureHeight,
                              bool wholePixels);

} // namespace j2mehost
