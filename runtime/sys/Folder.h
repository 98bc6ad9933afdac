#pragma once
// Folder listing and file removal for the runtime. Paths are UTF-8 byte strings.

#include "runtime/sys/Result.h"

#include <string>
#include <vector>

namespace j2me::sys {

// The names of the regular files directly inside `folder` (sub-folders and their contents are not
// listed), in no particular order. The error, "cannot list PATH", comes when the folder cannot be
// read.
Result<std::vector<std::string>> listRegularFiles(const std::string& folder);

// True when the path names a regular file (following a symbolic link).
bool isRegularFile(const std::string& path);

// True when the path itself is a symbolic link (on Windows any reparse point: a link or a
// junction), whether or not it leads anywhere.
bool isLink(const std::string& path);

// Removes the file; the error, "cannot delete PATH", comes when the system refuses, for example
// because it does not exist.
Result<void> deleteFile(const std::string& path);

} // namespace j2me::sys
