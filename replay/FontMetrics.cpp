#include "replay/FontMetrics.h"

#include "runtime/lcdui/Font.h"

namespace j2mehost {

std::string fontMetricsTable() {
    using j2me::Font;
    std::string table;
    for (int32_t size : {Font::SIZE_SMALL, Font::SIZE_MEDIUM, Font::SIZE_LARGE}) {
        for (int32_t style = 0; style <= 3; ++style) {
            j2me::Ref<Font> font = Font::getFont(Font::FACE_SYSTEM, style, size);
            table += std::to_string(size) + " " + std::to_string(style) + " " +
                     std::to_string(font->getHeight()) + " " + std::to_string(font->getBaselinePosition());
            for (int32_t c = 0; c < 256; ++c) {
                table += " " + std::to_string(font->charWidth(static_cast<char16_t>(c)));
            }
            table += "\n";
        }
    }
    return table;
}

} // namespace j2mehost
