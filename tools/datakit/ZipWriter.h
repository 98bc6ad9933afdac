#pragma once
// ZIP archives (JARs) with stored and deflated entries, written in one pass: local headers with
// sizes and CRCs filled in, then the central directory and its end record. Every entry carries
// the same fixed time stamp so that an archive depends only on its entries.

#include "tools/datakit/Bytes.h"
#include "tools/datakit/Errors.h"

#include <span>
#include <string>
#include <string_view>

namespace datakit {

enum class ZipMethod {
    Stored,
    Deflated,
    Smallest // deflated unless that would not make the entry smaller
};

class ZipWriter {
public:
    Result<void> add(std::string_view name, std::span<const uint8_t> bytes,
                     ZipMethod method = ZipMethod::Smallest);
    // The finished archive; the writer is empty afterwards.
    Result<Bytes> finish(std::string_view comment = {});

private:
    struct Entry {
        std::string name;
        uint16_t method = 0;
        uint32_t crc = 0;
        uint32_t compressedSize = 0;
        uint32_t size = 0;
        uint32_t localOffset = 0;
    };
    ByteWriter out;
    std::vector<Entry> entries;
};

} // namespace datakit
