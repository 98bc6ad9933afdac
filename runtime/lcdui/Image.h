#pragma once
// A rectangle of 32-bit pixels 0xAARRGGBB (not premultiplied), rows top to bottom. Drawing code and
// the presentation read the fields directly.

#include "runtime/lang/Object.h"
#include "runtime/lcdui/AlphaRuns.h"

#include <memory>
#include <vector>

namespace j2me {

class Graphics;
class String;

class Image final : public Object {
public:
    // A blank mutable image of opaque white pixels; a size of 0 or less raises
    // IllegalArgumentException "image size".
    static Ref<Image> createImage(int32_t width, int32_t height);
    // The PNG resource of that name (leading '/' ignored); IOException "missing resource " + name
    // when there is none, "PNG decode failed" when it is no PNG.
    static Ref<Image> createImage(Ref<String> name);
    // The PNG held in `length` bytes of `data` from `offset`.
    static Ref<Image> createImage(Arr<int8_t> data, int32_t offset, int32_t length);
    // A mutable copy of the image's pixels and transparency flag.
    static Ref<Image> snapshotOf(const Image& image);

    // A new Graphics drawing into this image; an immutable image raises IllegalStateException.
    Ref<Graphics> getGraphics();

    int32_t getWidth() const { return width; }
    int32_t getHeight() const { return height; }
    bool isMutable() const { return mutableImage; }

    // The rows' runs of opaque, translucent and clear pixels, found at the first need and kept
    // until the pixels change.
    const AlphaRuns& alphaRuns() const;
    // Whoever writes the pixel vector other than through a Graphics calls this: the runs are
    // found anew, and the image counts as opaque only when `allOpaque` says every pixel is.
    void pixelsChanged(bool allOpaque = false);
    // A Graphics drawing into the image: its write rules keep opaque pixels opaque.
    void drawnInto() { runs_.reset(); }

    int32_t width = 0;
    int32_t height = 0;
    bool mutableImage = false;
    bool hasAlpha = false;
    std::vector<uint32_t> pixels;
    // Every pixel's alpha byte is 255, so drawing the image without blending is a plain copy. Set
    // for the images made opaque (decoded without alpha, created blank) and kept by drawing.
    bool opaque = false;

private:
    mutable std::unique_ptr<const AlphaRuns> runs_;
};

} // namespace j2me
