#pragma once
// Characters drawn by FreeType from TrueType files, the way the Windows text renderer draws a
// face without anti-aliasing: native hinting, metrics from the face's Windows ascent and descent,
// and a slanted outline for italic when the face has no italic of its own.

#include "runtime/sys/GlyphRasteriser.h"
#include "runtime/sys/Result.h"

#include <memory>
#include <string>

namespace j2me::sys {

struct FontFiles {
    std::string regular; // used for weight 400
    std::string bold;    // used for weight 700
};

// Reads and checks both files; "cannot read font file " + path (or "cannot use ...") when one
// fails. Every face request is served from these two files.
Result<std::unique_ptr<GlyphRasteriser>> openFreeTypeRasteriser(const FontFiles& files);

} // namespace j2me::sys

namespace j2me::sys {

// Where Debian's fonts-wine package puts the Tahoma files.
extern const FontFiles debianTahoma;

// openFreeTypeRasteriser for the Tahoma files, its failure message extended by how to install them.
Result<std::unique_ptr<GlyphRasteriser>> openTahoma(const FontFiles& files);

} // namespace j2me::sys
