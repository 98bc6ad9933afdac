#pragma once
// The drawing state of one target image. The translated game reads and writes these fields
// directly, so they are plain public fields: the clip is in device coordinates (translation
// already applied) and never has a negative size.
//
// All drawing is software rasterisation into the target's pixel vector. Every pixel write is
// limited to the effective clip: the clip rectangle cut to the image.

#include "runtime/lang/Object.h"
#include "runtime/lang/String.h"
#include "runtime/lcdui/Font.h"
#include "runtime/lcdui/Image.h"

namespace j2me {

// A rectangle of device pixels, right and bottom exclusive.
struct PixelBox {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    bool empty() const { return left >= right || top >= bottom; }
};

class Graphics final : public Object {
public:
    static constexpr int32_t HCENTER = 1, VCENTER = 2, LEFT = 4, RIGHT = 8, TOP = 16, BOTTOM = 32,
                             BASELINE = 64;
    static constexpr int32_t SOLID = 0, DOTTED = 1;
    static constexpr int32_t TRANS_NONE = 0, TRANS_MIRROR_ROT180 = 1, TRANS_MIRROR = 2, TRANS_ROT180 = 3,
                             TRANS_MIRROR_ROT270 = 4, TRANS_ROT90 = 5, TRANS_ROT270 = 6,
                             TRANS_MIRROR_ROT90 = 7;

    explicit Graphics(Ref<Image> image);

    void setColor(int32_t rgb) { color = static_cast<uint32_t>(rgb) | 0xFF000000u; }
    void setColor(int32_t red, int32_t green, int32_t blue) {
        setColor(((red & 0xFF) << 16) | ((green & 0xFF) << 8) | (blue & 0xFF));
    }
    int32_t getColor() const { return static_cast<int32_t>(color & 0x00FFFFFFu); }

    void translate(int32_t dx, int32_t dy) {
        translateX = iadd(translateX, dx);
        translateY = iadd(translateY, dy);
    }
    int32_t getTranslateX() const { return translateX; }
    int32_t getTranslateY() const { return translateY; }

    // Sets the clip to the given rectangle in user space; a negative size counts as 0.
    void setClip(int32_t x, int32_t y, int32_t width, int32_t height);
    int32_t getClipX() const { return isub(clipX, translateX); }
    int32_t getClipY() const { return isub(clipY, translateY); }
    int32_t getClipWidth() const { return clipW; }
    int32_t getClipHeight() const { return clipH; }

    void setFont(Ref<Font> newFont) { font = std::move(newFont); }
    // The current font, creating the default one when none is set yet.
    Ref<Font> getFont();

    void fillRect(int32_t x, int32_t y, int32_t width, int32_t height);
    // The outline covers (width + 1) × (height + 1) pixels.
    void drawRect(int32_t x, int32_t y, int32_t width, int32_t height);
    void drawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    void fillArc(int32_t x, int32_t y, int32_t width, int32_t height, int32_t startAngle, int32_t arcAngle);
    void drawArc(int32_t x, int32_t y, int32_t width, int32_t height, int32_t startAngle, int32_t arcAngle);
    void fillTriangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3);
    void drawRegion(Ref<Image> src, int32_t xSrc, int32_t ySrc, int32_t width, int32_t height,
                    int32_t transform, int32_t xDest, int32_t yDest, int32_t anchor);
    void drawImage(Ref<Image> img, int32_t x, int32_t y, int32_t anchor);
    void drawString(Ref<String> s, int32_t x, int32_t y, int32_t anchor);
    void drawChars(Arr<char16_t> data, int32_t offset, int32_t length, int32_t x, int32_t y, int32_t anchor);

    // Device-coordinate primitives, shared with the replay of recorded paints.
    PixelBox effectiveClip() const;
    // Writes the colour into one pixel inside the effective clip.
    void plot(int32_t x, int32_t y);
    // Writes the colour into x1..x2 (inclusive) of row y, cut to the effective clip.
    void hspan(int32_t x1, int32_t x2, int32_t y);

    Ref<Image> target;
    Ref<Font> font;
    int32_t clipX = 0, clipY = 0, clipW = 0, clipH = 0;
    int32_t translateX = 0, translateY = 0;
    uint32_t color = 0xFF000000u;

private:
    // The effective clip of a drawing that writes pixels: the target's runs are found anew.
    PixelBox writeBox();
    void copyRegion(const Image& source, int32_t xSrc, int32_t ySrc, int32_t width, int32_t height,
                    int32_t transform, int32_t left, int32_t top, const PixelBox& box);
    void drawGlyphs(FontMetrics& metrics, std::u16string_view text, int32_t x, int32_t y);
    void fillEllipseRows(double cx, double cy, double rx, double ry, int32_t x, int32_t y, int32_t width,
                         int32_t height, int32_t startAngle, int32_t arcAngle);
};

} // namespace j2me
