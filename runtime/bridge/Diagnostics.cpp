/*
 * Measures the system font at twelve size and style pairs through Font's own getters, and passes
 * the throw and trace hooks straight on to the language layer.
 */
#include "runtime/bridge/Diagnostics.h"

#include "runtime/lang/Exceptions.h"
#include "runtime/lang/Trace.h"
#include "runtime/lcdui/Font.h"

namespace j2me {

std::vector<FaceMetrics> systemFontMetrics() {
    std::vector<FaceMetrics> table;
    for (int32_t size : {Font::SIZE_SMALL, Font::SIZE_MEDIUM, Font::SIZE_LARGE}) {
        // In MIDP bold is 1 and italic is 2, so 0..3 covers their combinations and leaves out
        // underline, which is 4.
        for (int32_t style = 0; style <= 3; ++style) {
            Ref<Font> font = Font::getFont(Font::FACE_SYSTEM, style, size);
            FaceMetrics metrics;
            metrics.size = size;
            metrics.style = style;
            metrics.height = font->getHeight();
            metrics.baseline = font->getBaselinePosition();
            for (int32_t c = 0; c < 256; ++c) {
                metrics.advances[static_cast<std::size_t>(c)] = font->charWidth(static_cast<char16_t>(c));
            }
            table.push_back(metrics);
        }
    }
    return table;
}

void watchThrows(ThrowWatcher watcher) {
    setThrowHook(watcher);
}

void traceMethodsTo(std::FILE* stream) {
    setTraceStream(stream);
}

} // namespace j2me
