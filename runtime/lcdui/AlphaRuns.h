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

// The runs of a block of an image cut to it, with columns counted from the block's left edge.
struct BlockRuns {
    int32_t x = -1, y = 0, width = 0, height = 0;
    // Every pixel of the block is opaque.
    bool opaque = false;
    std::vector<uint32_t> rowStart;
    std::vector<AlphaRun> runs;

    std::span<const AlphaRun> row(std::size_t r) const {
        return {runs.data() + rowStart[r], runs.data() + rowStart[r + 1]};
    }
};

class AlphaRuns {
public:
    AlphaRuns(const uint32_t* pixels, int32_t width, int32_t height);

    // The runs of row y that are not clear, left to right.
    std::span<const AlphaRun> row(int32_t y) const {
        return {runs_.data() + rowStart_[static_cast<std::size_t>(y)],
                runs_.data() + rowStart_[static_cast<std::size_t>(y) + 1]};
    }

    // The runs of columns x..x + width - 1 in rows y..y + height - 1. The blocks drawn lately are
    // kept: a sheet's tiles and a sprite's frames are drawn again and again.
    const BlockRuns& block(int32_t x, int32_t y, int32_t width, int32_t height) const;

private:
    void addRow(const uint32_t* pixels, uint32_t width);
    void cutBlock(BlockRuns& block) const;

    mutable std::array<BlockRuns, 256> blocks_{};

    std::vector<uint32_t> rowStart_;
    std::vector<AlphaRun> runs_;
};

} // namespace j2me
