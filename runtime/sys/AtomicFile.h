#pragma once
// Whole-file replacement that never leaves a damaged file behind: the bytes go to path + ".tmp",
// are flushed and synced to the disk, and only then renamed over the target; the folder is synced
// so the rename itself survives a crash. On any failure the old file stays as it was and the
// temporary file is removed. A path that is a symbolic link keeps its link: the file it points at
// is the one replaced.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace j2me::sys {

bool writeFileAtomic(const std::string& path, std::span<const uint8_t> bytes);

inline bool writeFileAtomic(const std::string& path, std::string_view text) {
    return writeFileAtomic(
        path, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

} // namespace j2me::sys
