#pragma once
// Reading the game's JAR: the ZIP central directory and the decompression of its file entries.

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

// Lists the file entries (directory entries and empty names left out) in directory order. On false
// `error` holds the reason and `entries` is to be discarded.
bool readZipDirectory(std::span<const uint8_t> archive, std::vector<ZipEntry>& entries, std::string& error);

// Reads the directory and decompresses every file entry, in directory order; all or nothing.
bool extractZipEntries(std::span<const uint8_t> archive, std::vector<ZipFile>& files, std::string& error);

} // namespace j2me
