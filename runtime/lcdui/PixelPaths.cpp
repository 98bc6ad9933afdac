/*
 * Fills, copies and blends spans of 32-bit pixels, and draws whole blocks from their alpha runs,
 * through one of three interchangeable sets of loops: plain scalar code, a portable set on SSE2
 * where there is one, and a wide set on AVX2. Each set is a constant table of functions.
 * pixelPaths hands out the chosen table, picking the best one the processor supports at its first
 * call, and usePixelPaths switches it by hand. In the reversed loops `from` points at the last
 * source pixel of the span and reading goes downwards, while `to` always runs upwards. Lengths and
 * strides count pixels, not bytes.
 */
#include "runtime/lcdui/PixelPaths.h"

#include "runtime/lcdui/Pixels.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// AVX2 code is compiled in on this platform whatever the build flags, because each function asks
// for the instructions itself; whether it may run is decided at run time.
#define VP_PIXELS_AVX2 1
#include <cpuid.h>
#include <immintrin.h>
#endif

namespace j2me {

namespace {

// The run loop of a block, for each set's own span loops, which it takes inlined.
template <auto copy, auto blend, auto copyReversed, auto blendReversed>
[[gnu::always_inline]] inline void drawBlockWith(const BlockDraw& draw) {
    // The span loops are template arguments, not pointers from the table, so each set can inline
    // its own into this loop. `from` is column 0 of the block's row 0, and `to` is the first pixel
    // of the first destination row. Destination pixels that no run covers are left untouched.
    const BlockRuns& block = *draw.block;
    const uint32_t low = draw.columnLow, high = draw.columnHigh;
    for (std::size_t r = 0; r < draw.rows; ++r) {
        // With `upwards` the source rows are read from firstRow towards 0 while the destination
        // still goes forward, which flips the block vertically. firstRow must then be at least
        // rows - 1.
        const std::size_t j = draw.upwards ? draw.firstRow - r : draw.firstRow + r;
        const uint32_t* from = draw.from + static_cast<std::ptrdiff_t>(j) * draw.fromStride;
        uint32_t* to = draw.to + static_cast<std::ptrdiff_t>(r) * draw.toStride;
        for (const AlphaRun& run : block.row(j)) {
            // The run is cut to the visible columns; one that lies wholly outside them ends up
            // with begin >= end and is skipped, which also keeps the unsigned length below from
            // wrapping.
            const uint32_t begin = std::max(run.begin, low), end = std::min(run.end, high);
            if (begin >= end) {
                continue;
            }
            const std::size_t length = end - begin;
            if (draw.reversed) {
                // Mirrored, source column c lands at high - 1 - c, so the run's last column comes
                // first. With columns 2..10 and a run 4..7 (ends exclusive), writing starts at to
                // + 3 and reads columns 6, 5, 4. Unmirrored, the same run would start at to + 2.
                uint32_t* at = to + (high - end);
                if (run.opaque) {
                    copyReversed(at, from + (end - 1), length);
                } else {
                    blendReversed(at, from + (end - 1), length);
                }
            } else if (run.opaque) {
                copy(to + (begin - low), from + begin, length);
            } else {
                blend(to + (begin - low), from + begin, length);
            }
        }
    }
}

// The loops the rasteriser had before the sets below: the reference they are tested against.
namespace plain {

void fill(uint32_t* row, std::size_t count, uint32_t value) {
    storeRun(row, count, value);
}

void fillBlended(uint32_t* row, std::size_t count, uint32_t color) {
    for (std::size_t i = 0; i < count; ++i) {
        row[i] = blend(row[i], color);
    }
}

void copy(uint32_t* to, const uint32_t* from, std::size_t count) {
    // memcpy needs the two spans not to overlap, and so do the other copies here.
    std::memcpy(to, from, count * sizeof(uint32_t));
}

void copyRows(uint32_t* to, std::ptrdiff_t toStride, const uint32_t* from, std::ptrdiff_t fromStride,
              std::size_t count, std::size_t rows) {
    for (std::size_t r = 0; r < rows; ++r) {
        std::memcpy(to + static_cast<std::ptrdiff_t>(r) * toStride,
                    from + static_cast<std::ptrdiff_t>(r) * fromStride, count * sizeof(uint32_t));
    }
}

void copyOpaque(uint32_t* to, const uint32_t* from, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        to[i] = from[i] | opaqueAlpha;
    }
}

void copyReversed(uint32_t* to, const uint32_t* from, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        to[i] = *(from - i);
    }
}

void copyReversedOpaque(uint32_t* to, const uint32_t* from, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        to[i] = *(from - i) | opaqueAlpha;
    }
}

void blendForward(uint32_t* to, const uint32_t* from, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        to[i] = blend(to[i], from[i]);
    }
}

void blendReversed(uint32_t* to, const uint32_t* from, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        to[i] = blend(to[i], *(from - i));
    }
}

void drawBlock(const BlockDraw& draw) {
    drawBlockWith<copy, blendForward, copyReversed, blendReversed>(draw);
}

// The initialisers follow the member order of PixelPaths. Most of the span loops share one
// signature, so two swapped entries would still compile and draw wrongly; the same holds for the
// other tables.
constexpr PixelPaths paths{
    PixelPathKind::plain, fill,         fillBlended,   copy,     copyRows, copyOpaque, copyReversed,
    copyReversedOpaque,   blendForward, blendReversed, drawBlock};

} // namespace plain

#if VP_PIXELS_SSE2
namespace portable {

using pixels_sse2::blend4;
using pixels_sse2::load;
using pixels_sse2::store;

// Turns the four pixels a, b, c, d into d, c, b, a.
__m128i reversed(__m128i value) {
    return _mm_shuffle_epi32(value, 0x1B);
}

void fill(uint32_t* row, std::size_t count, uint32_t value) {
    const __m128i v = _mm_set1_epi32(static_cast<int>(value));
    std::size_t i = 0;
    // Blocks of 16, then of 4, then single pixels: a count of 23 takes one pass of 16, one of 4
    // and three single stores.
    for (; i + 16 <= count; i += 16) {
        store(row + i, v);
        store(row + i + 4, v);
        store(row + i + 8, v);
        store(row + i + 12, v);
    }
    for (; i + 4 <= count; i += 4) {
        store(row + i, v);
    }
    for (; i < count; ++i) {
        row[i] = value;
    }
}

void fillBlended(uint32_t* row, std::size_t count, uint32_t color) {
    const __m128i source = _mm_set1_epi32(static_cast<int>(color));
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        store(row + i, blend4(load(row + i), source));
    }
    // The rest is blended pixel by pixel. A last block overlapping the previous one would blend
    // some pixels twice, since the result depends on what the destination already holds.
    for (; i < count; ++i) {
        row[i] = blend(row[i], color);
    }
}

// Short spans are the common case (a row of a tile), where the library's copy costs more in its
// call than in its moves; long ones go to the library, which knows the processor's best moves.
inline void copyShort(uint32_t* to, const uint32_t* from, std::size_t count) {
    std::size_t i = 0;
    for (; i + 16 <= count; i += 16) {
        // All four blocks are read before the first is written.
        const __m128i a = load(from + i), b = load(from + i + 4), c = load(from + i + 8),
                      d = load(from + i + 12);
        store(to + i, a);
        store(to + i + 4, b);
        store(to + i + 8, c);
        store(to + i + 12, d);
    }
    for (; i + 4 <= count; i += 4) {
        store(to + i, load(from + i));
    }
    for (; i < count; ++i) {
        to[i] = from[i];
    }
}

// In pixels, so 512 bytes; a span of exactly this length already goes to the library.
constexpr std::size_t longSpan = 128;

void copy(uint32_t* to, const uint32_t* from, std::size_t count) {
    if (count >= longSpan) {
        std::memcpy(to, from, count * sizeof(uint32_t));
    } else {
        copyShort(to, from, count);
    }
}

void copyRows(uint32_t* to, std::ptrdiff_t toStride, const uint32_t* from, std::ptrdiff_t fromStride,
              std::size_t count, std::size_t rows) {
    // All rows have the same length, so the choice between the two copies is made once for the
    // block.
    if (count >= longSpan) {
        plain::copyRows(to, toStride, from, fromStride, count, rows);
        return;
    }
    for (std::size_t r = 0; r < rows; ++r) {
        copyShort(to + static_cast<std::ptrdiff_t>(r) * toStride,
                  from + static_cast<std::ptrdiff_t>(r) * fromStride, count);
    }
}

void copyOpaque(uint32_t* to, const uint32_t* from, std::size_t count) {
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(opaqueAlpha));
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        // Only the alpha byte is forced to 255; the colour bytes pass through unchanged.
        store(to + i, _mm_or_si128(load(from + i), alpha));
    }
    for (; i < count; ++i) {
        to[i] = from[i] | opaqueAlpha;
    }
}

void copyReversed(uint32_t* to, const uint32_t* from, std::size_t count) {
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        // The block loaded covers from - i - 3 up to from - i, so after reversing, its first lane
        // is the pixel at from - i, the one that belongs at to[i].
        store(to + i, reversed(load(from - i - 3)));
    }
    for (; i < count; ++i) {
        to[i] = *(from - i);
    }
}

void copyReversedOpaque(uint32_t* to, const uint32_t* from, std::size_t count) {
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(opaqueAlpha));
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        store(to + i, _mm_or_si128(reversed(load(from - i - 3)), alpha));
    }
    for (; i < count; ++i) {
        to[i] = *(from - i) | opaqueAlpha;
    }
}

// One block of four source pixels: stored when all are opaque, skipped when all are clear.
void blendBlock(uint32_t* to, __m128i source) {
    const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(opaqueAlpha));
    const __m128i alpha = _mm_and_si128(source, alphaMask);
    // The byte mask has 16 bits, one for each byte of the block, so 0xFFFF means that all four
    // comparisons held. An opaque block is stored without reading the destination, and a clear one
    // neither reads nor writes it.
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, alphaMask)) == 0xFFFF) {
        store(to, source);
    } else if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, _mm_setzero_si128())) != 0xFFFF) {
        store(to, blend4(load(to), source));
    }
}

void blendForward(uint32_t* to, const uint32_t* from, std::size_t count) {
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        blendBlock(to + i, load(from + i));
    }
    for (; i < count; ++i) {
        to[i] = blend(to[i], from[i]);
    }
}

void blendReversed(uint32_t* to, const uint32_t* from, std::size_t count) {
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        blendBlock(to + i, reversed(load(from - i - 3)));
    }
    // At most three pixels are left, and they go through the scalar blend.
    for (; i < count; ++i) {
        to[i] = blend(to[i], *(from - i));
    }
}

void drawBlock(const BlockDraw& draw) {
    drawBlockWith<copy, blendForward, copyReversed, blendReversed>(draw);
}

constexpr PixelPaths paths{
    PixelPathKind::portable, fill,         fillBlended,   copy,     copyRows, copyOpaque, copyReversed,
    copyReversedOpaque,      blendForward, blendReversed, drawBlock};

} // namespace portable
#else
namespace portable {
// Without SSE2 the portable set is the plain loops, drawn by runs as on every other processor.
constexpr PixelPaths paths{
    PixelPathKind::portable, plain::fill,          plain::fillBlended,  plain::copy,
    plain::copyRows,         plain::copyOpaque,    plain::copyReversed, plain::copyReversedOpaque,
    plain::blendForward,     plain::blendReversed, plain::drawBlock};
} // namespace portable
#endif

#if VP_PIXELS_AVX2
namespace wide {

// Turns on AVX2 for one function only, so the rest of the file still runs on processors without
// it. Every function using the 256-bit intrinsics needs it, including drawBlock, as the loops
// could not be inlined into a caller that lacks the target.
#define VP_AVX2 __attribute__((target("avx2")))

VP_AVX2 inline __m256i load8(const uint32_t* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}
VP_AVX2 inline void store8(uint32_t* p, __m256i value) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), value);
}
VP_AVX2 inline __m256i reversed8(__m256i value) {
    // _mm256_set_epi32 takes the highest lane first, so lane 0 gets index 7 and lane 7 gets index
    // 0. The permute crosses the two 128-bit halves, which an in-half shuffle would not.
    return _mm256_permutevar8x32_epi32(value, _mm256_set_epi32(0, 1, 2, 3, 4, 5, 6, 7));
}
VP_AVX2 inline __m256i opaque8() {
    return _mm256_set1_epi32(static_cast<int>(opaqueAlpha));
}

// The first `count` lanes (below 8) of a block; masked loads leave the other lanes 0, a clear
// pixel, and masked stores leave their pixels alone.
VP_AVX2 inline __m256i firstLanes(std::size_t count) {
    // Lane n is set when count > n: a count of 3 sets lanes 0, 1 and 2, and a count of 0 sets
    // none.
    return _mm256_cmpgt_epi32(_mm256_set1_epi32(static_cast<int>(count)),
                              _mm256_set_epi32(7, 6, 5, 4, 3, 2, 1, 0));
}
VP_AVX2 inline __m256i lastLanes(std::size_t count) {
    // Lane n is set when n > 7 - count: a count of 3 sets lanes 5, 6 and 7. The reversed loops
    // need these, because their block ends at the first pixel to be read.
    return _mm256_cmpgt_epi32(_mm256_set_epi32(7, 6, 5, 4, 3, 2, 1, 0),
                              _mm256_set1_epi32(static_cast<int>(7 - count)));
}

// The blend rule for eight pixels, lane for lane the arithmetic of the four-pixel form, so both
// give the same bytes.
VP_AVX2 inline __m256i mixChannels8(__m256i destination, __m256i source) {
    const __m256i full = _mm256_set1_epi16(255);
    // Each pixel is four 16-bit channels with alpha on top; the two shuffles copy that alpha into
    // all four channels of its pixel.
    const __m256i alpha = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(source, 0xFF), 0xFF);
    __m256i x = _mm256_add_epi16(_mm256_mullo_epi16(destination, _mm256_sub_epi16(full, alpha)),
                                 _mm256_mullo_epi16(source, alpha));
    // Divides by 255 with rounding, without a division. For destination 100, source 200 and alpha
    // 128 the sum is 12700 + 25600 + 127 = 38427, and (38427 + 1 + 150) >> 8 gives 150. The
    // largest sum is 255 * 255 + 127 = 65152, and the last additions raise it to 65407, so the
    // unsigned 16-bit lanes never overflow.
    x = _mm256_add_epi16(x, _mm256_set1_epi16(127));
    return _mm256_srli_epi16(
        _mm256_add_epi16(_mm256_add_epi16(x, _mm256_set1_epi16(1)), _mm256_srli_epi16(x, 8)), 8);
}

VP_AVX2 inline __m256i blend8(__m256i destination, __m256i source) {
    const __m256i zero = _mm256_setzero_si256();
    // Unpacking and packing both work within each 128-bit half, so the pack further down puts the
    // pixels back in their original order.
    const __m256i low =
        mixChannels8(_mm256_unpacklo_epi8(destination, zero), _mm256_unpacklo_epi8(source, zero));
    const __m256i high =
        mixChannels8(_mm256_unpackhi_epi8(destination, zero), _mm256_unpackhi_epi8(source, zero));
    // Every mixed pixel comes out with alpha 255. Lanes whose source is clear take the destination
    // back whole, its alpha byte included, which also covers the zero lanes of a masked load.
    const __m256i mixed = _mm256_or_si256(_mm256_packus_epi16(low, high), opaque8());
    const __m256i clear = _mm256_cmpeq_epi32(_mm256_and_si256(source, opaque8()), zero);
    return _mm256_blendv_epi8(mixed, destination, clear);
}

// Four aligned stores a pass, with one unaligned store at each end.
// Fills of a screen or more go to the string store, which writes whole cache lines without
// reading them first, as the library's memset does at that size.
constexpr std::size_t largeFill = 16384;

VP_AVX2 void fill(uint32_t* row, std::size_t count, uint32_t value) {
    // The two end stores below each write eight pixels inside the span, so shorter spans must be
    // handled apart.
    if (count < 8) {
        for (std::size_t i = 0; i < count; ++i) {
            row[i] = value;
        }
        return;
    }
    if (count >= largeFill) {
        storeRun(row, count, value);
        return;
    }
    const __m256i v = _mm256_set1_epi32(static_cast<int>(value));
    uint32_t* const end = row + count;
    store8(row, v);
    store8(end - 8, v);
    // p is the first 32-byte boundary above row, at most eight pixels on, and last is the final
    // boundary not beyond end. The two unaligned stores cover what lies outside them. With row at
    // address 40 and 20 pixels, end is 120: the head store covers bytes 40 to 71, one aligned
    // store 64 to 95, and the tail store 88 to 119.
    auto* p = reinterpret_cast<__m256i*>((reinterpret_cast<uintptr_t>(row) + 32) & ~uintptr_t{31});
    auto* const last = reinterpret_cast<__m256i*>(reinterpret_cast<uintptr_t>(end) & ~uintptr_t{31});
    for (; p + 4 <= last; p += 4) {
        _mm256_store_si256(p, v);
        _mm256_store_si256(p + 1, v);
        _mm256_store_si256(p + 2, v);
        _mm256_store_si256(p + 3, v);
    }
    for (; p < last; ++p) {
        _mm256_store_si256(p, v);
    }
}

VP_AVX2 void fillBlended(uint32_t* row, std::size_t count, uint32_t color) {
    const __m256i source = _mm256_set1_epi32(static_cast<int>(color));
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        store8(row + i, blend8(load8(row + i), source));
    }
    // Up to seven pixels are left for the scalar blend; unlike in fill, the end may not overlap
    // the last block, as those pixels would be blended twice.
    for (; i < count; ++i) {
        row[i] = blend(row[i], color);
    }
}

// The copies depend on the source alone, so the last block may overlap the one before it.
VP_AVX2 inline void copyShort(uint32_t* to, const uint32_t* from, std::size_t count) {
    if (count < 8) {
        if (count >= 4) {
            // Two blocks of four cover 4 to 7 pixels by overlapping: for 5 pixels they are 0..3
            // and 1..4.
            const __m128i head = pixels_sse2::load(from), tail = pixels_sse2::load(from + count - 4);
            pixels_sse2::store(to, head);
            pixels_sse2::store(to + count - 4, tail);
        } else {
            // For 0 to 3 pixels, masked lanes are neither read nor written, so nothing beyond the
            // span is touched and an empty span does nothing.
            const __m256i lanes = firstLanes(count);
            _mm256_maskstore_epi32(reinterpret_cast<int*>(to), lanes,
                                   _mm256_maskload_epi32(reinterpret_cast<const int*>(from), lanes));
        }
        return;
    }
    std::size_t i = 0;
    for (; i + 32 <= count; i += 32) {
        const __m256i a = load8(from + i), b = load8(from + i + 8), c = load8(from + i + 16),
                      d = load8(from + i + 24);
        store8(to + i, a);
        store8(to + i + 8, b);
        store8(to + i + 16, c);
        store8(to + i + 24, d);
    }
    for (; i + 8 <= count; i += 8) {
        store8(to + i, load8(from + i));
    }
    if (i < count) {
        // The last block is moved back to end at the span's end: for 35 pixels it copies 27..34
        // after the pass over 0..31. The count is at least 8 here, so it never starts before the
        // span.
        store8(to + count - 8, load8(from + count - 8));
    }
}

constexpr std::size_t longSpan = 128;

VP_AVX2 void copy(uint32_t* to, const uint32_t* from, std::size_t count) {
    if (count >= longSpan) {
        std::memcpy(to, from, count * sizeof(uint32_t));
    } else {
        copyShort(to, from, count);
    }
}

VP_AVX2 void copyRows(uint32_t* to, std::ptrdiff_t toStride, const uint32_t* from, std::ptrdiff_t fromStride,
                      std::size_t count, std::size_t rows) {
    if (count >= longSpan) {
        plain::copyRows(to, toStride, from, fromStride, count, rows);
        return;
    }
    for (std::size_t r = 0; r < rows; ++r) {
        copyShort(to + static_cast<std::ptrdiff_t>(r) * toStride,
                  from + static_cast<std::ptrdiff_t>(r) * fromStride, count);
    }
}

VP_AVX2 void copyOpaque(uint32_t* to, const uint32_t* from, std::size_t count) {
    if (count < 8) {
        plain::copyOpaque(to, from, count);
        return;
    }
    for (std::size_t i = 0; i + 8 <= count; i += 8) {
        store8(to + i, _mm256_or_si256(load8(from + i), opaque8()));
    }
    // Runs for every count, so when the count is a multiple of 8 it writes the last block a second
    // time with the same pixels.
    store8(to + count - 8, _mm256_or_si256(load8(from + count - 8), opaque8()));
}

VP_AVX2 void copyReversed(uint32_t* to, const uint32_t* from, std::size_t count) {
    if (count < 8) {
        // The span lies in the last lanes of the block that ends at `from`.
        const __m256i source =
            _mm256_maskload_epi32(reinterpret_cast<const int*>(from - 7), lastLanes(count));
        // For a count of 3, lanes 5 to 7 hold from - 2, from - 1 and from; reversed, they fill
        // lanes 0 to 2 in the order from, from - 1, from - 2. The block may begin before the
        // source row, but the masked lanes are not read.
        _mm256_maskstore_epi32(reinterpret_cast<int*>(to), firstLanes(count), reversed8(source));
        return;
    }
    std::size_t i = 0;
    for (; i + 32 <= count; i += 32) {
        const __m256i a = load8(from - i - 7), b = load8(from - i - 15), c = load8(from - i - 23),
                      d = load8(from - i - 31);
        store8(to + i, reversed8(a));
        store8(to + i + 8, reversed8(b));
        store8(to + i + 16, reversed8(c));
        store8(to + i + 24, reversed8(d));
    }
    for (; i + 8 <= count; i += 8) {
        store8(to + i, reversed8(load8(from - i - 7)));
    }
    if (i < count) {
        // from - (count - 1) is the lowest source pixel of the span, so this block holds the last
        // eight pixels to be written and ends at to + count - 1 once reversed.
        store8(to + count - 8, reversed8(load8(from - (count - 1))));
    }
}

VP_AVX2 void copyReversedOpaque(uint32_t* to, const uint32_t* from, std::size_t count) {
    if (count < 8) {
        plain::copyReversedOpaque(to, from, count);
        return;
    }
    for (std::size_t i = 0; i + 8 <= count; i += 8) {
        store8(to + i, _mm256_or_si256(reversed8(load8(from - i - 7)), opaque8()));
    }
    store8(to + count - 8, _mm256_or_si256(reversed8(load8(from - (count - 1))), opaque8()));
}

// One block of eight source pixels: stored when all are opaque, skipped when all are clear.
VP_AVX2 inline void blendBlock8(uint32_t* to, __m256i source) {
    const __m256i alpha = _mm256_and_si256(source, opaque8());
    // The mask has one bit for each of the 32 bytes, so all bits set reads as -1 in the signed
    // result.
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(alpha, opaque8())) == -1) {
        store8(to, source);
    } else if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(alpha, _mm256_setzero_si256())) != -1) {
        store8(to, blend8(load8(to), source));
    }
}

// The soft edge of a sprite is a few pixels wide: a short span is one masked block.
VP_AVX2 inline void blendLastBlock(uint32_t* to, __m256i source, __m256i lanes) {
    auto* at = reinterpret_cast<int*>(to);
    _mm256_maskstore_epi32(at, lanes, blend8(_mm256_maskload_epi32(at, lanes), source));
}

VP_AVX2 void blendForward(uint32_t* to, const uint32_t* from, std::size_t count) {
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        blendBlock8(to + i, load8(from + i));
    }
    if (i < count) {
        // The rest is done in one masked block and not by an overlapping one, which would blend
        // some destination pixels twice.
        const __m256i lanes = firstLanes(count - i);
        blendLastBlock(to + i, _mm256_maskload_epi32(reinterpret_cast<const int*>(from + i), lanes), lanes);
    }
}

VP_AVX2 void blendReversed(uint32_t* to, const uint32_t* from, std::size_t count) {
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        blendBlock8(to + i, reversed8(load8(from - i - 7)));
    }
    if (i < count) {
        // The rest lies in the last lanes of the block that ends at from - i.
        const __m256i source =
            _mm256_maskload_epi32(reinterpret_cast<const int*>(from - i - 7), lastLanes(count - i));
        // The source is masked at its last lanes but the destination at its first ones, because
        // reversing moves the pixels from one end of the block to the other.
        blendLastBlock(to + i, reversed8(source), firstLanes(count - i));
    }
}

VP_AVX2 void drawBlock(const BlockDraw& draw) {
    drawBlockWith<copy, blendForward, copyReversed, blendReversed>(draw);
}

#undef VP_AVX2

constexpr PixelPaths paths{
    PixelPathKind::wide, fill,         fillBlended,   copy,     copyRows, copyOpaque, copyReversed,
    copyReversedOpaque,  blendForward, blendReversed, drawBlock};

// AVX2 needs the processor's instructions and a system that saves the wide registers.
bool processorRunsAvx2() {
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx)) {
        return false;
    }
    // Bit 27 says the system has enabled xgetbv and bit 28 that the processor has AVX. This must
    // be tested first, since xgetbv is an invalid instruction while bit 27 is clear.
    const bool osSavesState = (ecx & (1u << 27)) != 0 && (ecx & (1u << 28)) != 0;
    if (!osSavesState) {
        return false;
    }
    unsigned low = 0, high = 0;
    __asm__("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
    // Bits 1 and 2 of the register read are the SSE and AVX state; both must be saved by the
    // system, or a task switch could lose the upper halves of the wide registers.
    if ((low & 0x6u) != 0x6u) {
        return false;
    }
    // The AVX2 flag is bit 5 of ebx in leaf 7. The call returns 0 when the processor does not have
    // that leaf, which counts as unsupported.
    return __get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx) && (ebx & (1u << 5)) != 0;
}

} // namespace wide
#endif

const PixelPaths& portablePaths() {
    return portable::paths;
}

// Null until the first pixelPaths or a successful usePixelPaths; afterwards it points at one of
// the constant tables, which live as long as the program.
const PixelPaths* chosenPaths = nullptr;

} // namespace

bool widePixelPathsSupported() {
#if VP_PIXELS_AVX2
    // The processor is asked once, at the first call, and the answer is kept.
    static const bool supported = wide::processorRunsAvx2();
    return supported;
#else
    return false;
#endif
}

const PixelPaths& pixelPaths() {
    // A set picked earlier by usePixelPaths is kept; the automatic choice is made only when there
    // is none. A caller that holds on to the returned reference goes on using that table after a
    // later switch.
    if (chosenPaths == nullptr) {
#if VP_PIXELS_AVX2
        chosenPaths = widePixelPathsSupported() ? &wide::paths : &portablePaths();
#else
        chosenPaths = &portablePaths();
#endif
    }
    return *chosenPaths;
}

bool usePixelPaths(PixelPathKind kind) {
    switch (kind) {
    case PixelPathKind::plain:
        chosenPaths = &plain::paths;
        return true;
    case PixelPathKind::portable:
        chosenPaths = &portablePaths();
        return true;
    case PixelPathKind::wide:
#if VP_PIXELS_AVX2
        if (widePixelPathsSupported()) {
            chosenPaths = &wide::paths;
            return true;
        }
#endif
        // Asking for the wide set where it cannot run returns false and leaves the current choice
        // as it was.
        return false;
    }
    return false;
}

} // namespace j2me
