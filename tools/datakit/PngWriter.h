#pragma once
// PNG files of every colour type and bit depth, plain or Adam7-interlaced, with the row filter
// chosen per row, and the palette chunks the game swaps into its sprite sheets.

#include "tools/datakit/Bytes.h"
#include "tools/datakit/Errors.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace datakit {

enum class PngColour : uint8_t { Grey = 0, Rgb = 2, Indexed = 3, GreyAlpha = 4, Rgba = 6 };

struct PngImage {
    int32_t width = 0;
    int32_t height = 0;
    PngColour colour = PngColour::Rgba;
    int bitDepth = 8;
    // width × height × channels samples, rows top to bottom, each below 2^bitDepth; for Indexed
    // the palette index of each pixel.
    std::vector<uint16_t> samples;
    // Indexed only: the colours as 0xAARRGGBB; entries with alpha below 255 produce a tRNS chunk.
    std::vector<uint32_t> palette;
    // Grey or Rgb only: the one sample value (grey) or triple drawn transparent (a tRNS chunk).
    std::optional<std::array<uint16_t, 3>> transparentKey;
    bool interlaced = false;
    std::size_t idatChunkSize = 0; // 0: all image data in one IDAT chunk
};

int channelCount(PngColour colour);

Result<Bytes> encodePng(const PngImage& image);

// An indexed image at the smallest bit depth that holds the palette.
PngImage indexedImage(int32_t width, int32_t height, std::vector<uint8_t> indices,
                      std::vector<uint32_t> palette);

// The smallest faithful form of 0xAARRGGBB pixels: indexed when at most 256 colours occur (in
// order of first appearance), else RGB when every pixel is opaque, else RGBA.
PngImage compactImage(int32_t width, int32_t height, const std::vector<uint32_t>& pixels);

// A palette as the game keeps it in a resource: the PLTE chunk's data (three bytes per colour)
// followed by the chunk's CRC, ready to be exchanged with the same bytes of a sprite sheet.
Bytes paletteChunkData(const std::vector<uint32_t>& colours);

} // namespace datakit
