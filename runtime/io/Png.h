#pragma once
// PNG decoding into 0xAARRGGBB pixels.

#include <cstdint>
#include <span>
#include <vector>

namespace j2me {

// Decodes one PNG file held in memory: every standard colour type and bit depth, with or without
// Adam7 interlace. Pixels are rows top to bottom, alpha in the top byte, colour not premultiplied;
// 16-bit samples keep their high byte. `hasAlpha` is true for colour types with alpha and for any
// image with a tRNS chunk. On false the outputs are not to be used. CRCs are not checked and
// unrecognised chunks and filter types are tolerated.
bool decodePng(std::span<const uint8_t> bytes, int32_t& width, int32_t& height, std::vector<uint32_t>& pixels,
               bool& hasAlpha);

} // namespace j2me
