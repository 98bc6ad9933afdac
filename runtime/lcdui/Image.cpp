/*
 * Builds images from PNG data, as blank canvases or as copies, and keeps a process-wide count of
 * the pixels held by decoded images. Both PNG loaders end in decodeImage, which checks the size in
 * the header against the budget, decodes, and adds the picture to the count; the destructor takes
 * it off again. Blank images and snapshots add nothing to the count.
 */
#include "runtime/lcdui/Image.h"

#include "runtime/io/Png.h"
#include "runtime/io/Resources.h"
#include "runtime/lang/Class.h"
#include "runtime/lang/Exceptions.h"
#include "runtime/lcdui/Graphics.h"

#include <algorithm>
#include <atomic>
#include <span>
#include <string>

namespace j2me {

namespace {

std::atomic<std::size_t> decodedPixels{0};

// A picture too large for what is left of the budget is refused before its data is inflated.
void requireBudgetFor(std::span<const uint8_t> bytes) {
    const sys::Result<PngSize> size = readPngSize(bytes);
    if (!size) {
        return; // the decoder fails on it itself
    }
    const auto [width, height] = *size;
    const std::size_t pixels = std::size_t(width) * std::size_t(height);
    // The count in use is cut to the budget before the subtraction, so the unsigned difference
    // cannot wrap: with a budget of 100 and 120 in use, 0 pixels are left.
    if (pixels > Image::decodedPixelBudget - std::min(decodedPixels.load(), Image::decodedPixelBudget)) {
        raise("java.io.IOException",
              "image budget exceeded: " + std::to_string(width) + " x " + std::to_string(height) + " pixels");
    }
}

// The decoded pixels move into a fresh image; on failure the image is dropped with the throw.
Ref<Image> decodeImage(std::span<const uint8_t> bytes) {
    requireBudgetFor(bytes);
    Ref<Image> image = make<Image>();
    sys::Result<PngPicture> decoded = decodePng(bytes);
    if (!decoded) {
        raise("java.io.IOException", "PNG decode failed");
    }
    image->pixels = std::move(decoded->pixels);
    image->width = decoded->width;
    image->height = decoded->height;
    image->hasAlpha = decoded->hasAlpha;
    // The decoder gives every pixel of an image without alpha the alpha byte 255.
    image->opaque = !decoded->hasAlpha;
    // The amount is kept per image, so the destructor takes off exactly what was added here even
    // if the pixel vector has changed size since.
    image->budgetedPixels = image->pixels.size();
    decodedPixels += image->budgetedPixels;
    return image;
}

} // namespace

Image::~Image() {
    decodedPixels -= budgetedPixels;
}

std::size_t Image::decodedPixelsInUse() {
    return decodedPixels.load();
}

Ref<Image> Image::createImage(int32_t width, int32_t height) {
    if (width <= 0 || height <= 0) {
        raise("java.lang.IllegalArgumentException", "image size");
    }
    Ref<Image> image = make<Image>();
    image->width = width;
    image->height = height;
    image->mutableImage = true;
    image->hasAlpha = false;
    // Both sides are widened before multiplying: 70000 x 70000 is 4,900,000,000, more than int32_t
    // holds.
    image->pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0xFFFFFFFFu);
    image->opaque = true;
    return image;
}

Ref<Image> Image::createImage(Ref<String> name) {
    if (!name) {
        throwNullPointer();
    }
    const std::string lookedUp = resourceName(name);
    const sys::Result<std::vector<uint8_t>> bytes = readResource(lookedUp);
    if (!bytes) {
        raise("java.io.IOException", "missing resource " + lookedUp);
    }
    return decodeImage(*bytes);
}

Ref<Image> Image::createImage(Arr<int8_t> data, int32_t offset, int32_t length) {
    if (!data) {
        throwNullPointer();
    }
    // The sum is taken in 64 bits, so an offset of 2147483647 with length 1 is refused instead of
    // wrapping negative.
    if (offset < 0 || length < 0 || int64_t{offset} + length > data->length) {
        throwArrayIndex(offset, data->length);
    }
    const auto* bytes = reinterpret_cast<const uint8_t*>(data->data()) + offset;
    return decodeImage({bytes, static_cast<std::size_t>(length)});
}

// The runs are not copied; the snapshot finds its own from its own pixels when they are first
// needed.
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

const AlphaRuns& Image::findAlphaRuns() const {
    // The returned reference lasts until the runs are found again or dropped by pixelsChanged or
    // drawnInto.
    runs_ = std::make_unique<const AlphaRuns>(pixels.data(), width, height);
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
