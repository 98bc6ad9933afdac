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
sys::Result<void> readDirectoryRecord(std::span<const uint8_t> archive, uint64_t offset,
                                      std::vector<ZipEntry>& entries, uint64_t& next) {
    if (!hasRoom(archive, offset, directoryRecordSize) ||
        read32(archive, offset) != directoryRecordSignature) {
        return sys::makeError("corrupt central directory");
    }
    std::size_t at = static_cast<std::size_t>(offset);
    uint16_t nameLength = read16(archive, at + 28);
    next = offset + directoryRecordSize + nameLength + read16(archive, at + 30) + read16(archive, at + 32);
    if (!hasRoom(archive, offset + directoryRecordSize, nameLength)) {
        return sys::makeError("corrupt entry name");
    }
    ZipEntry entry;
    entry.name.assign(reinterpret_cast<const char*>(archive.data() + at + directoryRecordSize), nameLength);
    if (entry.name.empty() || entry.name.back() == '/') {
        return {};
    }
    entry.method = read16(archive, at + 10);
    entry.compressedSize = read32(archive, at + 20);
    entry.uncompressedSize = read32(archive, at + 24);
    uint64_t local = read32(archive, at + 42);
    if (!hasRoom(archive, local, localHeaderSize) ||
        read32(archive, static_cast<std::size_t>(local)) != localHeaderSignature) {
        return sys::makeError("corrupt local header");
    }
    std::size_t localAt = static_cast<std::size_t>(local);
    // The local header's own name and extra field lengths place the data; they may differ from the
    // directory's (extra fields often do).
    entry.dataOffset =
        local + localHeaderSize + read16(archive, localAt + 26) + read16(archive, localAt + 28);
    if (!hasRoom(archive, entry.dataOffset, entry.compressedSize)) {
        return sys::makeError("truncated entry " + entry.name);
    }
    entries.push_back(std::move(entry));
    return {};
}

// The bytes an entry unpacks to: a stored entry is its data whatever its recorded size says.
uint64_t unpackedSize(const ZipEntry& entry) {
    return entry.method == 0 ? entry.compressedSize : entry.uncompressedSize;
}

// Checked on the directory's sizes before anything is decompressed: a deflated entry never
// produces more than its recorded size, so no entry can exceed what was checked here.
sys::Result<void> checkUnpackLimits(const std::vector<ZipEntry>& entries) {
    uint64_t total = 0;
    for (const ZipEntry& entry : entries) {
        if (unpackedSize(entry) > maxEntrySize) {
            return sys::makeError("oversized entry " + entry.name);
        }
        total += unpackedSize(entry);
    }
    if (total > maxUnpackedSize) {
        return sys::makeError("unpacked archive too large");
    }
    return {};
}

sys::Result<std::vector<uint8_t>> extractEntry(std::span<const uint8_t> archive, const ZipEntry& entry) {
    std::span<const uint8_t> data =
        archive.subspan(static_cast<std::size_t>(entry.dataOffset), entry.compressedSize);
    switch (entry.method) {
    case 0:
        // The uncompressed size of a stored entry is not compared with its data.
        return std::vector<uint8_t>(data.begin(), data.end());
    case 8: {
        // Output beyond the recorded size would fail the size test anyway; stopping there keeps a
        // decompression bomb from taking memory.
        if (entry.compressedSize == 0) {
            return sys::makeError("cannot decompress " + entry.name);
        }
        sys::Result<std::vector<uint8_t>> bytes = inflateRaw(data, {entry.uncompressedSize, Overflow::Fail});
        if (!bytes || bytes->size() != entry.uncompressedSize) {
            return sys::makeError("cannot decompress " + entry.name);
        }
        return bytes;
    }
    default:
        return sys::makeError("unsupported compression in " + entry.name);
    }
}

} // namespace

sys::Result<std::vector<ZipEntry>> readZipDirectory(std::span<const uint8_t> archive) {
    if (archive.size() < endRecordSize) {
        return sys::makeError("file is too small to be a JAR");
    }
    std::size_t end = 0;
    if (!findEndRecord(archive, end)) {
        return sys::makeError("not a ZIP/JAR archive");
    }
    uint16_t count = read16(archive, end + 10);
    uint64_t offset = read32(archive, end + 16);
    std::vector<ZipEntry> entries;
    for (uint16_t i = 0; i < count; ++i) {
        TRY_VOID(readDirectoryRecord(archive, offset, entries, offset));
    }
    return entries;
}

sys::Result<std::vector<ZipFile>> extractZipEntries(std::span<const uint8_t> archive) {
    TRY(const std::vector<ZipEntry> entries, readZipDirectory(archive));
    TRY_VOID(checkUnpackLimits(entries));
    std::vector<ZipFile> files;
    files.reserve(entries.size());
    for (const ZipEntry& entry : entries) {
        TRY(std::vector<uint8_t> bytes, extractEntry(archive, entry));
        files.emplace_back(entry.name, std::move(bytes));
    }
    return files;
}

sys::Result<std::vector<uint8_t>, JarFileError> readJarFile(const std::string& path) {
    const JarFileError unreadable{JarFileError::Unreadable, "cannot read " + path};
    const sys::Result<std::vector<uint8_t>> read = sys::readFileStart(path, endRecordSize);
    if (!read) {
        return unreadable;
    }
    const std::vector<uint8_t>& start = *read;
    if (start.size() < endRecordSize) {
        return start;
    }
    const uint32_t signature = read32(start, 0);
    if (signature != localHeaderSignature && signature != endRecordSignature) {
        return JarFileError{JarFileError::NotAnArchive, "not a ZIP/JAR archive"};
    }
    sys::Result<std::vector<uint8_t>> archive = sys::readWholeFile(path, maxJarSize);
    if (!archive) {
        return unreadable;
    }
    return std::move(archive).value();
}

} // namespace j2me
