#pragma once
// Where an image's pixels are opaque, translucent or clear, row by row. Most of a sprite is opaque
// or clear, so drawing it copies whole runs and skips whole gaps, and blends only the rest.

#include <cstdint>
#include <memory>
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

struct MirroredPixels;

class AlphaRuns {
public:
    AlphaRuns(const uint32_t* pixels, int32_t width, int32_t height);
    ~AlphaRuns();

    // The runs of row y that are not clear, left to right.
    std::span<const AlphaRun> row(int32_t y) const {
        return {runs_.data() + rowStart_[static_cast<std::size_t>(y)],
                runs_.data() + rowStart_[static_cast<std::size_t>(y) + 1]};
    }

    // The runs of columns x..x + width - 1 in rows y..y + height - 1. The blocks drawn lately are
    // kept: a sheet's tiles and a sprite's frames are drawn again and again.
    const BlockRuns& block(int32_t x, int32_t y, int32_t width, int32_t height) const {
        const auto hash = static_cast<uint32_t>(x) * 0x9E3779B1u ^ static_cast<uint32_t>(y) * 0x85EBCA77u ^
                          static_cast<uint32_t>(width) * 0xC2B2AE3Du ^ static_cast<uint32_t>(height);
        BlockRuns& kept = blocks_[(hash ^ hash >> 16) & (blocks_.size() - 1)];
        if (kept.x == x && kept.y == y && kept.width == width && kept.height == height) {
            return kept;
        }
        return recutBlock(kept, x, y, width, height);
    }

    // The image turned left to right, with runs of its own, for drawing it mirrored as fast as
    // unmirrored; `pixels` are the ones these runs were found in. The copy is made at the second
    // call (null before), so an image whose pixels change between its mirrored drawings is not
    // copied each time, and it goes with these runs.
    const MirroredPixels* mirrored(const uint32_t* pixels) const;

private:
    void addRow(const uint32_t* pixels, uint32_t width);
    BlockRuns& recutBlock(BlockRuns& block, int32_t x, int32_t y, int32_t width, int32_t height) const;
    void cutBlock(BlockRuns& block) const;

    // One place per 128 pixels of the image (16 to 4096 places): room for each tile of a sheet.
    mutable std::vector<BlockRuns> blocks_;

    std::vector<uint32_t> rowStart_;
    std::vector<AlphaRun> runs_;

    int32_t width_, height_;
    mutable bool drawnMirrored_ = false;
    mutable std::unique_ptr<const MirroredPixels> mirrored_;
};

// An image's pixels turned left to right (the pixel at column x is the image's at width - 1 - x)
// and their runs.
struct MirroredPixels {
    MirroredPixels(const uint32_t* pixels, int32_t width, int32_t height);

    std::vector<uint32_t> pixels;
    AlphaRuns runs;
};

} // namespace j2me
