#pragma once
// File access for the runtime. Paths are UTF-8 byte strings with '/' separators.
//
// Only regular files are read: a folder has no bytes, and a pipe or a device could block the
// program for ever or never end.

#include "runtime/sys/Result.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace j2me::sys {

inline constexpr std::size_t noSizeLimit = std::numeric_limits<std::size_t>::max();

// The whole file's bytes. The error, "cannot read PATH", comes when the file cannot be opened, is
// not a regular file, is larger than `maxSize` bytes (checked before anything is read), or fewer
// bytes than its size could be read.
Result<std::vector<uint8_t>> readWholeFile(const std::string& path, std::size_t maxSize = noSizeLimit);

// The first `count` bytes of the file, or all of them when it is shorter, for telling a file's
// kind without reading it all. The error, "cannot read PATH", comes when it cannot be opened, is
// not a regular file or the read fails.
Result<std::vector<uint8_t>> readFileStart(const std::string& path, std::size_t count);

// The error of the readers above.
inline Error cannotRead(const std::string& path) {
    return makeError("cannot read " + path);
}

// The separator between a folder and a name inside it on this system.
inline constexpr char pathSeparator = '/';

} // namespace j2me::sys
