/*
 * Streams a file through one reused 1 MiB buffer, so memory use stays the same however long the
 * file is. A read error can surface after earlier chunks have already reached the callback.
 */
#include "runtime/sys/FileChunks.h"

#include "runtime/sys/Files.h"

#include <cstdio>
#include <vector>

namespace j2me::sys {

Result<void> readFileInChunks(const std::string& path,
                              const std::function<void(std::span<const uint8_t>)>& consume) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return cannotRead(path);
    }
    std::vector<uint8_t> buffer(1 << 20);
    bool ok = true;
    for (;;) {
        std::size_t got = std::fread(buffer.data(), 1, buffer.size(), file);
        if (got > 0) {
            consume(std::span<const uint8_t>(buffer.data(), got));
        }
        // A short count means end of file or an error, and only ferror tells them apart.
        if (got < buffer.size()) {
            ok = std::ferror(file) == 0;
            break;
        }
    }
    std::fclose(file);
    if (!ok) {
        return cannotRead(path);
    }
    return {};
}

} // namespace j2me::sys
