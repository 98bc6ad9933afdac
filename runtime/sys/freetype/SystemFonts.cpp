/*
 * Opens FreeType drawing over two fixed Tahoma files, and adds an install hint when that fails.
 */
#include "runtime/sys/SystemFonts.h"

#include "runtime/sys/freetype/FreeTypeRasteriser.h"

namespace j2me::sys {

// Has external linkage despite const, because the included header declares it extern first.
const FontFiles debianTahoma{"/usr/share/wine/fonts/tahoma.ttf", "/usr/share/wine/fonts/tahomabd.ttf"};

Result<std::unique_ptr<GlyphRasteriser>> openTahoma(const FontFiles& files) {
    Result<std::unique_ptr<GlyphRasteriser>> rasteriser = openFreeTypeRasteriser(files);
    if (!rasteriser) {
        // The original text stays in front, so an unreadable file's path still shows.
        return makeError(
            rasteriser.errorText() +
            "; the Tahoma font comes with the Debian package fonts-wine (apt-get install fonts-wine)");
    }
    return rasteriser;
}

Result<std::unique_ptr<GlyphRasteriser>> openSystemGlyphRasteriser() {
    return openTahoma(debianTahoma);
}

} // namespace j2me::sys
