#pragma once
// The state file: one moment of a running game, kept in the save folder or handed between the
// Linux and Windows builds. Every integer is fixed-width little-endian:
//
//   offset  size
//        0     8  magic "VPSTATE" and 0x1A
//        8     4  format version (stateFileVersion)
//       12    32  SHA-256 naming the game data the state belongs to
//       44     8  tick the state was taken after
//       52     8  wall-clock time it was saved, milliseconds since 1970-01-01 UTC (signed)
//       60     2  thumbnail width, 62: 2 thumbnail height
//       64     4  thumbnail frame length
//       68     8  payload frame length
//       76     8  payload length once decompressed
//       84        the thumbnail frame, then the payload frame (one zstd frame each)
//     last    32  SHA-256 of every byte before it
//
// The thumbnail is width x height XRGB pixels (0x00RRGGBB), each written as 4 little-endian bytes,
// in its own frame so that a slot list reads it without decompressing the payload. The payload is
// an opaque block; this file gives it back byte for byte.

#include "runtime/io/Sha256.h"
#include "runtime/sys/Result.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace j2me {

inline constexpr uint32_t stateFileVersion = 1;
inline constexpr std::size_t stateHeaderSize = 84;
inline constexpr std::size_t stateChecksumSize = 32;

// What a reader accepts. Anything larger is refused before it is allocated.
inline constexpr std::size_t maxStatePayloadSize = std::size_t(256) << 20;
inline constexpr uint16_t maxThumbnailSide = 1024;
inline constexpr std::size_t maxStateFileSize = std::size_t(320) << 20;

struct Thumbnail {
    uint16_t width = 0;
    uint16_t height = 0;
    std::vector<uint32_t> pixels; // rows top to bottom; the top byte is not stored

    bool operator==(const Thumbnail&) const = default;
};

struct StateFile {
    Sha256Digest gameData{};
    uint64_t tick = 0;
    int64_t savedAtMillis = 0;
    Thumbnail thumbnail;
    std::vector<uint8_t> payload;

    bool operator==(const StateFile&) const = default;
};

// The picture of the moment for a slot list: the screen at half its width and height, each pixel
// the mean of a 2 x 2 block (an odd last column or row is left out), halved again while a side is
// longer than maxThumbnailSide; a side that cannot be halved further is cut to that length. Empty
// for a picture of no pixels or fewer pixels than width x height.
Thumbnail makeThumbnail(std::span<const uint32_t> pixels, int32_t width, int32_t height);

enum class PayloadReading { Whole, Skipped };

// Fails for a thumbnail whose pixel count is not width x height or whose side is larger than
// maxThumbnailSide, and for a payload larger than maxStatePayloadSize.
sys::Result<std::vector<uint8_t>> encodeStateFile(const StateFile& state);

// Reads a state file held in memory, checked in this order: magic, version, size, checksum, game
// data, then the thumbnail and the payload frames. With PayloadReading::Skipped the payload stays
// empty and is not decompressed (a slot list needs only the tick, time and picture); its frame is
// still covered by the checksum.
sys::Result<StateFile> decodeStateFile(std::span<const uint8_t> bytes, const Sha256Digest& gameData,
                                       PayloadReading payload = PayloadReading::Whole);

// Encodes the state and replaces the file at `path` whole; a failure carries the text to show.
sys::Result<void> saveStateFile(const std::string& path, const StateFile& state);

// Reads and decodes the file at `path`; a file larger than maxStateFileSize is not read.
sys::Result<StateFile> loadStateFile(const std::string& path, const Sha256Digest& gameData,
                                     PayloadReading payload = PayloadReading::Whole);

// Names an extracted data folder by its contents: the SHA-256 over its regular files in byte order
// of their names, each as its name's length (8 bytes), its name, its bytes and its length (8
// bytes), so no two different folders give the same stream. A JAR is named by the SHA-256 of the
// file itself, as the data import computes it. Fails, naming it, when the folder or one of its
// files cannot be read.
sys::Result<Sha256Digest> dataFolderDigest(const std::string& folder);

} // namespace j2me
