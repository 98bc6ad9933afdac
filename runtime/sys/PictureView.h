#pragma once
// The game's picture as the runtime hands it out, to the window that shows it and to the checks
// that compare it: rows of 0xAARRGGBB pixels, top to bottom, borrowed from the image that holds
// them; null pixels before the game has a screen. The pixels stay valid until the next tick.

#include <cstdint>

namespace j2me::sys {

struct PictureView {
    const uint32_t* pixels = nullptr;
    int32_t width = 0;
    int32_t height = 0;
};

} // namespace j2me::sys
