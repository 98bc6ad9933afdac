#pragma once
// File access for the runtime. Paths are UTF-8 byte strings with '/' separators.

#include <cstdint>
#include <string>
#include <vector>

namespace j2me::sys {

// Reads the whole file into `out` (replacing its contents). False when the file cannot be opened
// or fewer bytes than its size could be read.
bool readWholeFile(const std::string& path, std::vector<uint8_t>& out);

// The separator between a folder and a name inside it on this system.
inline constexpr char pathSeparator = '/';

} // namespace j2me::sys
