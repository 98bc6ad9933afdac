#pragma once
// zstd compression of whole blocks held in memory, for state files and the rewind ring. A block
// is one zstd frame that records its content size, so a reader knows what it must allocate before
// it decompresses anything, and a checksum of its content.

#include "runtime/sys/Result.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace j2me {

// The level states are written at: level 3 (zstd's default) packs the game's arrays and pictures
// well while compressing a few megabytes within a frame's time.
inline constexpr int stateCompressionLevel = 3;

// The most one frame of `compressedSize` bytes can hold: every zstd block takes at least four bytes
// (its three-byte header and one byte of content) and gives at most 128 KiB.
std::size_t maxContentOfFrame(std::size_t compressedSize);

// Compression and decompression contexts kept for reuse: making one per block would cost more
// than compressing a small block. A compressor moved from fails every call.
class BlockCompressor {
public:
    explicit BlockCompressor(int level = stateCompressionLevel);
    ~BlockCompressor();
    BlockCompressor(BlockCompressor&&) noexcept;
    BlockCompressor& operator=(BlockCompressor&&) noexcept;

    // Replaces `out` with one frame holding `content`. False only when zstd fails (out of memory).
    bool compress(std::span<const uint8_t> content, std::vector<uint8_t>& out);

    // Replaces `out` with the content of `frame`, which must be exactly one frame whose recorded
    // content size is at most `maxSize` (and at most what a frame of its length can hold). On
    // failure `out` is not to be used. Nothing larger than the recorded size is ever allocated;
    // `out` is taken rather than returned so that its buffer serves again.
    sys::Result<void> decompress(std::span<const uint8_t> frame, std::size_t maxSize,
                                 std::vector<uint8_t>& out);

private:
    struct Contexts;
    std::unique_ptr<Contexts> contexts;
};

// The content size a frame records, or false when `frame` does not begin with a frame header
// that records one.
bool frameContentSize(std::span<const uint8_t> frame, uint64_t& size);

} // namespace j2me
