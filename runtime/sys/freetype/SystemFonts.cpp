/*
 * Opens the system glyph rasteriser from a fixed pair of Tahoma files, with failures reported
 * through the caller's error string.
 */
#include "runtime/sys/SystemFonts.h"

#include "runtime/sys/freetype/FreeTypeRasteriser.h"

namespace j2me::sys {

const FontFiles debianTahoma{"/usr/share/wine/fonts/tahoma.ttf", "/usr/share/wine/fonts/tahomabd.ttf"};

std::unique_ptr<GlyphRasteriser> openTahoma(const FontFiles& files, std::string& error) {
    // Kept apart from `error`, which is therefore left untouched when the open succeeds.
    std::string detail;
    std::unique_ptr<GlyphRasteriser> rasteriser = openFreeTypeRasteriser(files, detail);
    if (!rasteriser) {
        error = detail +
                "; the Tahoma font comes with the Debian package fonts-wine (apt-get install fonts-wine)";
    }
    return rasteriser;
}

std::unique_ptr<GlyphRasteriser> openSystemGlyphRasteriser(std::string& error) {
    return openTahoma(debianTahoma, error);
}

} // namespace j2me::sys
