/*
 * Opens the system glyph rasteriser by handing two fixed font paths to the FreeType loader.
 */
#include "runtime/sys/SystemFonts.h"

#include "runtime/sys/freetype/FreeTypeRasteriser.h"

namespace j2me::sys {

// Debian's fonts-wine package carries a free Tahoma in both weights.
std::unique_ptr<GlyphRasteriser> openSystemGlyphRasteriser(std::string& error) {
    const FontFiles files{"/usr/share/wine/fonts/tahoma.ttf", "/usr/share/wine/fonts/tahomabd.ttf"};
    std::string detail;
    std::unique_ptr<GlyphRasteriser> rasteriser = openFreeTypeRasteriser(files, detail);
    if (!rasteriser) {
        // Written only on failure; after a success `error` still holds whatever the caller had in
        // it.
        error = detail +
                "; the Tahoma font comes with the Debian package fonts-wine (apt-get install fonts-wine)";
    }
    return rasteriser;
}

} // namespace j2me::sys
