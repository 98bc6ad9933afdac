#pragma once
// Shrinks a picture the way a halftone stretch does: every target pixel is the average of the
// source area it covers, each source pixel weighted by how much of it lies inside. Used where the
// renderer's own filter would drop whole rows and columns instead.

#include <cstdint>
#include <vector>

namespace j2mehost {

class AreaAverageShrinker {
public:
    // `source` holds sourceWidth × sourceHeight pixels 0xAARRGGBB, rows top to bottom; `target`
    // receives targetWidth × targetHeight opaque pixels. The target may not be larger than the
    // source in either direction, no size may be 0, and the source may have at most 16 million
    // pixels (the sums of a channel stay below 2^32).
    void shrink(const uint32_t* source, int32_t sourceWidth, int32_t sourceHeight, uint32_t* target,
                int32_t targetWidth, int32_t targetHeight);

private:
    // For each target index: the first source index it covers and its overlap with each.
    struct Spans {
        std::vector<int32_t> first;
        std::vector<int32_t> weightStart; // one more entry than targets: where each one's weights begin
        std::vector<uint32_t> weights;
    };

    static void computeSpans(int32_t sourceSize, int32_t targetSize, Spans& spans);
    void shrinkRows(const uint32_t* source, int32_t sourceWidth, int32_t sourceHeight);
    void shrinkColumns(uint32_t* target, int32_t targetWidth, int32_t targetHeight, uint32_t totalWeight);

    Spans columns_;
    Spans rows_;
    // Per channel sums after the horizontal pass: sourceHeight rows of targetWidth × 3.
    std::vector<uint32_t> rowSums_;
    // One target row's channel sums during the vertical pass.
    std::vector<uint32_t> columnSums_;
};

} // namespace j2mehost
