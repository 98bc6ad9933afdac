#pragma once
// Writes small ZIP archives with stored (uncompressed) entries, enough to build JAR fixtures in a
// test without any tool.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace j2mehost::testing {

using ZipContent = std::vector<std::pair<std::string, std::string>>; // name, bytes

std::vector<uint8_t> storedZip(const ZipContent& entries);

// A JAR with every required resource (each holding its own name) plus the extra entries.
ZipContent gameJarContent(const ZipContent& extra = {});

// A folder holding every required resource except `skip`.
void makeDataFolder(const std::string& folder, std::string_view skip = {});

void writeFile(const std::string& path, const std::vector<uint8_t>& bytes);
void writeFile(const std::string& path, std::string_view text);
std::string readFile(const std::string& path);

} // namespace j2mehost::testing
