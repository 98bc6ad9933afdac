#pragma once
// The drawing state of one target image. The translated game reads and writes these fields
// directly, so they are plain public fields: the clip is in device coordinates (translation
// already applied) and never has a negative size.

#include "runtime/lang/Object.h"
#include "runtime/lcdui/Font.h"
#include "runtime/lcdui/Image.h"

namespace j2me {

class Graphics final : public Object {
public:
    static constexpr int32_t HCENTER = 1, VCENTER = 2, LEFT = 4, RIGHT = 8, TOP = 16, BOTTOM = 32,
                             BASELINE = 64;
    static constexpr int32_t SOLID = 0, DOTTED = 1;

    explicit Graphics(Ref<Image> image);

    void setColor(int32_t rgb) { color = static_cast<uint32_t>(rgb) | 0xFF000000u; }
    void setColor(int32_t red, int32_t green, int32_t blue) {
        setColor(((red & 0xFF) << 16) | ((green & 0xFF) << 8) | (blue & 0xFF));
    }
    int32_t getColor() const { return static_cast<int32_t>(color & 0x00FFFFFFu); }

    void translate(int32_t dx, int32_t dy) {
        translateX += dx;
        translateY += dy;
    }
    int32_t getTranslateX() const { return translateX; }
    int32_t getTranslateY() const { return translateY; }

    // Sets the clip to the given rectangle in user space; a negative size counts as 0.
    void setClip(int32_t x, int32_t y, int32_t width, int32_t height);
    int32_t getClipX() const { return clipX - translateX; }
    int32_t getClipY() const { return clipY - translateY; }
    int32_t getClipWidth() const { return clipW; }
    int32_t getClipHeight() const { return clipH; }

    void setFont(Ref<Font> newFont) { font = std::move(newFont); }
    // The current font, creating the default one when none is set yet.
    Ref<Font> getFont();

    Ref<Image> target;
    Ref<Font> font;
    int32_t clipX = 0, clipY = 0, clipW = 0, clipH = 0;
    int32_t translateX = 0, translateY = 0;
    uint32_t color = 0xFF000000u;
};

} // namespace j2me
