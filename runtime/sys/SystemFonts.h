#pragma once
// The system's own character drawing for the runtime's fonts, written once per platform.

#include "runtime/sys/GlyphRasteriser.h"
#include "runtime/sys/Result.h"

#include <memory>
#include <string>

namespace j2me::sys {

// The rasteriser over the platform's copy of the Tahoma face, or a message naming what is missing
// and how to install it.
Result<std::unique_ptr<GlyphRasteriser>> openSystemGlyphRasteriser();

} // namespace j2me::sys
