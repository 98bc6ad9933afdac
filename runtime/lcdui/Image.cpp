#include "runtime/lcdui/Image.h"

#include "runtime/io/Png.h"
#include "runtime/io/Resources.h"
#include "runtime/lang/Class.h"
#include "runtime/lang/Exceptions.h"
#include "runtime/lcdui/Graphics.h"

#include <span>

namespace j2me {

namespace {

// Decoding writes straight into a fresh image; on failure the image is dropped with the throw.
Ref<Image> decodeImage(std::span<const uint8_t> bytes) {
    Ref<Image> image = make<Image>();
    int32_t width = 0;
    int32_t height = 0;
    bool hasAlpha = false;
    if (!decodePng(bytes, width, height, image->pixels, hasAlpha)) {
        raise("java.io.IOException", "PNG decode failed");
    }
    image->width = width;
    image->height = height;
    image->hasAlpha = hasAlpha;
    // The decoder gives every pixel of an image without alpha the alpha byte 255.
    image->opaque = !hasAlpha;
    return image;
}

} // namespace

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
    image->opaque = true;
    return image;
}

Ref<Image> Image::createImage(Ref<String> name) {
    if (!name) {
        throwNullPointer();
    }
    const std::string lookedUp = resourceName(name);
    std::vector<uint8_t> bytes;
    if (!readResource(lookedUp, bytes)) {
        raise("java.io.IOException", "missing resource " + lookedUp);
    }
    return decodeImage(bytes);
}

Ref<Image> Image::createImage(Arr<int8_t> data, int32_t offset, int32_t length) {
    if (!data) {
        throwNullPointer();
    }
    if (offset < 0 || length < 0 || int64_t{offset} + length > data->length) {
        throwArrayIndex(offset, data->length);
    }
    const auto* bytes = reinterpret_cast<const uint8_t*>(data->data()) + offset;
    return decodeImage({bytes, static_cast<std::size_t>(length)});
}

Ref<Image> Image::snapshotOf(const Image& image) {
    Ref<Image> copy = make<Image>();
    copy->width = image.width;
    copy->height = image.height;
    copy->mutableImage = true;
    copy->hasAlpha = image.hasAlpha;
    copy->pixels = image.pixels;
    copy->opaque = image.opaque;
    return copy;
}

const AlphaRuns& Image::alphaRuns() const {
    if (!runs_) {
        runs_ = std::make_unique<const AlphaRuns>(pixels.data(), width, height);
    }
    return *runs_;
}

void Image::pixelsChanged(bool allOpaque) {
    runs_.reset();
    opaque = allOpaque;
}

Ref<Graphics> Image::getGraphics() {
    if (!mutableImage) {
        raise("java.lang.IllegalStateException", "immutable image");
    }
    return make<Graphics>(Ref<Image>::retain(this));
}

} // namespace j2me
