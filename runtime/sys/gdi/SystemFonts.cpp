#include "runtime/sys/SystemFonts.h"

#include "runtime/sys/gdi/GdiRasteriser.h"

namespace j2me::sys {

std::unique_ptr<GlyphRasteriser> openSystemGlyphRasteriser(std::string& error) {
    const std::string selected = selectedFaceName("Tahoma");
    if (selected != "Tahoma") {
        error = "the Tahoma font is not installed (the system offers " +
                (selected.empty() ? std::string("no face") : selected) + " in its place)";
        return nullptr;
    }
    return openGdiRasteriser();
}

} // namespace j2me::sys
