#include "host/AreaAverage.h"

#include <algorithm>

namespace j2mehost {

// Both axes are measured in units of 1 / (source size × target size): source pixel i spans
// [i × targetSize, (i + 1) × targetSize) and target pixel t spans [t × sourceSize, (t + 1) ×
// sourceSize). The overlaps are whole numbers, and the weights of one target pixel add up to
// sourceSize exactly, so the averages need no floating point.
void AreaAverageShrinker::computeSpans(int32_t sourceSize, int32_t targetSize, std::vector<Span>& spans) {
    spans.resize(static_cast<std::size_t>(targetSize));
    for (int32_t t = 0; t < targetSize; ++t) {
        const int64_t start = static_cast<int64_t>(t) * sourceSize;
        const int64_t end = start + sourceSize;
        Span& span = spans[static_cast<std::size_t>(t)];
        span.first = static_cast<int32_t>(start / targetSize);
        span.weights.clear();
        for (int64_t i = span.first; i * targetSize < end; ++i) {
            const int64_t overlap = std::min(end, (i + 1) * targetSize) - std::max(start, i * targetSize);
            span.weights.push_back(static_cast<uint32_t>(overlap));
        }
    }
}

void AreaAverageShrinker::shrinkRows(const uint32_t* source, int32_t sourceWidth, int32_t sourceHeight) {
    const std::size_t targetWidth = columnSpans_.size();
    rowSums_.assign(targetWidth * static_cast<std::size_t>(sourceHeight) * 3, 0);
    for (int32_t y = 0; y < sourceHeight; ++y) {
        const uint32_t* row = source + static_cast<std::size_t>(y) * sourceWidth;
        uint32_t* sums = rowSums_.data() + static_cast<std::size_t>(y) * targetWidth * 3;
        for (const Span& span : columnSpans_) {
            uint32_t red = 0, green = 0, blue = 0;
            for (std::size_t k = 0; k < span.weights.size(); ++k) {
                const uint32_t pixel = row[span.first + static_cast<int32_t>(k)];
                red += ((pixel >> 16) & 0xFF) * span.weights[k];
                green += ((pixel >> 8) & 0xFF) * span.weights[k];
                blue += (pixel & 0xFF) * span.weights[k];
            }
            *sums++ = red;
            *sums++ = green;
            *sums++ = blue;
        }
    }
}

void AreaAverageShrinker::shrinkColumns(uint32_t* target, int32_t targetWidth, int32_t targetHeight,
                                        uint64_t totalWeight) {
    const std::size_t stride = static_cast<std::size_t>(targetWidth) * 3;
    for (int32_t y = 0; y < targetHeight; ++y) {
        const Span& span = rowSpans_[static_cast<std::size_t>(y)];
        uint32_t* out = target + static_cast<std::size_t>(y) * targetWidth;
        for (int32_t x = 0; x < targetWidth; ++x) {
            uint64_t channel[3] = {0, 0, 0};
            for (std::size_t k = 0; k < span.weights.size(); ++k) {
                const std::size_t row = static_cast<std::size_t>(span.first) + k;
                const uint32_t* sums = rowSums_.data() + row * stride + static_cast<std::size_t>(x) * 3;
                for (int c = 0; c < 3; ++c) {
                    channel[c] += static_cast<uint64_t>(sums[c]) * span.weights[k];
                }
            }
            uint32_t pixel = 0xFF000000u;
            for (int c = 0; c < 3; ++c) {
                const uint64_t average = (channel[c] + totalWeight / 2) / totalWeight;
                pixel |= static_cast<uint32_t>(average) << (16 - 8 * c);
            }
            out[x] = pixel;
        }
    }
}

void AreaAverageShrinker::shrink(const uint32_t* source, int32_t sourceWidth, int32_t sourceHeight,
                                 uint32_t* target, int32_t targetWidth, int32_t targetHeight) {
    computeSpans(sourceWidth, targetWidth, columnSpans_);
    computeSpans(sourceHeight, targetHeight, rowSpans_);
    shrinkRows(source, sourceWidth, sourceHeight);
    const uint64_t totalWeight = static_cast<uint64_t>(sourceWidth) * static_cast<uint64_t>(sourceHeight);
    shrinkColumns(target, targetWidth, targetHeight, totalWeight);
}

} // namespace j2mehost
