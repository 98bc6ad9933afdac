#pragma once
// Reading the game's JAR: the ZIP central directory and the decompression of its file entries.

#include "runtime/sys/Result.h"

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace j2me {

// One file entry of the central directory.
struct ZipEntry {
    std::string name; // exactly as stored: no character-set conversion, '/' separators kept
    uint16_t method = 0;
    uint32_t compressedSize = 0;
    uint32_t uncompressedSize = 0;
    uint64_t dataOffset = 0; // where the entry's data starts in the archive, from its local header
};

using ZipFile = std::pair<std::string, std::vector<uint8_t>>;

// What a JAR may hold. A phone game's JAR is a few hundred kilobytes to a few megabytes and
// unpacks to a few times that; the bounds leave ten times and more of head-room while keeping a
// hostile archive (entries that all unpack one huge stream, a file of gigabytes) from taking the
// machine's memory and minutes of time.
inline constexpr std::size_t maxJarSize = std::size_t{64} << 20;
inline constexpr std::size_t maxEntrySize = std::size_t{16} << 20;
inline constexpr std::size_t maxUnpackedSize = std::size_t{256} << 20;

// Why a JAR file gave no bytes; the reader of a file that was read but is no archive is told
// apart from one that could not be read at all.
struct JarFileError {
    enum Kind {
        Unreadable,   // missing, not a regular file, or larger than maxJarSize
        NotAnArchive, // does not begin as a ZIP archive does
    };
    Kind kind;
    std::string text;
};

// Reads a JAR file whole, after its first bytes showed it to be a ZIP archive (a local header, or
// the end record of an empty archive) and its size to be within maxJarSize, so that a large file
// of another kind is turned away without being read. A file too short to be checked is read as it
// is and left to the archive reader.
sys::Result<std::vector<uint8_t>, JarFileError> readJarFile(const std::string& path);

// Lists the file entries (directory entries and empty names left out) in directory order.
sys::Result<std::vector<ZipEntry>> readZipDirectory(std::span<const uint8_t> archive);

// Reads the directory and decompresses every file entry, in directory order; all or nothing. An
// entry larger than maxEntrySize, or entries adding up to more than maxUnpackedSize, fail the
// archive before anything is decompressed.
sys::Result<std::vector<ZipFile>> extractZipEntries(std::span<const uint8_t> archive);

} // namespace j2me
