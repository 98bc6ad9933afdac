/*
 * Cuts rows of 32-bit pixels into runs of opaque and translucent pixels, leaving clear stretches
 * out. The constructor sends each row through addRow, which appends to one shared list, while
 * rowStart_ marks where each row's runs begin. cutBlock clips those runs to a rectangle, and
 * mirrored keeps a left-to-right reversed copy with runs of its own.
 */
#include "runtime/lcdui/AlphaRuns.h"

#include <algorithm>
#include <bit>

namespace j2me {

namespace {

enum class Coverage { clear, translucent, opaque };

// The top byte is alpha: 0 is clear, 255 opaque, and 1 to 254 translucent.
Coverage coverageOf(uint32_t pixel) {
    const uint32_t alpha = pixel >> 24;
    return alpha == 255 ? Coverage::opaque : alpha == 0 ? Coverage::clear : Coverage::translucent;
}

// Runs shorter than this between translucent pixels are blended with them: a call per run costs
// more than blending a few pixels that needed none.
constexpr uint32_t shortestOwnRun = 8;

} // namespace

// Sizes blocks_ to a power of two from 16 to 4096, about one per 128 pixels: 200 by 100 gives
// 20000 / 128 = 156, rounded up to 256.
AlphaRuns::AlphaRuns(const uint32_t* pixels, int32_t width, int32_t height)
    : blocks_(std::bit_ceil(std::clamp<std::size_t>(
          static_cast<std::size_t>(width) * static_cast<std::size_t>(height) / 128, 16, 4096))),
      width_(width), height_(height) {
    // One entry more than there are rows, so the last row has an end too. A fully clear row
    // repeats the previous value.
    rowStart_.reserve(static_cast<std::size_t>(height) + 1);
    rowStart_.push_back(0);
    for (int32_t y = 0; y < height; ++y) {
        addRow(pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(width),
               static_cast<uint32_t>(width));
        rowStart_.push_back(static_cast<uint32_t>(runs_.size()));
    }
}

AlphaRuns::~AlphaRuns() = default;

// The first call gives null and only notes the request; the second builds the copy, so a single
// mirrored use costs no memory. Later calls return the same copy and ignore the argument.
const MirroredPixels* AlphaRuns::mirrored(const uint32_t* pixels) const {
    if (!mirrored_ && drawnMirrored_) {
        mirrored_ = std::make_unique<const MirroredPixels>(pixels, width_, height_);
    }
    drawnMirrored_ = true;
    return mirrored_.get();
}

namespace {

std::vector<uint32_t> mirroredRows(const uint32_t* pixels, int32_t width, int32_t height) {
    std::vector<uint32_t> mirrored(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (std::size_t start = 0; start < mirrored.size(); start += static_cast<std::size_t>(width)) {
        std::reverse_copy(pixels + start, pixels + start + static_cast<std::size_t>(width),
                          mirrored.begin() + static_cast<std::ptrdiff_t>(start));
    }
    return mirrored;
}

} // namespace

// `this->pixels` is the reversed copy, not the parameter of the same name, so that member has to
// be initialized before runs.
MirroredPixels::MirroredPixels(const uint32_t* pixels, int32_t width, int32_t height)
    : pixels(mirroredRows(pixels, width, height)), runs(this->pixels.data(), width, height) {}

void AlphaRuns::addRow(const uint32_t* pixels, uint32_t width) {
    const std::size_t first = runs_.size();
    for (uint32_t x = 0; x < width;) {
        const Coverage coverage = coverageOf(pixels[x]);
        uint32_t end = x + 1;
        while (end < width && coverageOf(pixels[end]) == coverage) {
            ++end;
        }
        if (coverage != Coverage::clear) {
            runs_.push_back({x, end, coverage == Coverage::opaque});
        }
        x = end;
    }
    // Merge a translucent run with the short opaque or clear stretch after it and the translucent
    // run beyond, so soft edges and speckled shading come as one run.
    std::size_t kept = first;
    // Compacts in place: kept never passes i, so no unread run is overwritten.
    for (std::size_t i = first; i < runs_.size(); ++i) {
        AlphaRun run = runs_[i];
        if (kept > first) {
            AlphaRun& last = runs_[kept - 1];
            // Clear pixels were not recorded, so the distance between neighbouring runs is their
            // number.
            const bool shortGap = run.begin - last.end < shortestOwnRun;
            // A short opaque run is absorbed only when translucent runs touch it on both sides.
            // Translucent 0-3, opaque 3-6 and translucent 6-9 become one translucent run 0-9: the
            // first step extends the run to 6, and the next joins across a gap of 0.
            const bool joinsTranslucent =
                (!last.opaque && !run.opaque && shortGap) ||
                (!last.opaque && run.opaque && run.end - run.begin < shortestOwnRun &&
                 run.begin == last.end && i + 1 < runs_.size() && !runs_[i + 1].opaque &&
                 runs_[i + 1].begin == run.end);
            if (joinsTranslucent) {
                last.end = run.end;
                continue;
            }
        }
        runs_[kept++] = run;
    }
    runs_.resize(kept);
}

BlockRuns& AlphaRuns::recutBlock(BlockRuns& block, int32_t x, int32_t y, int32_t width,
                                 int32_t height) const {
    block.x = x;
    block.y = y;
    block.width = width;
    block.height = height;
    cutBlock(block);
    return block;
}

// Rewrites the block's runs with columns counted from its left edge. The block stays opaque only
// if each row is a single opaque run over the full width.
void AlphaRuns::cutBlock(BlockRuns& block) const {
    const auto left = static_cast<uint32_t>(block.x);
    const auto right = left + static_cast<uint32_t>(block.width);
    block.opaque = true;
    block.rowStart.assign(1, 0);
    block.runs.clear();
    for (int32_t y = block.y; y < block.y + block.height; ++y) {
        const std::span<const AlphaRun> runs = row(y);
        const std::size_t first = block.runs.size();
        // Runs in a row are ordered and do not overlap, so a binary search finds the first one
        // ending beyond the left edge.
        for (auto run = std::partition_point(runs.begin(), runs.end(),
                                             [left](const AlphaRun& r) { return r.end <= left; });
             run != runs.end() && run->begin < right; ++run) {
            // With left 8 and right 16, a run 5-20 is clipped to 8-16 and stored as 0-8.
            block.runs.push_back(
                {std::max(run->begin, left) - left, std::min(run->end, right) - left, run->opaque});
        }
        const std::size_t cut = block.runs.size() - first;
        block.opaque = block.opaque && cut == 1 && block.runs[first].opaque && block.runs[first].begin == 0 &&
                       block.runs[first].end == right - left;
        block.rowStart.push_back(static_cast<uint32_t>(block.runs.size()));
    }
}

} // namespace j2me
