/*
 * Writes the runtime's font metrics as text, one line for each face in the order the runtime lists
 * them, the numbers separated by single spaces.
 */
#include "replay/FontMetrics.h"

#include "runtime/bridge/Diagnostics.h"

namespace j2mehost {

std::string fontMetricsTable() {
    std::string table;
    for (const j2me::FaceMetrics& font : j2me::systemFontMetrics()) {
        table += std::to_string(font.size) + " " + std::to_string(font.style) + " " +
                 std::to_string(font.height) + " " + std::to_string(font.baseline);
        for (int32_t advance : font.advances) {
            table += " " + std::to_string(advance);
        }
        table += "\n";
    }
    return table;
}

} // namespace j2mehost
