#pragma once
// The pixel write rules every drawing operation shares. Pixels are 0xAARRGGBB, not premultiplied.

#include <cstddef>
#include <cstdint>

namespace j2me {

inline constexpr uint32_t opaqueAlpha = 0xFF000000u;

// floor(x / 255) for 0 <= x < 65535, without a division: the quotient is at most 256, and adding
// x >> 8 (with one more) pushes x over the next multiple of 256 exactly when it has reached the
// next multiple of 255.
constexpr uint32_t divideBy255(uint32_t x) {
    return (x + 1 + (x >> 8)) >> 8;
}

// Writes colour `source` onto `destination`: opaque colours replace it, fully transparent ones
// leave it, the rest mix each channel as (D * (255 - A) + S * A + 127) / 255 and give an opaque
// pixel. Red and blue are mixed together in two 16-bit lanes of one word; every lane stays below
// 65536, so no carry crosses into the next lane.
constexpr uint32_t blend(uint32_t destination, uint32_t source) {
    const uint32_t alpha = source >> 24;
    if (alpha == 255) {
        return source;
    }
    if (alpha == 0) {
        return destination;
    }
    const uint32_t keep = 255 - alpha;
    uint32_t redBlue = (destination & 0x00FF00FFu) * keep + (source & 0x00FF00FFu) * alpha + 0x007F007Fu;
    redBlue = ((redBlue + 0x00010001u + ((redBlue >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    const uint32_t green =
        divideBy255(((destination >> 8) & 0xFFu) * keep + ((source >> 8) & 0xFFu) * alpha + 127);
    return opaqueAlpha | redBlue | (green << 8);
}

// Writes one colour over `count` pixels: a plain fill when it is opaque.
inline void fillSpan(uint32_t* row, std::size_t count, uint32_t color) {
    const uint32_t alpha = color >> 24;
    if (alpha == 255) {
        for (std::size_t i = 0; i < count; ++i) {
            row[i] = color;
        }
    } else if (alpha != 0) {
        for (std::size_t i = 0; i < count; ++i) {
            row[i] = blend(row[i], color);
        }
    }
}

// Copies `count` source pixels as opaque (their alpha byte forced to 255).
inline void copySpanOpaque(uint32_t* destination, const uint32_t* source, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        destination[i] = source[i] | opaqueAlpha;
    }
}

// Blends `count` source pixels, each by its own alpha.
inline void blendSpan(uint32_t* destination, const uint32_t* source, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        destination[i] = blend(destination[i], source[i]);
    }
}

} // namespace j2me
