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
    // source in either direction, and no size may be 0.
    void shrink(const uint32_t* source, int32_t sourceWidth, int32_t sourceHeight, uint32_t* target,
                int32_t targetWidth, int32_t targetHeight);

private:
    struct Span {
        int32_t first = 0;             // the first source index the target index covers
        std::vector<uint32_t> weights; // the overlap with each covered source index
    };

    static void computeSpans(int32_t sourceSize, int32_t targetSize, std::vector<Span>& spans);
    void shrinkRows(const uint32_t* source, int32_t sourceWidth, int32_t sourceHeight);
    void shrinkColumns(uint32_t* target, int32_t targetWidth, int32_t targetHeight, uint64_t totalWeight);

    std::vector<Span> columnSpans_;
    std::vector<Span> rowSpans_;
    // Per channel sums after the horizontal pass: targetWidth × sourceHeight × 3.
    std::vector<uint32_t> rowSums_;
};

} // namespace j2mehost
