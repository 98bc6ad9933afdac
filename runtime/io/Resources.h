#pragma once
// The game's resources: a table filled from the imported JAR, or, while that table is empty,
// the files of the extracted data folder.

#include "runtime/sys/Result.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace j2me {

// Resource name (bytes, compared bytewise) to the resource's bytes; owns them for the process.
using ResourceTable = std::map<std::string, std::vector<uint8_t>, std::less<>>;

ResourceTable& resourceTable();
// The extracted data folder read in folder mode (UTF-8 path).
std::string& dataDir();

// Looks up a resource by name (UTF-8, leading '/' already removed). A non-empty table is the only
// source (no fallback to the folder); an empty one selects the data folder. The result is exactly
// the resource's bytes, or the error "missing resource NAME".
sys::Result<std::vector<uint8_t>> readResource(std::string_view name);

} // namespace j2me
