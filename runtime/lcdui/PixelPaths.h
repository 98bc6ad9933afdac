#pragma once
// The span loops behind every fill and image copy, in three sets: the plain loops the rasteriser
// first had (kept as the reference the others are tested against), a portable set (SSE2 on x86-64,
// plain loops elsewhere) and a set for processors with AVX2. The AVX2 code is compiled for that
// processor alone and chosen at run time, so one program runs on every x86-64 processor.

#include "runtime/lcdui/AlphaRuns.h"

#include <cstddef>
#include <cstdint>

namespace j2me {

enum class PixelPathKind { plain, portable, wide };

// Part of a block of an image with alpha drawn by its runs: `rows` destination rows from block row
// `firstRow` down (or, upwards, up), each the block's columns columnLow..columnHigh - 1 read
// rightwards (or, reversed, leftwards from columnHigh - 1).
struct BlockDraw {
    uint32_t* to;
    std::ptrdiff_t toStride;
    const uint32_t* from; // the block's top left source pixel
    std::ptrdiff_t fromStride;
    const BlockRuns* block;
    std::size_t firstRow;
    std::size_t rows;
    uint32_t columnLow, columnHigh;
    bool upwards;
    bool reversed;
};

struct PixelPaths {
    PixelPathKind kind;
    // Stores `value` into `count` pixels.
    void (*fill)(uint32_t* row, std::size_t count, uint32_t value);
    // Blends a colour whose alpha is neither 0 nor 255 over `count` pixels.
    void (*fillBlended)(uint32_t* row, std::size_t count, uint32_t color);
    // to[i] = from[i], the spans apart.
    void (*copy)(uint32_t* to, const uint32_t* from, std::size_t count);
    // `rows` rows of `count` pixels copied as by `copy`, each row `toStride` and `fromStride`
    // pixels after the one before.
    void (*copyRows)(uint32_t* to, std::ptrdiff_t toStride, const uint32_t* from, std::ptrdiff_t fromStride,
                     std::size_t count, std::size_t rows);
    // to[i] = from[i] | opaque alpha.
    void (*copyOpaque)(uint32_t* to, const uint32_t* from, std::size_t count);
    // to[i] = from[-i]: the span read leftwards from `from`, as a mirrored image is drawn.
    void (*copyReversed)(uint32_t* to, const uint32_t* from, std::size_t count);
    // to[i] = from[-i] | opaque alpha.
    void (*copyReversedOpaque)(uint32_t* to, const uint32_t* from, std::size_t count);
    // to[i] = blend(to[i], from[i]).
    void (*blend)(uint32_t* to, const uint32_t* from, std::size_t count);
    // to[i] = blend(to[i], from[-i]).
    void (*blendReversed)(uint32_t* to, const uint32_t* from, std::size_t count);
    // The block's opaque runs copied, its translucent ones blended, its clear gaps skipped.
    void (*drawBlock)(const BlockDraw& draw);
};

// The set in use: the AVX2 one when the processor has it, unless another was chosen.
const PixelPaths& pixelPaths();

// Whether this program has the AVX2 set and the processor (and its system) runs it.
bool widePixelPathsSupported();

// Chooses the set every drawing uses from now on (the tests hold the sets against each other);
// false, changing nothing, when the AVX2 set is asked for where it cannot run.
bool usePixelPaths(PixelPathKind kind);

} // namespace j2me
