#pragma once
// Writes small ZIP archives with stored (uncompressed) entries, enough to build JAR fixtures in a
// test without any tool.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

using ZipContent = std::vector<std::pair<std::string, std::string>>; // name, bytes

std::vector<uint8_t> storedZip(const ZipContent& entries);

} // namespace testsupport
