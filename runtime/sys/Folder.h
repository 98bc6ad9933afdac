#pragma once
// Folder listing and file removal for the runtime. Paths are UTF-8 byte strings.

#include <string>
#include <vector>

namespace j2me::sys {

// Replaces `names` with the names of the regular files directly inside `folder` (sub-folders and
// their contents are not listed), in no particular order. False when the folder cannot be read.
bool listRegularFiles(const std::string& folder, std::vector<std::string>& names);

// True when the path names a regular file (following a symbolic link).
bool isRegularFile(const std::string& path);

// True when the path itself is a symbolic link (on Windows any reparse point: a link or a
// junction), whether or not it leads anywhere.
bool isLink(const std::string& path);

// Removes the file; false when the system refuses, for example because it does not exist.
bool deleteFile(const std::string& path);

} // namespace j2me::sys
