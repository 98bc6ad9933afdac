#pragma once
// Where an image's pixels are opaque, translucent or clear, row by row. Most of a sprite is opaque
// or clear, so drawing it copies whole runs and skips whole gaps, and blends only the rest.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace j2me {

// Columns begin..end - 1 of a row; either every one is opaque, or they are translucent pixels
// (clear ones among them only where a gap was too short to skip).
struct AlphaRun {
    uint32_t begin = 0;
    uint32_t end = 0;
    bool opaque = false;
};

class AlphaRuns {
public:
    AlphaRuns(const uint32_t* pixels, int32_t width, int32_t height);

    // The runs of row y that are not clear, left to right.
    std::span<const AlphaRun> row(int32_t y) const {
        return {runs_.data() + rowStart_[static_cast<std::size_t>(y)],
                runs_.data() + rowStart_[static_cast<std::size_t>(y) + 1]};
    }

    // Whether columns x..x + width - 1 of rows y..y + height - 1 are all opaque. The answers for
    // the blocks asked about lately are kept: a sheet's tiles are drawn again and again.
    bool opaqueBlock(int32_t x, int32_t y, int32_t width, int32_t height) const;

private:
    struct BlockAnswer {
        int32_t x = -1, y = 0, width = 0, height = 0;
        bool opaque = false;
    };

    void addRow(const uint32_t* pixels, uint32_t width);
    bool rowOpaque(int32_t y, uint32_t begin, uint32_t end) const;

    mutable std::array<BlockAnswer, 256> answers_{};

    std::vector<uint32_t> rowStart_;
    std::vector<AlphaRun> runs_;
};

} // namespace j2me
