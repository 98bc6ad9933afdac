#pragma once
// Whole-file replacement that never leaves a damaged file behind: the bytes go to path + ".tmp",
// are flushed and synced to the disk, and only then renamed over the target; the folder is synced
// so the rename itself survives a crash. On any failure the old file stays as it was and the
// temporary file is removed. A path that is a symbolic link keeps its link: the file it points at
// is the one replaced. Only regular files are replaced: a path at a device, a pipe, a socket or a
// folder (directly or through a link) is refused and left as it is.

#include "runtime/sys/Result.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace j2me::sys {

// The error is "cannot write PATH", with the reason after a colon when the path is not replaceable.
Result<void> writeFileAtomic(const std::string& path, std::span<const uint8_t> bytes);

// Whether writeFileAtomic may replace `path`: it may when the path is missing or a regular file
// (directly or through a link); else the error says what it is, as "is a FIFO, not a regular file".
Result<void> checkReplaceable(const std::string& path);

// True when `path` (through any links) is an existing device, pipe or socket: a file that takes
// a stream of bytes but cannot be replaced.
bool isSpecialFile(const std::string& path);

// Writes `bytes` to the existing special file at `path` as a stream: no file is created,
// truncated or renamed. A pipe without a reader fails at once rather than wait for one. The error
// is "cannot write PATH".
Result<void> writeToSpecialFile(const std::string& path, std::span<const uint8_t> bytes);

inline Result<void> writeFileAtomic(const std::string& path, std::string_view text) {
    return writeFileAtomic(
        path, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

} // namespace j2me::sys
