#pragma once
// PNG decoding into 0xAARRGGBB pixels.

#include "runtime/sys/Result.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace j2me {

// Decodes one PNG file held in memory: every standard colour type and bit depth, with or without
// Adam7 interlace. Pixels are rows top to bottom, alpha in the top byte, colour not premultiplied;
// 16-bit samples keep their high byte. `hasAlpha` is true for colour types with alpha and for any
// image with a tRNS chunk. CRCs are not checked and unrecognised chunks and filter types are
// tolerated.
struct PngPicture {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> pixels;
    bool hasAlpha = false;
};
sys::Result<PngPicture> decodePng(std::span<const uint8_t> bytes);

struct PngSize {
    int32_t width = 0;
    int32_t height = 0;
};

// The size decodePng would give the picture, read from its header alone (nothing is inflated);
// fails when decodePng would fail on the header already.
sys::Result<PngSize> readPngSize(std::span<const uint8_t> bytes);

struct PngImageInfo {
    int32_t width = 0;
    int32_t height = 0;
    bool hasAlpha = false;
};

// Takes a decoded picture a band of rows at a time.
class PngRowSink {
public:
    virtual ~PngRowSink() = default;
    // Once, after the image data has been decoded and checked whole, before any rows; false stops.
    virtual bool begin(const PngImageInfo& info) = 0;
    // The next whole rows, top to bottom, as decodePng's pixels; false stops.
    virtual bool rows(std::span<const uint32_t> pixels) = 0;
};

// About this many pixels go to a sink at a time (at least one row; an interlaced image goes whole).
inline constexpr std::size_t pngBandPixels = 65536;

// As decodePng, for a picture that need not be held whole (a file converter): the pixels go to
// `sink` in bands. A damaged file fails before `begin`, so the sink sees all of a picture or
// nothing; it fails also when the sink stops, with the text sinkStoppedText.
inline constexpr const char* sinkStoppedText = "the PNG rows were not taken";
sys::Result<void> decodePngRows(std::span<const uint8_t> bytes, PngRowSink& sink);

} // namespace j2me
