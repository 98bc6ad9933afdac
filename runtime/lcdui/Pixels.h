#pragma once
// The pixel write rules every drawing operation shares. Pixels are 0xAARRGGBB, not premultiplied.

#include "runtime/lcdui/PixelPaths.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

// Every x86-64 processor has SSE2; elsewhere the plain loops below do the same work.
#if defined(__SSE2__) || defined(_M_X64)
#define VP_PIXELS_SSE2 1
#include <emmintrin.h>
#endif
#if defined(_MSC_VER) && defined(_M_X64)
#include <intrin.h>
#endif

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

#if VP_PIXELS_SSE2
namespace pixels_sse2 {

// The blend rule for four pixels at once, each channel in a 16-bit lane: no lane exceeds
// 255 * 255 + 127 + 1 + 254 < 65536, so the division-free quotient is exact here too.
inline __m128i mixChannels(__m128i destination, __m128i source) {
    const __m128i full = _mm_set1_epi16(255);
    const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(source, 0xFF), 0xFF);
    __m128i x = _mm_add_epi16(_mm_mullo_epi16(destination, _mm_sub_epi16(full, alpha)),
                              _mm_mullo_epi16(source, alpha));
    x = _mm_add_epi16(x, _mm_set1_epi16(127));
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8)), 8);
}

inline __m128i blend4(__m128i destination, __m128i source) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(opaqueAlpha));
    const __m128i low = mixChannels(_mm_unpacklo_epi8(destination, zero), _mm_unpacklo_epi8(source, zero));
    const __m128i high = mixChannels(_mm_unpackhi_epi8(destination, zero), _mm_unpackhi_epi8(source, zero));
    const __m128i mixed = _mm_or_si128(_mm_packus_epi16(low, high), alphaMask);
    // Fully transparent source pixels leave the destination as it was, alpha included.
    const __m128i clear = _mm_cmpeq_epi32(_mm_and_si128(source, alphaMask), zero);
    return _mm_or_si128(_mm_and_si128(clear, destination), _mm_andnot_si128(clear, mixed));
}

inline __m128i load(const uint32_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
inline void store(uint32_t* p, __m128i value) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), value);
}

} // namespace pixels_sse2
#endif

// Stores one value into `count` pixels. On x86 the string store instruction does it with the
// widest stores the processor has, as the library's memset does; no build flag can promise more
// than SSE2 to the plain loop.
inline void storeRun(uint32_t* row, std::size_t count, uint32_t value) {
#if defined(_MSC_VER) && defined(_M_X64)
    __stosd(reinterpret_cast<unsigned long*>(row), value, count);
#elif (defined(__GNUC__) || defined(__clang__)) && defined(__x86_64__)
    asm volatile("rep stosl" : "+D"(row), "+c"(count) : "a"(value) : "memory");
#else
    for (std::size_t i = 0; i < count; ++i) {
        row[i] = value;
    }
#endif
}

// Writes one colour over `count` pixels: a plain fill when it is opaque.
inline void fillSpan(uint32_t* row, std::size_t count, uint32_t color) {
    const uint32_t alpha = color >> 24;
    if (alpha == 255) {
        pixelPaths().fill(row, count, color);
    } else if (alpha != 0) {
        pixelPaths().fillBlended(row, count, color);
    }
}

// Are all `count` pixels opaque? Four running ANDs keep both loads of a cycle busy.
inline bool allOpaque(const uint32_t* pixels, std::size_t count) {
    std::size_t i = 0;
    uint32_t common = opaqueAlpha;
#if VP_PIXELS_SSE2
    __m128i a = _mm_set1_epi32(-1), b = a, c = a, d = a;
    for (; i + 16 <= count; i += 16) {
        a = _mm_and_si128(a, pixels_sse2::load(pixels + i));
        b = _mm_and_si128(b, pixels_sse2::load(pixels + i + 4));
        c = _mm_and_si128(c, pixels_sse2::load(pixels + i + 8));
        d = _mm_and_si128(d, pixels_sse2::load(pixels + i + 12));
    }
    alignas(16) uint32_t lanes[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes),
                    _mm_and_si128(_mm_and_si128(a, b), _mm_and_si128(c, d)));
    common &= lanes[0] & lanes[1] & lanes[2] & lanes[3];
#endif
    for (; i < count; ++i) {
        common &= pixels[i];
    }
    return common == opaqueAlpha;
}

// Copies `count` source pixels as opaque (their alpha byte forced to 255). The copy itself goes
// through the library's memmove, which uses the widest moves the processor has (and allows an
// image drawn onto itself); the pixels are then still in the nearest cache, so finding the rare
// ones that are not opaque costs little.
inline void copySpanOpaque(uint32_t* destination, const uint32_t* source, std::size_t count) {
    if (count == 0) {
        return;
    }
    std::memmove(destination, source, count * sizeof(uint32_t));
    if (allOpaque(destination, count)) {
        return;
    }
    for (std::size_t i = 0; i < count; ++i) {
        destination[i] |= opaqueAlpha;
    }
}

// Blends `count` source pixels, each by its own alpha. Runs of opaque or fully transparent
// pixels (most of a sprite) are stored or skipped four at a time.
inline void blendSpan(uint32_t* destination, const uint32_t* source, std::size_t count) {
    std::size_t i = 0;
#if VP_PIXELS_SSE2
    const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(opaqueAlpha));
    const __m128i zero = _mm_setzero_si128();
    for (; i + 4 <= count; i += 4) {
        const __m128i value = pixels_sse2::load(source + i);
        const __m128i alpha = _mm_and_si128(value, alphaMask);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, alphaMask)) == 0xFFFF) {
            pixels_sse2::store(destination + i, value);
        } else if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, zero)) != 0xFFFF) {
            pixels_sse2::store(destination + i,
                               pixels_sse2::blend4(pixels_sse2::load(destination + i), value));
        }
    }
#endif
    for (; i < count; ++i) {
        destination[i] = blend(destination[i], source[i]);
    }
}

} // namespace j2me
