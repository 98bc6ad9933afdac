#include "host/AreaAverage.h"

#include <algorithm>

namespace j2mehost {

// Both axes are measured in units of 1 / (source size × target size): source pixel i spans
// [i × targetSize, (i + 1) × targetSize) and target pixel t spans [t × sourceSize, (t + 1) ×
// sourceSize). The overlaps are whole numbers, and the weights of one target pixel add up to
// sourceSize exactly, so the averages need no floating point until the final division.
void AreaAverageShrinker::computeSpans(int32_t sourceSize, int32_t targetSize, Spans& spans) {
    spans.first.resize(static_cast<std::size_t>(targetSize));
    spans.weightStart.resize(static_cast<std::size_t>(targetSize) + 1);
    spans.weights.clear();
    for (int32_t t = 0; t < targetSize; ++t) {
        const int64_t start = static_cast<int64_t>(t) * sourceSize;
        const int64_t end = start + sourceSize;
        const int64_t first = start / targetSize;
        spans.first[static_cast<std::size_t>(t)] = static_cast<int32_t>(first);
        spans.weightStart[static_cast<std::size_t>(t)] = static_cast<int32_t>(spans.weights.size());
        for (int64_t i = first; i * targetSize < end; ++i) {
            const int64_t overlap = std::min(end, (i + 1) * targetSize) - std::max(start, i * targetSize);
            spans.weights.push_back(static_cast<uint32_t>(overlap));
        }
    }
    spans.weightStart[static_cast<std::size_t>(targetSize)] = static_cast<int32_t>(spans.weights.size());
}

void AreaAverageShrinker::shrinkRows(const uint32_t* source, int32_t sourceWidth, int32_t sourceHeight) {
    const std::size_t targetWidth = columns_.first.size();
    rowSums_.resize(targetWidth * static_cast<std::size_t>(sourceHeight) * 3);
    for (int32_t y = 0; y < sourceHeight; ++y) {
        const uint32_t* row = source + static_cast<std::size_t>(y) * static_cast<std::size_t>(sourceWidth);
        uint32_t* sums = rowSums_.data() + static_cast<std::size_t>(y) * targetWidth * 3;
        for (std::size_t x = 0; x < targetWidth; ++x) {
            const uint32_t* pixel = row + columns_.first[x];
            const uint32_t* weight = columns_.weights.data() + columns_.weightStart[x];
            const int32_t count = columns_.weightStart[x + 1] - columns_.weightStart[x];
            uint32_t red = 0, green = 0, blue = 0;
            for (int32_t k = 0; k < count; ++k) {
                red += ((pixel[k] >> 16) & 0xFF) * weight[k];
                green += ((pixel[k] >> 8) & 0xFF) * weight[k];
                blue += (pixel[k] & 0xFF) * weight[k];
            }
            *sums++ = red;
            *sums++ = green;
            *sums++ = blue;
        }
    }
}

void AreaAverageShrinker::shrinkColumns(uint32_t* target, int32_t targetWidth, int32_t targetHeight,
                                        uint32_t totalWeight) {
    const std::size_t stride = static_cast<std::size_t>(targetWidth) * 3;
    columnSums_.resize(stride);
    // round(sum / total) = floor((sum + total / 2) / total). The quotient of two integers below
    // 2^32 is never within 2^-32 of the next integer above it unless it is that integer, so the
    // reciprocal's rounding error (far smaller) is covered by a nudge of 2^-30.
    const double reciprocal = 1.0 / totalWeight;
    const double nudge = 1.0 / (1 << 30);
    const uint32_t half = totalWeight / 2;
    for (int32_t y = 0; y < targetHeight; ++y) {
        std::fill(columnSums_.begin(), columnSums_.end(), 0u);
        const int32_t firstRow = rows_.first[static_cast<std::size_t>(y)];
        const int32_t begin = rows_.weightStart[static_cast<std::size_t>(y)];
        const int32_t end = rows_.weightStart[static_cast<std::size_t>(y) + 1];
        for (int32_t k = 0; k < end - begin; ++k) {
            const uint32_t weight = rows_.weights[static_cast<std::size_t>(begin + k)];
            const uint32_t* sums = rowSums_.data() + static_cast<std::size_t>(firstRow + k) * stride;
            for (std::size_t i = 0; i < stride; ++i) {
                columnSums_[i] += sums[i] * weight;
            }
        }
        uint32_t* out = target + static_cast<std::size_t>(y) * static_cast<std::size_t>(targetWidth);
        for (int32_t x = 0; x < targetWidth; ++x) {
            uint32_t pixel = 0xFF000000u;
            for (int c = 0; c < 3; ++c) {
                const uint32_t sum =
                    columnSums_[static_cast<std::size_t>(x) * 3 + static_cast<std::size_t>(c)];
                const auto average =
                    static_cast<uint32_t>((static_cast<double>(sum) + half) * reciprocal + nudge);
                pixel |= average << (16 - 8 * c);
            }
            out[x] = pixel;
        }
    }
}

void AreaAverageShrinker::shrink(const uint32_t* source, int32_t sourceWidth, int32_t sourceHeight,
                                 uint32_t* target, int32_t targetWidth, int32_t targetHeight) {
    computeSpans(sourceWidth, targetWidth, columns_);
    computeSpans(sourceHeight, targetHeight, rows_);
    shrinkRows(source, sourceWidth, sourceHeight);
    shrinkColumns(target, targetWidth, targetHeight,
                  static_cast<uint32_t>(sourceWidth) * static_cast<uint32_t>(sourceHeight));
}

} // namespace j2mehost
