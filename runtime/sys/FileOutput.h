#pragma once
// Writing files and making folders, for the console tools. Paths are UTF-8 with '/' separators.

#include <cstdint>
#include <span>
#include <string>

namespace j2me::sys {

// Creates or truncates the file and writes `bytes`. False on any failure.
bool writeWholeFile(const std::string& path, std::span<const uint8_t> bytes);

// Creates the folder and any missing parents; true when it exists afterwards.
bool createDirectories(const std::string& path);

// Writes bytes to standard output unchanged (no line-ending translation). False on failure.
bool writeStandardOutput(std::span<const uint8_t> bytes);

} // namespace j2me::sys
