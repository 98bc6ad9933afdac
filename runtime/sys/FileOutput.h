#pragma once
// Writing files and making folders, for the console tools. Paths are UTF-8 with '/' separators.

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

namespace j2me::sys {

// Creates or truncates the file and writes `bytes`. False on any failure.
bool writeWholeFile(const std::string& path, std::span<const uint8_t> bytes);

// Creates or truncates the file and opens it for writing bytes, for output written piece by piece;
// null when it cannot be opened. The caller closes it with std::fclose.
std::FILE* openWriteStream(const std::string& path);

// Creates the folder and any missing parents; true when it exists afterwards.
bool createDirectories(const std::string& path);

// Writes bytes to standard output unchanged (no line-ending translation). False on failure.
bool writeStandardOutput(std::span<const uint8_t> bytes);

} // namespace j2me::sys
