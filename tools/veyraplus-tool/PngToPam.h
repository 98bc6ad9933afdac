#pragma once
// The tool's PNG command: a PNG file decoded by the game's own decoder and written as a PAM file
// with RGB_ALPHA tuples (what `pngtopam -alphapam` writes for the same file).

#include "runtime/sys/Result.h"

#include <cstdint>
#include <string>

namespace veyratool {

// What a converted picture was; a failure's text is for standard error.
struct PamPicture {
    int32_t width = 0;
    int32_t height = 0;
    bool hasAlpha = false;
};

// Decodes the PNG at `inPath` and writes the PAM at `outPath` a band of rows at a time, so neither
// the picture nor the PAM is ever held whole. A PNG that cannot be decoded leaves no output file,
// nor does a write that fails half-way.
j2me::sys::Result<PamPicture> convertPngToPam(const std::string& inPath, const std::string& outPath);

} // namespace veyratool
