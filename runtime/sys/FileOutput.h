#pragma once
// Writing files and making folders, for the console tools. Paths are UTF-8 with '/' separators.

#include "runtime/sys/Result.h"

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

namespace j2me::sys {

// Creates or truncates the file and writes `bytes`. On any failure the error is "cannot write PATH".
Result<void> writeWholeFile(const std::string& path, std::span<const uint8_t> bytes);

// Creates or truncates the file and opens it for writing bytes, for output written piece by piece;
// null when it cannot be opened. The caller closes it with std::fclose.
std::FILE* openWriteStream(const std::string& path);

// Creates the folder and any missing parents; succeeds when it exists afterwards, else the error is
// "cannot create PATH".
Result<void> createDirectories(const std::string& path);

// Writes bytes to standard output unchanged (no line-ending translation). The error is "cannot
// write standard output".
Result<void> writeStandardOutput(std::span<const uint8_t> bytes);

} // namespace j2me::sys
