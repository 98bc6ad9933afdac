#pragma once
// Game data fixtures for the desktop's tests: JARs and data folders holding every required
// resource, and whole-file reads and writes.

#include "tests/support/ZipWriter.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace j2mehost::testing {

using testsupport::storedZip;
using testsupport::ZipContent;

// A JAR with every required resource (each holding its own name) plus the extra entries.
ZipContent gameJarContent(const ZipContent& extra = {});

// A folder holding every required resource except `skip`.
void makeDataFolder(const std::string& folder, std::string_view skip = {});

void writeFile(const std::string& path, const std::vector<uint8_t>& bytes);
void writeFile(const std::string& path, std::string_view text);
std::string readFile(const std::string& path);

} // namespace j2mehost::testing
