/*
 * Packs blocks of memory into single zstd frames and unpacks them, refusing a frame with an
 * implausible recorded size before allocating room for its content. BlockCompressor holds one
 * context for each direction and reuses it from call to call. decompress first checks the size
 * from frameContentSize against the caller's limit and maxContentOfFrame, then the frame's exact
 * length, and only then sizes the output.
 */
#include "runtime/state/Compression.h"

#include <zstd.h>

namespace j2me {

namespace {

constexpr std::size_t maxBlockContent = 128 * 1024;
constexpr std::size_t smallestBlock = 4;

// A zstd frame proper, not a skippable frame (which holds no content) or anything else.
bool startsWithFrameMagic(std::span<const uint8_t> frame) {
    if (frame.size() < 4) {
        return false;
    }
    const uint32_t magic =
        uint32_t(frame[0]) | uint32_t(frame[1]) << 8 | uint32_t(frame[2]) << 16 | uint32_t(frame[3]) << 24;
    return magic == ZSTD_MAGICNUMBER;
}

} // namespace

// Adding one block covers the remainder of the division, so the bound is not too low: 10 bytes
// give 10 / 4 + 1 = 3 blocks, or 393216 bytes.
std::size_t maxContentOfFrame(std::size_t compressedSize) {
    return (compressedSize / smallestBlock + 1) * maxBlockContent;
}

bool frameContentSize(std::span<const uint8_t> frame, uint64_t& size) {
    // zstd reports size 0 for a skippable frame, which without this test would pass for an empty
    // block.
    if (!startsWithFrameMagic(frame)) {
        return false;
    }
    const unsigned long long recorded = ZSTD_getFrameContentSize(frame.data(), frame.size());
    if (recorded == ZSTD_CONTENTSIZE_UNKNOWN || recorded == ZSTD_CONTENTSIZE_ERROR) {
        return false;
    }
    size = recorded;
    return true;
}

struct BlockCompressor::Contexts {
    ZSTD_CCtx* compression = ZSTD_createCCtx();
    ZSTD_DCtx* decompression = ZSTD_createDCtx();
    // Freeing accepts null, so a context that could not be created needs no case of its own.
    ~Contexts() {
        ZSTD_freeCCtx(compression);
        ZSTD_freeDCtx(decompression);
    }
};

// A context that could not be created stays null; construction still succeeds, and the calls that
// need that context fail instead.
BlockCompressor::BlockCompressor(int level) : contexts(std::make_unique<Contexts>()) {
    // The frame's own checksum of its content makes a damaged frame fail as it decompresses,
    // rather than give other bytes.
    if (contexts->compression != nullptr) {
        ZSTD_CCtx_setParameter(contexts->compression, ZSTD_c_compressionLevel, level);
        ZSTD_CCtx_setParameter(contexts->compression, ZSTD_c_checksumFlag, 1);
    }
}

// The destructor and moves are defaulted here, where Contexts is complete, because unique_ptr must
// be able to delete it.
BlockCompressor::~BlockCompressor() = default;
BlockCompressor::BlockCompressor(BlockCompressor&&) noexcept = default;
BlockCompressor& BlockCompressor::operator=(BlockCompressor&&) noexcept = default;

bool BlockCompressor::compress(std::span<const uint8_t> content, std::vector<uint8_t>& out) {
    if (!contexts || contexts->compression == nullptr) {
        return false;
    }
    // With the worst-case size zstd cannot run out of output room. The later resize shortens the
    // vector but keeps its capacity.
    out.resize(ZSTD_compressBound(content.size()));
    const std::size_t written =
        ZSTD_compress2(contexts->compression, out.data(), out.size(), content.data(), content.size());
    if (ZSTD_isError(written)) {
        out.clear();
        return false;
    }
    out.resize(written);
    return true;
}

sys::Result<void> BlockCompressor::decompress(std::span<const uint8_t> frame, std::size_t maxSize,
                                              std::vector<uint8_t>& out) {
    uint64_t size = 0;
    if (!frameContentSize(frame, size)) {
        return sys::makeError("not a zstd frame that records its size");
    }
    if (size > maxSize || size > maxContentOfFrame(frame.size())) {
        return sys::makeError("the frame claims " + std::to_string(size) + " bytes, more than it may hold");
    }
    // Trailing bytes or a second frame would otherwise be decompressed as well, or ignored.
    const std::size_t frameSize = ZSTD_findFrameCompressedSize(frame.data(), frame.size());
    if (ZSTD_isError(frameSize) || frameSize != frame.size()) {
        return sys::makeError(ZSTD_isError(frameSize) ? std::string("the frame is cut short or damaged")
                                                      : std::string("bytes follow the frame"));
    }
    if (!contexts || contexts->decompression == nullptr) {
        return sys::makeError("out of memory");
    }
    // The checks above bound the size by maxSize, so the cast loses nothing.
    out.resize(static_cast<std::size_t>(size));
    const std::size_t produced =
        ZSTD_decompressDCtx(contexts->decompression, out.data(), out.size(), frame.data(), frame.size());
    if (ZSTD_isError(produced) || produced != out.size()) {
        return sys::makeError(ZSTD_isError(produced)
                                  ? std::string("the frame is damaged (") + ZSTD_getErrorName(produced) + ")"
                                  : std::string("the frame holds fewer bytes than it records"));
    }
    return {};
}

} // namespace j2me
