#include "tests/support/ZipWriter.h"

namespace testsupport {

namespace {

void put16(std::vector<uint8_t>& out, uint32_t value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void put32(std::vector<uint8_t>& out, uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

void putText(std::vector<uint8_t>& out, const std::string& text) {
    out.insert(out.end(), text.begin(), text.end());
}

} // namespace

// The CRC fields stay 0: the reader never checks them.
std::vector<uint8_t> storedZip(const ZipContent& entries) {
    std::vector<uint8_t> archive;
    std::vector<uint8_t> directory;
    for (const auto& [name, bytes] : entries) {
        const uint32_t localOffset = static_cast<uint32_t>(archive.size());
        put32(archive, 0x04034b50); // local header signature
        put16(archive, 10);         // version needed
        put16(archive, 0);          // flags
        put16(archive, 0);          // method: stored
        put32(archive, 0);          // time and date
        put32(archive, 0);          // CRC-32
        put32(archive, static_cast<uint32_t>(bytes.size()));
        put32(archive, static_cast<uint32_t>(bytes.size()));
        put16(archive, static_cast<uint32_t>(name.size()));
        put16(archive, 0); // extra length
        putText(archive, name);
        putText(archive, bytes);

        put32(directory, 0x02014b50); // central directory signature
        put16(directory, 20);         // version made by
        put16(directory, 10);         // version needed
        put16(directory, 0);          // flags
        put16(directory, 0);          // method: stored
        put32(directory, 0);          // time and date
        put32(directory, 0);          // CRC-32
        put32(directory, static_cast<uint32_t>(bytes.size()));
        put32(directory, static_cast<uint32_t>(bytes.size()));
        put16(directory, static_cast<uint32_t>(name.size()));
        put16(directory, 0); // extra length
        put16(directory, 0); // comment length
        put16(directory, 0); // disk
        put16(directory, 0); // internal attributes
        put32(directory, 0); // external attributes
        put32(directory, localOffset);
        putText(directory, name);
    }
    const uint32_t directoryOffset = static_cast<uint32_t>(archive.size());
    archive.insert(archive.end(), directory.begin(), directory.end());
    put32(archive, 0x06054b50); // end record signature
    put16(archive, 0);
    put16(archive, 0);
    put16(archive, static_cast<uint32_t>(entries.size()));
    put16(archive, static_cast<uint32_t>(entries.size()));
    put32(archive, static_cast<uint32_t>(directory.size()));
    put32(archive, directoryOffset);
    put16(archive, 0); // comment length
    return archive;
}

} // namespace testsupport
