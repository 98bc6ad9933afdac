#pragma once
// Characters drawn by the Windows text renderer (GDI) without anti-aliasing: each face is a font
// handle selected into a memory device context with a 32-bit DIB section of three em heights by
// two, into which one character at a time is drawn white on black.

#include "runtime/sys/GlyphRasteriser.h"

#include <memory>
#include <string>

namespace j2me::sys {

std::unique_ptr<GlyphRasteriser> openGdiRasteriser();

// The name of the face GDI actually selects for the request's face name (Windows substitutes
// another face when the named one is not installed).
std::string selectedFaceName(const std::string& requestedFace);

// Makes the TrueType file's faces available to this process only, as if installed; false when
// the system refuses the file.
bool addPrivateFontFile(const std::string& path);

} // namespace j2me::sys
