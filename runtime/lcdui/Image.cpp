#include "runtime/lcdui/Image.h"

#include "runtime/lang/Exceptions.h"
#include "runtime/lcdui/Graphics.h"

namespace j2me {

Ref<Image> Image::createImage(int32_t width, int32_t height) {
    if (width <= 0 || height <= 0) {
        raise("java.lang.IllegalArgumentException", "image size");
    }
    Ref<Image> image = make<Image>();
    image->width = width;
    image->height = height;
    image->mutableImage = true;
    image->hasAlpha = false;
    image->pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0xFFFFFFFFu);
    return image;
}

Ref<Graphics> Image::getGraphics() {
    if (!mutableImage) {
        raise("java.lang.IllegalStateException", "immutable image");
    }
    return make<Graphics>(Ref<Image>::retain(this));
}

} // namespace j2me
