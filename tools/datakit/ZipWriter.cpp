/*
 * Builds a ZIP archive in one memory buffer. Each added entry appends its local header and data at
 * once and leaves a record of its sizes, CRC and offset; finishing replays those records as the
 * central directory, in the same order, and closes with the end record. Entries must therefore be
 * added before finishing, which hands over the buffer and clears the records.
 */
#include "tools/datakit/ZipWriter.h"

#include "tools/datakit/Checksums.h"
#include "tools/datakit/Deflate.h"
#include "tools/datakit/Errors.h"

#include <limits>

namespace datakit {
namespace {

constexpr uint32_t localHeaderSignature = 0x04034b50;
constexpr uint32_t directoryRecordSignature = 0x02014b50;
constexpr uint32_t endRecordSignature = 0x06054b50;
constexpr uint16_t methodStored = 0;
constexpr uint16_t methodDeflated = 8;
// 1 January 2020, 00:00:00 in MS-DOS form.
constexpr uint16_t fixedDate = (2020 - 1980) << 9 | 1 << 5 | 1;
constexpr uint16_t fixedTime = 0;

// The format version a reader must support, times ten: 2.0 for deflate, 1.0 for stored data.
uint16_t versionNeeded(uint16_t method) {
    return method == methodDeflated ? 20 : 10;
}

} // namespace

Result<void> ZipWriter::add(std::string_view name, std::span<const uint8_t> bytes, ZipMethod method) {
    TRY_VOID(require(!name.empty() && name.size() <= 0xFFFF, "ZIP entry name empty or too long"));
    // Sizes are 32-bit fields and the entry count a 16-bit one; the count is tested before this
    // entry joins, so 0xFFFF entries still fit.
    TRY_VOID(require(bytes.size() <= std::numeric_limits<uint32_t>::max() && entries.size() < 0xFFFF,
                     "ZIP archive too large"));
    Entry entry;
    entry.name = std::string(name);
    // The CRC covers the uncompressed bytes, whichever method is chosen below.
    entry.crc = crc32(bytes);
    entry.size = static_cast<uint32_t>(bytes.size());
    // Taken before the header is written, so it points at the header's signature, where the
    // directory record must lead.
    entry.localOffset = static_cast<uint32_t>(out.size());
    Bytes deflated;
    if (method != ZipMethod::Stored) {
        deflated = deflateRaw(bytes);
    }
    // Under Smallest a tie goes to stored, so an empty entry is never deflated.
    bool deflate =
        method == ZipMethod::Deflated || (method == ZipMethod::Smallest && deflated.size() < bytes.size());
    entry.method = deflate ? methodDeflated : methodStored;
    std::span<const uint8_t> data = deflate ? std::span<const uint8_t>(deflated) : bytes;
    entry.compressedSize = static_cast<uint32_t>(data.size());

    out.u32le(localHeaderSignature);
    out.u16le(versionNeeded(entry.method));
    out.u16le(0); // flags
    out.u16le(entry.method);
    out.u16le(fixedTime);
    out.u16le(fixedDate);
    out.u32le(entry.crc);
    out.u32le(entry.compressedSize);
    out.u32le(entry.size);
    out.u16le(static_cast<uint32_t>(entry.name.size()));
    out.u16le(0); // extra field length
    out.text(entry.name);
    out.append(data);
    entries.push_back(std::move(entry));
    return {};
}

Result<Bytes> ZipWriter::finish(std::string_view comment) {
    TRY_VOID(require(comment.size() <= 0xFFFF, "ZIP comment too long"));
    uint32_t directoryOffset = static_cast<uint32_t>(out.size());
    for (const Entry& entry : entries) {
        out.u32le(directoryRecordSignature);
        out.u16le(20); // made by: MS-DOS attributes, version 2.0
        out.u16le(versionNeeded(entry.method));
        out.u16le(0);
        out.u16le(entry.method);
        out.u16le(fixedTime);
        out.u16le(fixedDate);
        out.u32le(entry.crc);
        out.u32le(entry.compressedSize);
        out.u32le(entry.size);
        out.u16le(static_cast<uint32_t>(entry.name.size()));
        out.u16le(0); // extra field length
        out.u16le(0); // comment length
        out.u16le(0); // disk number
        out.u16le(0); // internal attributes
        out.u32le(0); // external attributes
        out.u32le(entry.localOffset);
        out.text(entry.name);
    }
    // Measured before the end record is appended, so it spans the directory records alone.
    uint32_t directorySize = static_cast<uint32_t>(out.size()) - directoryOffset;
    out.u32le(endRecordSignature);
    // This disk's number and the directory's are both 0, and the two entry counts, for this disk
    // and in total, agree because the archive is a single volume.
    out.u16le(0);
    out.u16le(0);
    out.u16le(static_cast<uint32_t>(entries.size()));
    out.u16le(static_cast<uint32_t>(entries.size()));
    out.u32le(directorySize);
    out.u32le(directoryOffset);
    out.u16le(static_cast<uint32_t>(comment.size()));
    out.text(comment);
    entries.clear();
    return out.take();
}

} // namespace datakit
