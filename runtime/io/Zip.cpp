#include "runtime/io/Zip.h"

#include "runtime/io/Inflate.h"
#include "runtime/sys/Files.h"

#include <algorithm>

namespace j2me {
namespace {

constexpr std::size_t endRecordSize = 22;
constexpr std::size_t longestComment = 65535;
constexpr std::size_t directoryRecordSize = 46;
constexpr std::size_t localHeaderSize = 30;
constexpr uint32_t endRecordSignature = 0x06054b50;
constexpr uint32_t directoryRecordSignature = 0x02014b50;
constexpr uint32_t localHeaderSignature = 0x04034b50;

uint16_t read16(std::span<const uint8_t> bytes, std::size_t at) {
    return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

uint32_t read32(std::span<const uint8_t> bytes, std::size_t at) {
    return static_cast<uint32_t>(read16(bytes, at)) | static_cast<uint32_t>(read16(bytes, at + 2)) << 16;
}

// The end record is searched backwards from the last place it fits, through the longest comment a
// ZIP can carry. Returns false when no signature is found.
bool findEndRecord(std::span<const uint8_t> archive, std::size_t& position) {
    std::size_t last = archive.size() - endRecordSize;
    std::size_t lowest = last > longestComment ? last - longestComment : 0;
    for (std::size_t at = last + 1; at-- > lowest;) {
        if (read32(archive, at) == endRecordSignature) {
            position = at;
            return true;
        }
    }
    return false;
}

bool hasRoom(std::span<const uint8_t> archive, uint64_t offset, uint64_t length) {
    return offset <= archive.size() && archive.size() - offset >= length;
}

// Reads the directory record at `offset`; appends its entry unless it names a directory. Sets
// `next` to the offset of the following record.
bool readDirectoryRecord(std::span<const uint8_t> archive, uint64_t offset, std::vector<ZipEntry>& entries,
                         uint64_t& next, std::string& error) {
    if (!hasRoom(archive, offset, directoryRecordSize) ||
        read32(archive, offset) != directoryRecordSignature) {
        error = "corrupt central directory";
        return false;
    }
    std::size_t at = static_cast<std::size_t>(offset);
    uint16_t nameLength = read16(archive, at + 28);
    next = offset + directoryRecordSize + nameLength + read16(archive, at + 30) + read16(archive, at + 32);
    if (!hasRoom(archive, offset + directoryRecordSize, nameLength)) {
        error = "corrupt entry name";
        return false;
    }
    ZipEntry entry;
    entry.name.assign(reinterpret_cast<const char*>(archive.data() + at + directoryRecordSize), nameLength);
    if (entry.name.empty() || entry.name.back() == '/') {
        return true;
    }
    entry.method = read16(archive, at + 10);
    entry.compressedSize = read32(archive, at + 20);
    entry.uncompressedSize = read32(archive, at + 24);
    uint64_t local = read32(archive, at + 42);
    if (!hasRoom(archive, local, localHeaderSize) ||
        read32(archive, static_cast<std::size_t>(local)) != localHeaderSignature) {
        error = "corrupt local header";
        return false;
    }
    std::size_t localAt = static_cast<std::size_t>(local);
    // The local header's own name and extra field lengths place the data; they may differ from the
    // directory's (extra fields often do).
    entry.dataOffset =
        local + localHeaderSize + read16(archive, localAt + 26) + read16(archive, localAt + 28);
    if (!hasRoom(archive, entry.dataOffset, entry.compressedSize)) {
        error = "truncated entry " + entry.name;
        return false;
    }
    entries.push_back(std::move(entry));
    return true;
}

// The bytes an entry unpacks to: a stored entry is its data whatever its recorded size says.
uint64_t unpackedSize(const ZipEntry& entry) {
    return entry.method == 0 ? entry.compressedSize : entry.uncompressedSize;
}

// Checked on the directory's sizes before anything is decompressed: a deflated entry never
// produces more than its recorded size, so no entry can exceed what was checked here.
bool withinUnpackLimits(const std::vector<ZipEntry>& entries, std::string& error) {
    uint64_t total = 0;
    for (const ZipEntry& entry : entries) {
        if (unpackedSize(entry) > maxEntrySize) {
            error = "oversized entry " + entry.name;
            return false;
        }
        total += unpackedSize(entry);
    }
    if (total > maxUnpackedSize) {
        error = "unpacked archive too large";
        return false;
    }
    return true;
}

bool extractEntry(std::span<const uint8_t> archive, const ZipEntry& entry, std::vector<uint8_t>& bytes,
                  std::string& error) {
    std::span<const uint8_t> data =
        archive.subspan(static_cast<std::size_t>(entry.dataOffset), entry.compressedSize);
    switch (entry.method) {
    case 0:
        // The uncompressed size of a stored entry is not compared with its data.
        bytes.assign(data.begin(), data.end());
        return true;
    case 8:
        // Output beyond the recorded size would fail the size test anyway; stopping there keeps a
        // decompression bomb from taking memory.
        bytes.reserve(std::min<std::size_t>(entry.uncompressedSize, maxInflatedSize(data.size())) + 512);
        if (entry.compressedSize == 0 || !inflateRaw(data, bytes, {entry.uncompressedSize, Overflow::Fail}) ||
            bytes.size() != entry.uncompressedSize) {
            error = "cannot decompress " + entry.name;
            return false;
        }
        return true;
    default:
        error = "unsupported compression in " + entry.name;
        return false;
    }
}

} // namespace

bool readZipDirectory(std::span<const uint8_t> archive, std::vector<ZipEntry>& entries, std::string& error) {
    entries.clear();
    if (archive.size() < endRecordSize) {
        error = "file is too small to be a JAR";
        return false;
    }
    std::size_t end = 0;
    if (!findEndRecord(archive, end)) {
        error = "not a ZIP/JAR archive";
        return false;
    }
    uint16_t count = read16(archive, end + 10);
    uint64_t offset = read32(archive, end + 16);
    for (uint16_t i = 0; i < count; ++i) {
        if (!readDirectoryRecord(archive, offset, entries, offset, error)) {
            return false;
        }
    }
    return true;
}

bool extractZipEntries(std::span<const uint8_t> archive, std::vector<ZipFile>& files, std::string& error) {
    files.clear();
    std::vector<ZipEntry> entries;
    if (!readZipDirectory(archive, entries, error) || !withinUnpackLimits(entries, error)) {
        return false;
    }
    files.reserve(entries.size());
    for (const ZipEntry& entry : entries) {
        std::vector<uint8_t> bytes;
        if (!extractEntry(archive, entry, bytes, error)) {
            files.clear();
            return false;
        }
        files.emplace_back(entry.name, std::move(bytes));
    }
    return true;
}

JarFileRead readJarFile(const std::string& path, std::vector<uint8_t>& archive, std::string& error) {
    archive.clear();
    std::vector<uint8_t> start;
    if (!sys::readFileStart(path, endRecordSize, start)) {
        return JarFileRead::Unreadable;
    }
    if (start.size() < endRecordSize) {
        archive = std::move(start);
        return JarFileRead::Read;
    }
    const uint32_t signature = read32(start, 0);
    if (signature != localHeaderSignature && signature != endRecordSignature) {
        error = "not a ZIP/JAR archive";
        return JarFileRead::NotAnArchive;
    }
    return sys::readWholeFile(path, archive, maxJarSize) ? JarFileRead::Read : JarFileRead::Unreadable;
}

} // namespace j2me
