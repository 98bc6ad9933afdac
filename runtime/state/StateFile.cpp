/*
 * Turns a saved moment into one checksummed block of bytes and back, and names a data folder by a
 * digest of its contents. Saving checks the limits, compresses picture and payload into separate
 * frames, fills a fixed header, appends a SHA-256 and hands the block to an atomic file write.
 * Loading goes through framing, checksum, game data, header limits and frames in that order; each
 * stage relies on what the earlier ones established, so they cannot be reordered freely. Failures
 * come back as results whose text can be shown as it is.
 */
#include "runtime/state/StateFile.h"

#include "runtime/state/Compression.h"
#include "runtime/sys/AtomicFile.h"
#include "runtime/sys/FileChunks.h"
#include "runtime/sys/Files.h"
#include "runtime/sys/Folder.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <string_view>

namespace j2me {

namespace {

constexpr std::array<uint8_t, 8> stateMagic = {'V', 'P', 'S', 'T', 'A', 'T', 'E', 0x1a};
// Writer and reader share these positions, so moving one changes the format and calls for a new
// stateFileVersion. The last field ends at 76 + 8 = 84, which must stay equal to stateHeaderSize.
constexpr std::size_t versionOffset = 8;
constexpr std::size_t gameDataOffset = 12;
constexpr std::size_t tickOffset = 44;
constexpr std::size_t savedAtOffset = 52;
constexpr std::size_t thumbnailWidthOffset = 60;
constexpr std::size_t thumbnailHeightOffset = 62;
constexpr std::size_t thumbnailFrameOffset = 64;
constexpr std::size_t payloadFrameOffset = 68;
constexpr std::size_t payloadSizeOffset = 76;

constexpr std::string_view notAStateFile = "This is not a state file.";
constexpr std::string_view cutShort = "This state file is cut short.";
constexpr std::string_view otherGameData = "This state belongs to other game data.";
constexpr std::string_view checksumMismatch = "This state file is damaged: its checksum does not match.";

// Overwrites bytes that must already exist; it never grows the vector. Bits above the given width
// are dropped silently: 0x1234 with width 2 becomes 34 12.
void putLittleEndian(std::vector<uint8_t>& out, std::size_t offset, uint64_t value, std::size_t width) {
    for (std::size_t i = 0; i < width; ++i) {
        out[offset + i] = static_cast<uint8_t>(value >> (8 * i));
    }
}

uint64_t getLittleEndian(std::span<const uint8_t> bytes, std::size_t offset, std::size_t width) {
    uint64_t value = 0;
    for (std::size_t i = 0; i < width; ++i) {
        // Widen before shifting: a plain byte would be promoted to int, and the shifts of 32 and
        // more for 8-byte fields would be undefined.
        value |= uint64_t(bytes[offset + i]) << (8 * i);
    }
    return value;
}

// Only three bytes per pixel are written; the fourth keeps the zero the vector was filled with.
// 0x00112233 becomes 33 22 11 00.
std::vector<uint8_t> thumbnailBytes(const Thumbnail& thumbnail) {
    std::vector<uint8_t> bytes(thumbnail.pixels.size() * 4);
    for (std::size_t i = 0; i < thumbnail.pixels.size(); ++i) {
        putLittleEndian(bytes, i * 4, thumbnail.pixels[i] & 0xffffffu, 3);
    }
    return bytes;
}

// Reads three of each four bytes, so the top byte of a pixel is 0 whatever the file holds there.
std::vector<uint32_t> thumbnailPixels(std::span<const uint8_t> bytes) {
    std::vector<uint32_t> pixels(bytes.size() / 4);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        pixels[i] = static_cast<uint32_t>(getLittleEndian(bytes, i * 4, 3));
    }
    return pixels;
}

// Applies the same side and payload limits as checkContents, so that a state the loader would
// refuse as too large is never written. An empty 0 x 0 picture passes.
sys::Result<void> checkEncodable(const StateFile& state) {
    const Thumbnail& thumbnail = state.thumbnail;
    if (thumbnail.width > maxThumbnailSide || thumbnail.height > maxThumbnailSide) {
        return sys::makeError("The state's picture is larger than " + std::to_string(maxThumbnailSide) +
                              " pixels a side.");
    }
    // The loader works out the picture's byte count from width and height alone, so a mismatch
    // here would give a file it rejects.
    if (thumbnail.pixels.size() != std::size_t(thumbnail.width) * thumbnail.height) {
        return sys::makeError("The state's picture does not have width x height pixels.");
    }
    if (state.payload.size() > maxStatePayloadSize) {
        return sys::makeError("The state is larger than " + std::to_string(maxStatePayloadSize >> 20) +
                              " MB.");
    }
    return {};
}

// The fixed header fields of a file that passed the size checks.
struct Header {
    uint16_t thumbnailWidth = 0;
    uint16_t thumbnailHeight = 0;
    // Stored in 4 bytes but held in 64 bits, so that it can be compared with and subtracted from
    // the other lengths without narrowing.
    uint64_t thumbnailFrameSize = 0;
    uint64_t payloadFrameSize = 0;
    uint64_t payloadSize = 0;
};

// Needs at least stateHeaderSize bytes and judges none of the values; checkFraming and
// checkContents do that.
Header readHeader(std::span<const uint8_t> bytes) {
    Header header;
    header.thumbnailWidth = static_cast<uint16_t>(getLittleEndian(bytes, thumbnailWidthOffset, 2));
    header.thumbnailHeight = static_cast<uint16_t>(getLittleEndian(bytes, thumbnailHeightOffset, 2));
    header.thumbnailFrameSize = getLittleEndian(bytes, thumbnailFrameOffset, 4);
    header.payloadFrameSize = getLittleEndian(bytes, payloadFrameOffset, 8);
    header.payloadSize = getLittleEndian(bytes, payloadSizeOffset, 8);
    return header;
}

std::string tooLarge(const std::string& what) {
    return "This state file is too large to load: " + what + ".";
}

// Magic, version and length, before anything else is read.
sys::Result<void> checkFraming(std::span<const uint8_t> bytes) {
    // Compare only as much of the magic as the file has: a file of 5 matching bytes is then
    // reported as cut short further down, not as a foreign file. An empty file is refused
    // explicitly, because comparing zero bytes would succeed.
    const std::size_t magicSeen = std::min(bytes.size(), stateMagic.size());
    if (bytes.empty() || !std::equal(bytes.begin(), bytes.begin() + magicSeen, stateMagic.begin())) {
        return sys::makeError(std::string(notAStateFile));
    }
    if (bytes.size() < versionOffset + 4) {
        return sys::makeError(std::string(cutShort));
    }
    // Looked at before size and frame lengths, so a file of another version is named as such
    // instead of being measured against this layout.
    const uint64_t version = getLittleEndian(bytes, versionOffset, 4);
    if (version != stateFileVersion) {
        return sys::makeError("This state file is of version " + std::to_string(version) +
                              "; this program reads version " + std::to_string(stateFileVersion) + ".");
    }
    if (bytes.size() > maxStateFileSize) {
        return sys::makeError(tooLarge(std::to_string(bytes.size() >> 20) + " MB"));
    }
    // The smallest possible file is 84 + 32 = 116 bytes. This also keeps the subtraction for room
    // from wrapping below zero.
    if (bytes.size() < stateHeaderSize + stateChecksumSize) {
        return sys::makeError(std::string(cutShort));
    }
    // Both frame lengths come from the file: add them without overflow (the payload's is 64-bit).
    const Header header = readHeader(bytes);
    const uint64_t room = bytes.size() - stateHeaderSize - stateChecksumSize;
    // The first test must come first: it guarantees that room - thumbnailFrameSize does not wrap.
    // In a 200-byte file room is 84; with a picture frame of 30 bytes, a payload frame of 60 fails
    // against the remaining 54.
    if (header.thumbnailFrameSize > room || header.payloadFrameSize > room - header.thumbnailFrameSize) {
        return sys::makeError(std::string(cutShort));
    }
    // The frames must fill the room exactly. In the same 200-byte file, frames of 30 and 50 bytes
    // leave 4 extra bytes, which is an error.
    const uint64_t extra = room - header.thumbnailFrameSize - header.payloadFrameSize;
    if (extra != 0) {
        return sys::makeError("This state file is damaged: " + std::to_string(extra) +
                              " bytes follow its end.");
    }
    return {};
}

// Covers the header as well as the frames. The file must be at least stateChecksumSize long, which
// checkFraming has ensured.
bool checksumMatches(std::span<const uint8_t> bytes) {
    const std::size_t covered = bytes.size() - stateChecksumSize;
    const Sha256Digest digest = sha256(bytes.first(covered));
    return std::equal(digest.begin(), digest.end(), bytes.begin() + covered);
}

// Bounds what readFrames may produce: at most 1024 x 1024 x 4 bytes of picture and
// maxStatePayloadSize of payload. Values equal to the limits are accepted.
sys::Result<void> checkContents(const Header& header) {
    if (header.thumbnailWidth > maxThumbnailSide || header.thumbnailHeight > maxThumbnailSide) {
        return sys::makeError(tooLarge("its picture is " + std::to_string(header.thumbnailWidth) + " x " +
                                       std::to_string(header.thumbnailHeight)));
    }
    if (header.payloadSize > maxStatePayloadSize) {
        return sys::makeError(tooLarge("it holds " + std::to_string(header.payloadSize >> 20) + " MB"));
    }
    return {};
}

sys::Result<void> readFrames(std::span<const uint8_t> bytes, const Header& header,
                             PayloadReading payloadReading, StateFile& state) {
    // The header must have passed checkFraming, which keeps both subspans inside the file, and
    // checkContents, which bounds the sizes used below.
    BlockCompressor compressor;
    std::vector<uint8_t> content;
    const auto thumbnailFrame = bytes.subspan(stateHeaderSize, header.thumbnailFrameSize);
    const std::size_t thumbnailSize = std::size_t(header.thumbnailWidth) * header.thumbnailHeight * 4;
    uint64_t recorded = 0;
    if (!frameContentSize(thumbnailFrame, recorded)) {
        return sys::makeError("This state file is damaged: its picture cannot be read (no zstd frame).");
    }
    // The size recorded in the frame must agree with the header before any decompression is tried.
    // A 120 x 160 picture needs 120 * 160 * 4 = 76800 bytes.
    if (recorded != thumbnailSize) {
        return sys::makeError("This state file is damaged: its picture is not " +
                              std::to_string(header.thumbnailWidth) + " x " +
                              std::to_string(header.thumbnailHeight) + " pixels.");
    }
    if (const sys::Result<void> read = compressor.decompress(thumbnailFrame, thumbnailSize, content); !read) {
        return sys::makeError("This state file is damaged: its picture cannot be read (" + read.errorText() +
                              ").");
    }
    state.thumbnail = {header.thumbnailWidth, header.thumbnailHeight, thumbnailPixels(content)};
    // Leaves before the payload frame is looked at, so a mismatch between its recorded size and
    // the header goes unreported in this mode.
    if (payloadReading == PayloadReading::Skipped) {
        return {};
    }
    const auto payloadFrame =
        bytes.subspan(stateHeaderSize + header.thumbnailFrameSize, header.payloadFrameSize);
    if (!frameContentSize(payloadFrame, recorded)) {
        return sys::makeError("This state file is damaged: its game state cannot be read (no zstd frame).");
    }
    if (recorded != header.payloadSize) {
        return sys::makeError("This state file is damaged: its game state is not the recorded " +
                              std::to_string(header.payloadSize) + " bytes.");
    }
    if (const sys::Result<void> read = compressor.decompress(payloadFrame, header.payloadSize, state.payload);
        !read) {
        return sys::makeError("This state file is damaged: its game state cannot be read (" +
                              read.errorText() + ").");
    }
    return {};
}

// Feeds the length as 8 little-endian bytes whatever the machine's byte order or size type, so
// each build computes the same digest.
void hashLength(Sha256& hash, uint64_t length) {
    std::array<uint8_t, 8> bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<uint8_t>(length >> (8 * i));
    }
    hash.update(bytes);
}

// The mean of four XRGB pixels, channel by channel, rounded to nearest.
uint32_t meanOfFour(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    uint32_t mean = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        // Each channel is summed apart. The largest case, (1020 + 2) / 4 = 255, still fits in 8
        // bits, so nothing carries into the next channel. Values 10, 11, 11, 11 give (43 + 2) / 4
        // = 11. The top byte is never visited and ends up 0.
        const uint32_t sum =
            ((a >> shift) & 0xff) + ((b >> shift) & 0xff) + ((c >> shift) & 0xff) + ((d >> shift) & 0xff);
        mean |= ((sum + 2) / 4) << shift;
    }
    return mean;
}

// Rows are packed with no padding. The sides are 32-bit because a source picture may be larger
// than a Thumbnail can express.
struct Picture {
    std::vector<uint32_t> pixels;
    int32_t width = 0;
    int32_t height = 0;
};

// Both sides must be at least 2, or the result has no pixels. Integer division leaves out an odd
// last column or row: 5 x 3 becomes 2 x 1.
Picture halved(const Picture& picture) {
    Picture half{{}, picture.width / 2, picture.height / 2};
    half.pixels.reserve(std::size_t(half.width) * half.height);
    for (int32_t y = 0; y < half.height; ++y) {
        // Step by the full source width, not twice the half width; otherwise rows would drift by
        // one pixel each when the width is odd.
        const uint32_t* top = picture.pixels.data() + std::size_t(2 * y) * picture.width;
        const uint32_t* bottom = top + picture.width;
        for (int32_t x = 0; x < half.width; ++x) {
            half.pixels.push_back(meanOfFour(top[2 * x], top[2 * x + 1], bottom[2 * x], bottom[2 * x + 1]));
        }
    }
    return half;
}

} // namespace

Thumbnail makeThumbnail(std::span<const uint32_t> pixels, int32_t width, int32_t height) {
    // The signs are tested first, since a negative side cast to size_t would become a huge number.
    // Surplus pixels are accepted and ignored.
    if (width <= 0 || height <= 0 || pixels.size() < std::size_t(width) * std::size_t(height)) {
        return {};
    }
    Picture picture{{pixels.begin(), pixels.begin() + std::size_t(width) * height}, width, height};
    // The body runs before the size test, so even a small picture is halved once: 240 x 320
    // becomes 120 x 160, while 2400 x 3000 goes through 1200 x 1500 to 600 x 750.
    do {
        // Halving a side of 1 would give 0 and lose the whole picture, so stop here even if the
        // other side is still too long.
        if (picture.width < 2 || picture.height < 2) {
            break;
        }
        picture = halved(picture);
    } while (picture.width > maxThumbnailSide || picture.height > maxThumbnailSide);
    Thumbnail thumbnail;
    // Cuts only when the loop stopped early: 5000 x 2 becomes 2500 x 1, cannot be halved again,
    // and keeps its leftmost 1024 pixels.
    thumbnail.width = uint16_t(std::min<int32_t>(picture.width, maxThumbnailSide));
    thumbnail.height = uint16_t(std::min<int32_t>(picture.height, maxThumbnailSide));
    thumbnail.pixels.reserve(std::size_t(thumbnail.width) * thumbnail.height);
    for (int32_t y = 0; y < thumbnail.height; ++y) {
        const auto row = picture.pixels.begin() + std::size_t(y) * picture.width;
        // Halving already clears the top byte, but a picture that was never halved, such as one a
        // single pixel wide, still carries the source's.
        std::transform(row, row + thumbnail.width, std::back_inserter(thumbnail.pixels),
                       [](uint32_t pixel) { return pixel & 0xffffffu; });
    }
    return thumbnail;
}

sys::Result<std::vector<uint8_t>> encodeStateFile(const StateFile& state) {
    TRY_VOID(checkEncodable(state));
    BlockCompressor compressor;
    std::vector<uint8_t> thumbnailFrame;
    std::vector<uint8_t> payloadFrame;
    // Compression comes before the header is filled because the header records both frame lengths.
    if (!compressor.compress(thumbnailBytes(state.thumbnail), thumbnailFrame) ||
        !compressor.compress(state.payload, payloadFrame)) {
        return sys::makeError("The state could not be compressed (out of memory).");
    }
    std::vector<uint8_t> out(stateHeaderSize, 0);
    std::copy(stateMagic.begin(), stateMagic.end(), out.begin());
    putLittleEndian(out, versionOffset, stateFileVersion, 4);
    std::copy(state.gameData.begin(), state.gameData.end(), out.begin() + gameDataOffset);
    putLittleEndian(out, tickOffset, state.tick, 8);
    // The unsigned cast keeps the bit pattern, and decodeStateFile casts it back, so a time before
    // 1970 survives the round trip.
    putLittleEndian(out, savedAtOffset, static_cast<uint64_t>(state.savedAtMillis), 8);
    putLittleEndian(out, thumbnailWidthOffset, state.thumbnail.width, 2);
    putLittleEndian(out, thumbnailHeightOffset, state.thumbnail.height, 2);
    putLittleEndian(out, thumbnailFrameOffset, thumbnailFrame.size(), 4);
    putLittleEndian(out, payloadFrameOffset, payloadFrame.size(), 8);
    putLittleEndian(out, payloadSizeOffset, state.payload.size(), 8);
    out.insert(out.end(), thumbnailFrame.begin(), thumbnailFrame.end());
    out.insert(out.end(), payloadFrame.begin(), payloadFrame.end());
    // Must be computed after the header and both frames are in place; a later change to any of
    // those bytes would make the loader refuse the file.
    const Sha256Digest checksum = sha256(out);
    out.insert(out.end(), checksum.begin(), checksum.end());
    return out;
}

sys::Result<StateFile> decodeStateFile(std::span<const uint8_t> bytes, const Sha256Digest& gameData,
                                       PayloadReading payload) {
    TRY_VOID(checkFraming(bytes));
    if (!checksumMatches(bytes)) {
        return sys::makeError(std::string(checksumMismatch));
    }
    // Compared only after the checksum, so a damaged digest field is reported as damage and not as
    // a state of another game.
    if (!std::equal(gameData.begin(), gameData.end(), bytes.begin() + gameDataOffset)) {
        return sys::makeError(std::string(otherGameData));
    }
    const Header header = readHeader(bytes);
    TRY_VOID(checkContents(header));
    StateFile state;
    std::copy_n(bytes.begin() + gameDataOffset, state.gameData.size(), state.gameData.begin());
    state.tick = getLittleEndian(bytes, tickOffset, 8);
    state.savedAtMillis = static_cast<int64_t>(getLittleEndian(bytes, savedAtOffset, 8));
    TRY_VOID(readFrames(bytes, header, payload, state));
    return state;
}

sys::Result<void> saveStateFile(const std::string& path, const StateFile& state) {
    // Encoding finishes before the path is touched, so a state that cannot be encoded leaves an
    // existing file as it was.
    TRY(const std::vector<uint8_t> file, encodeStateFile(state));
    if (!sys::writeFileAtomic(path, file)) {
        return sys::makeError("The state could not be written to " + path + ".");
    }
    return {};
}

sys::Result<StateFile> loadStateFile(const std::string& path, const Sha256Digest& gameData,
                                     PayloadReading payload) {
    const sys::Result<std::vector<uint8_t>> bytes = sys::readWholeFile(path, maxStateFileSize);
    if (!bytes) {
        // The read's own error is replaced by one of two texts. Anything that is not a regular
        // file, a folder for instance, is reported as no state file.
        return sys::makeError(sys::isRegularFile(path)
                                  ? "The state file " + path + " cannot be read or is larger than " +
                                        std::to_string(maxStateFileSize >> 20) + " MB."
                                  : "There is no state file " + path + ".");
    }
    return decodeStateFile(*bytes, gameData, payload);
}

sys::Result<Sha256Digest> dataFolderDigest(const std::string& folder) {
    sys::Result<std::vector<std::string>> listed = sys::listRegularFiles(folder);
    if (!listed) {
        return sys::makeError("cannot list the data folder " + folder);
    }
    std::vector<std::string>& names = *listed;
    // Sorting makes the digest independent of the order in which the system lists the files.
    std::sort(names.begin(), names.end());
    Sha256 hash;
    for (const std::string& name : names) {
        // The length in front marks where the name ends; without it, a name "ab" with content "c"
        // and a name "a" with content "bc" would feed the same leading bytes.
        hashLength(hash, name.size());
        hash.update(std::span(reinterpret_cast<const uint8_t*>(name.data()), name.size()));
        uint64_t length = 0;
        const std::string path = folder + sys::pathSeparator + name;
        // The content is streamed, so large files are not held in memory. Its length is counted on
        // the way and hashed afterwards, and so always matches the bytes that went in.
        const sys::Result<void> read = sys::readFileInChunks(path, [&](std::span<const uint8_t> chunk) {
            hash.update(chunk);
            length += chunk.size();
        });
        // One unreadable file fails the whole digest; a hash of the remaining files would name a
        // different folder.
        if (!read) {
            return sys::makeError("cannot read " + path);
        }
        hashLength(hash, length);
    }
    return hash.finish();
}

} // namespace j2me
