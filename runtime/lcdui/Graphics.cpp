#include "runtime/lcdui/Graphics.h"

#include <algorithm>

namespace j2me {

Graphics::Graphics(Ref<Image> image) : target(std::move(image)) {
    clipW = target->width;
    clipH = target->height;
}

void Graphics::setClip(int32_t x, int32_t y, int32_t width, int32_t height) {
    clipX = x + translateX;
    clipY = y + translateY;
    clipW = std::max(width, 0);
    clipH = std::max(height, 0);
}

Ref<Font> Graphics::getFont() {
    if (!font) {
        font = Font::getDefaultFont();
    }
    return font;
}

} // namespace j2me
