/*
 * Computes, from the arguments alone, the client size a window opens with and the scaled, centred
 * rectangle of a picture inside a client area.
 */
#include "host/WindowShape.h"

#include <algorithm>
#include <cmath>

namespace j2mehost {

namespace {

constexpr int32_t automaticBaseWidth = 854;
constexpr int32_t pictureHeight = 480;
// Room left on the work area for the frame and the task bar.
constexpr int32_t workAreaMarginX = 40;
constexpr int32_t workAreaMarginY = 80;

} // namespace

ClientSize initialClientSize(int32_t widthSetting, int32_t windowScale, ClientSize workArea) {
    const int32_t base = widthSetting != 0 ? widthSetting : automaticBaseWidth;
    ClientSize size{base * windowScale, pictureHeight * windowScale};
    // With width setting 0, scale 3 and a 1920 × 1040 work area, 2562 × 1440 exceeds the limit of
    // 1880 × 960; one step down gives 1708 × 960, which fits.
    while (size.width > workArea.width - workAreaMarginX || size.height > workArea.height - workAreaMarginY) {
        if (size.height <= pictureHeight) {
            break;
        }
        size.width -= base;
        size.height -= pictureHeight;
    }
    return size;
}

PicturePlacement placePicture(ClientSize client, int32_t pictureWidth, int32_t pictureHeight,
                              bool wholePixels, bool softScaling) {
    PicturePlacement placement;
    double scale = std::min(static_cast<double>(client.height) / pictureHeight,
                            static_cast<double>(client.width) / pictureWidth);
    // Below 1× a whole multiple would leave nothing to show, so the scale stays fractional there.
    if (wholePixels && scale >= 1) {
        scale = std::floor(scale);
    }
    // A scale already floored to a whole number passes through unchanged; this acts on fractional
    // ones, so 1.25 becomes 1 while 1.5 stays.
    if (!softScaling && scale > 1 && scale < blockyStretchFrom) {
        scale = 1;
    }
    placement.scale = scale;
    // Adding 0.5 rounds to the nearest pixel, and the lower bound of 1 keeps the size from
    // reaching zero when the client area is empty.
    placement.width = std::max(static_cast<int32_t>(pictureWidth * scale + 0.5), 1);
    placement.height = std::max(static_cast<int32_t>(pictureHeight * scale + 0.5), 1);
    placement.x = (client.width - placement.width) / 2;
    placement.y = (client.height - placement.height) / 2;
    return placement;
}

} // namespace j2mehost
