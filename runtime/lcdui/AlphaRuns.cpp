#include "runtime/lcdui/AlphaRuns.h"

#include <algorithm>

namespace j2me {

namespace {

enum class Coverage { clear, translucent, opaque };

Coverage coverageOf(uint32_t pixel) {
    const uint32_t alpha = pixel >> 24;
    return alpha == 255 ? Coverage::opaque : alpha == 0 ? Coverage::clear : Coverage::translucent;
}

// Runs shorter than this between translucent pixels are blended with them: a call per run costs
// more than blending a few pixels that needed none.
constexpr uint32_t shortestOwnRun = 8;

} // namespace

AlphaRuns::AlphaRuns(const uint32_t* pixels, int32_t width, int32_t height) {
    rowStart_.reserve(static_cast<std::size_t>(height) + 1);
    rowStart_.push_back(0);
    for (int32_t y = 0; y < height; ++y) {
        addRow(pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(width),
               static_cast<uint32_t>(width));
        rowStart_.push_back(static_cast<uint32_t>(runs_.size()));
    }
}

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
    for (std::size_t i = first; i < runs_.size(); ++i) {
        AlphaRun run = runs_[i];
        if (kept > first) {
            AlphaRun& last = runs_[kept - 1];
            const bool shortGap = run.begin - last.end < shortestOwnRun;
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

bool AlphaRuns::rowOpaque(int32_t y, uint32_t begin, uint32_t end) const {
    const std::span<const AlphaRun> runs = row(y);
    const auto run =
        std::partition_point(runs.begin(), runs.end(), [begin](const AlphaRun& r) { return r.end <= begin; });
    return run != runs.end() && run->opaque && run->begin <= begin && run->end >= end;
}

bool AlphaRuns::opaqueBlock(int32_t x, int32_t y, int32_t width, int32_t height) const {
    const auto hash = static_cast<uint32_t>(x) * 0x9E3779B1u ^ static_cast<uint32_t>(y) * 0x85EBCA77u ^
                      static_cast<uint32_t>(width) * 0xC2B2AE3Du ^ static_cast<uint32_t>(height);
    BlockAnswer& answer = answers_[(hash ^ hash >> 16) % answers_.size()];
    if (answer.x != x || answer.y != y || answer.width != width || answer.height != height) {
        answer = {x, y, width, height, true};
        for (int32_t row = y; row < y + height && answer.opaque; ++row) {
            answer.opaque = rowOpaque(row, static_cast<uint32_t>(x), static_cast<uint32_t>(x + width));
        }
    }
    return answer.opaque;
}

} // namespace j2me
