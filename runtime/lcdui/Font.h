#pragma once
#include "runtime/lang/Object.h"

namespace j2me {

class Font final : public Object {
public:
    static constexpr int32_t STYLE_PLAIN = 0, STYLE_BOLD = 1, STYLE_ITALIC = 2, STYLE_UNDERLINED = 4;
    static constexpr int32_t SIZE_SMALL = 8, SIZE_MEDIUM = 0, SIZE_LARGE = 16;
    static constexpr int32_t FACE_SYSTEM = 0;

    Font(int32_t faceValue, int32_t styleValue, int32_t sizeValue)
        : face(faceValue), style(styleValue), size(sizeValue) {}

    // A new Font with the three values; nothing is validated or cached.
    static Ref<Font> getFont(int32_t face, int32_t style, int32_t size) {
        return make<Font>(face, style, size);
    }
    static Ref<Font> getDefaultFont() { return make<Font>(0, 0, 0); }

    int32_t getStyle() const { return style; }
    int32_t getSize() const { return size; }
    int32_t getFace() const { return face; }

    int32_t face;
    int32_t style;
    int32_t size;
};

} // namespace j2me
